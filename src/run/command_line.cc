#include "run/command_line.h"

#include <getopt.h>

#include <cstring>

namespace {

// getopt_long's codes for options without a one-letter form start above every byte.
constexpr int kFirstLongOnly = 256;

const option kOptions[] = {
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {nullptr, 0, nullptr, 0},
};

// "-" first: operands come back in order as code 1, so options may follow them,
// without the reordering that the environment (POSIXLY_CORRECT) would switch off.
// ":" next: a missing value comes back as ':' rather than '?', and getopt_long
// prints nothing itself.
constexpr char kShortOptions[] = "-:hV";

const option* long_option_of(int code) {
  for (const option* o = kOptions; o->name != nullptr; ++o) {
    if (o->val == code) return o;
  }
  return nullptr;
}

// The reason getopt_long gave '?' (`missing_value` false) or ':' (true) for the
// argument it has just passed over, `arguments[optind - 1]`.
std::string option_error(bool missing_value, const std::vector<char*>& arguments) {
  const option* known = long_option_of(optopt);
  if (missing_value) {
    if (known != nullptr && optopt >= kFirstLongOnly) {
      return "option '--" + std::string(known->name) + "' requires an argument";
    }
    return "option requires an argument -- '" + std::string(1, static_cast<char>(optopt)) + "'";
  }
  if (optopt == 0) {
    return "unrecognized option '" + std::string(arguments[optind - 1]) + "'";
  }
  // A known code here means its long form was given a value it does not take: a
  // one-letter form cannot be.
  if (known != nullptr)
    return "option '--" + std::string(known->name) + "' doesn't allow an argument";
  return "invalid option -- '" + std::string(1, static_cast<char>(optopt)) + "'";
}

CommandLine usage_error(std::string reason) {
  CommandLine command_line;
  command_line.action = CommandLine::Action::kUsageError;
  command_line.usage_error = std::move(reason);
  return command_line;
}

}  // namespace

CommandLine parse_command_line(std::span<const char* const> arguments) {
  // getopt_long may reorder what it is given: it works on copies, behind a name in
  // the place of the program's.
  std::vector<std::string> texts(arguments.begin(), arguments.end());
  std::vector<char*> argv{const_cast<char*>("quillmap")};
  for (std::string& text : texts) argv.push_back(text.data());
  argv.push_back(nullptr);
  const int argc = static_cast<int>(argv.size() - 1);

  CommandLine command_line;
  optind = 0;  // a fresh scan, even after an earlier one
  opterr = 0;
  for (;;) {
    const int code = getopt_long(argc, argv.data(), kShortOptions, kOptions, nullptr);
    if (code == -1) break;
    switch (code) {
      case 1:
        command_line.answers.emplace_back(optarg);
        break;
      case 'h':
        command_line.action = CommandLine::Action::kShowHelp;
        return command_line;
      case 'V':
        command_line.action = CommandLine::Action::kShowVersion;
        return command_line;
      case ':':
        return usage_error(option_error(true, argv));
      default:
        return usage_error(option_error(false, argv));
    }
  }
  for (int i = optind; i < argc; ++i) command_line.answers.emplace_back(argv[i]);
  if (command_line.answers.size() > 2) {
    return usage_error("extra operand '" + command_line.answers[2] + "'");
  }
  return command_line;
}

std::string_view help_text() {
  return "Usage: quillmap [OPTION]... [BASE [KIND]]\n"
         "Convert the ephemeris listing BASE.TXT into the Vexol transient catalog\n"
         "BASE.VXC, naming the constellation of every position.\n"
         "\n"
         "BASE answers the first prompt (the listing's name without .TXT) and KIND the\n"
         "second (C for a comet, anything else for an asteroid), as typed lines do; a\n"
         "prompt without its operand reads its answer from standard input.\n"
         "\n"
         "  -h, --help     show this help and exit\n"
         "  -V, --version  show the version and the boundaries' source, and exit\n"
         "  --             end of options: an operand that starts with '-' follows it\n"
         "\n"
         "Exit status: 0 converted, 1 listing not opened, 2 catalog not written,\n"
         "3 listing not read, 4 any other failure, 64 wrong arguments.\n"
         "Full description: man quillmap\n";
}

std::string version_text() {
  return std::string("quillmap ") + QUILLMAP_VERSION +
         "\n"
         "Constellation boundaries: N. G. Roman (1987), PASP 99, 695 (CDS VI/42),\n"
         "equinox B1875.0\n";
}
