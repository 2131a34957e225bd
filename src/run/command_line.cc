#include "run/command_line.h"

#include <getopt.h>

#include <cerrno>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sources/listing_format.h"
#include "text/ascii_case.h"

namespace quillmap {

namespace {

// getopt_long's codes for options without a one-letter form start above every byte.
constexpr int kFirstLongOnly = 256;
constexpr int kEquinoxOption = kFirstLongOnly;
constexpr int kChartOption = kFirstLongOnly + 1;
constexpr int kFormatOption = kFirstLongOnly + 2;
constexpr int kObjectOption = kFirstLongOnly + 3;
constexpr int kFromOption = kFirstLongOnly + 4;
constexpr int kToOption = kFirstLongOnly + 5;
constexpr int kStepOption = kFirstLongOnly + 6;
constexpr int kSiteOption = kFirstLongOnly + 7;
constexpr int kEphemerisOption = kFirstLongOnly + 8;
constexpr int kAllOption = kFirstLongOnly + 9;
constexpr int kIntoOption = kFirstLongOnly + 10;
constexpr int kBrighterOption = kFirstLongOnly + 11;
constexpr int kElongationOption = kFirstLongOnly + 12;
constexpr int kKindOption = kFirstLongOnly + 13;
constexpr int kObjectsOption = kFirstLongOnly + 14;
constexpr int kQuietOption = kFirstLongOnly + 15;

const option kOptions[] = {
    {"equinox", required_argument, nullptr, kEquinoxOption},
    {"chart", required_argument, nullptr, kChartOption},
    {"all", no_argument, nullptr, kAllOption},
    {"into", required_argument, nullptr, kIntoOption},
    {"brighter", required_argument, nullptr, kBrighterOption},
    {"elongation", required_argument, nullptr, kElongationOption},
    {"kind", required_argument, nullptr, kKindOption},
    {"objects", required_argument, nullptr, kObjectsOption},
    {"jobs", required_argument, nullptr, 'j'},
    {"quiet", no_argument, nullptr, kQuietOption},
    {"format", required_argument, nullptr, kFormatOption},
    {"listing", required_argument, nullptr, 'l'},
    {"object", required_argument, nullptr, kObjectOption},
    {"from", required_argument, nullptr, kFromOption},
    {"to", required_argument, nullptr, kToOption},
    {"step", required_argument, nullptr, kStepOption},
    {"site", required_argument, nullptr, kSiteOption},
    {"ephemeris", required_argument, nullptr, kEphemerisOption},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {nullptr, 0, nullptr, 0},
};

// "-" first: operands come back in order as code 1, so options may follow them,
// without the reordering that the environment (POSIXLY_CORRECT) would switch off.
// ":" next: a missing value comes back as ':' rather than '?', and getopt_long
// prints nothing itself.
constexpr char kShortOptions[] = "-:hVl:j:";

// The options as getopt_long takes them: with --all among the arguments (before "--"),
// --chart takes no file, since a chart goes beside each catalog.
std::vector<option> options_for(const std::vector<char*>& arguments) {
  std::vector<option> options(std::begin(kOptions), std::end(kOptions));
  for (const char* argument : arguments) {
    if (argument == nullptr || std::string_view(argument) == "--") break;
    if (std::string_view(argument) == "--all") {
      for (option& o : options) {
        if (o.val == kChartOption) o.has_arg = no_argument;
      }
    }
  }
  return options;
}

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

// Option values are read as their names are, the case of a-z aside: `text` in lower
// case, or with its first letter in upper case (the equinox's B and J), for the
// parsers, which take one spelling.
std::string lower_case(std::string_view text) {
  std::string folded(text);
  for (char& byte : folded) byte = ascii_lower(byte);
  return folded;
}

std::string equinox_spelling(std::string_view text) {
  std::string folded = lower_case(text);
  if (folded != "date" && !folded.empty()) folded[0] = ascii_upper(folded[0]);
  return folded;
}

// A date's hour follows an upper-case T.
std::string window_date_spelling(std::string_view text) {
  std::string folded(text);
  for (char& byte : folded) byte = ascii_upper(byte);
  return folded;
}

CommandLine usage_error(std::string reason) {
  CommandLine command_line;
  command_line.action = CommandLine::Action::kUsageError;
  command_line.usage_error = std::move(reason);
  return command_line;
}

std::string bad_date(const char* option, const char* value) {
  return "invalid date '" + std::string(value) + "' for '--" + option +
         "': YYYY-MM-DD or YYYY-MM-DDTHH, a day and hour the calendar has";
}

// --from, --to and --step as one window, or the usage error they make.
std::optional<std::string> set_window(const std::optional<CalendarHour>& from,
                                      const std::optional<CalendarHour>& to,
                                      std::optional<int> step_hours, RunOptions& options) {
  if (!from && !to) {
    if (step_hours) return "option '--step' needs '--from' and '--to'";
    return std::nullopt;
  }
  if (!from || !to) return "options '--from' and '--to' are given together";
  if (to->julian_epoch < from->julian_epoch) return "'--to' is before '--from'";
  options.window = EphemerisWindow{*from, *to, step_hours.value_or(24)};
  return std::nullopt;
}

// The most threads a batch runs at once.
constexpr unsigned kMaxJobs = 1024;

// `text` as a finite number from `low` to `high`, the whole text read.
std::optional<double> number_in(const char* text, double low, double high) {
  char* end = nullptr;
  errno = 0;
  const double value = std::strtod(text, &end);
  if (end == text || *end != '\0' || errno != 0 || !(value >= low && value <= high)) {
    return std::nullopt;
  }
  return value;
}

std::string bad_number(const char* option, const char* value, const char* what) {
  return "invalid value '" + std::string(value) + "' for '--" + option + "': " + what;
}

// Why a batch's command line cannot run, if it cannot: --all reads one file of
// elements, named by -l (standard input cannot be read again for each catalog), over a
// window, and names each catalog itself.
std::optional<std::string> batch_refusal(const CommandLine& command_line) {
  const RunOptions& options = command_line.run_options;
  if (!options.listing_file) return "'--all' needs the file of elements: -l FILE";
  if (*options.listing_file == "-") return "'--all' cannot read standard input ('-l -')";
  if (!options.window) return "'--all' needs '--from' and '--to'";
  if (options.object) return "'--all' and '--object' exclude each other";
  if (!command_line.answers.empty()) {
    return "'--all' names each catalog itself: no operand '" + command_line.answers.front() + "'";
  }
  return std::nullopt;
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
  std::optional<CalendarHour> from, to;
  std::optional<int> step_hours;
  const std::vector<option> options = options_for(argv);
  BatchOptions batch;
  bool all = false;
  std::vector<std::string> batch_only;  // the batch's options given, for the usage error
  optind = 0;                           // a fresh scan, even after an earlier one
  opterr = 0;
  for (;;) {
    const int code = getopt_long(argc, argv.data(), kShortOptions, options.data(), nullptr);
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
      case kEquinoxOption: {
        const std::optional<Equinox> equinox = parse_equinox(equinox_spelling(optarg));
        if (!equinox) {
          return usage_error("invalid equinox '" + std::string(optarg) +
                             "': B1875, J2000, B1950, Jyyyy[.y] or Byyyy[.y] from "
                             "1000.0 to 3000.0, or date");
        }
        command_line.run_options.equinox = *equinox;
        break;
      }
      case kChartOption:
        if (optarg == nullptr) {  // with --all
          batch.charts = true;
          break;
        }
        // An empty path names no file: it could only fail after the whole conversion.
        if (*optarg == '\0') return usage_error("option '--chart' requires a file name");
        command_line.run_options.chart_path = optarg;
        break;
      case kAllOption:
        all = true;
        break;
      case kIntoOption:
        if (*optarg == '\0') return usage_error("option '--into' requires a directory");
        batch.into = optarg;
        batch_only.emplace_back("--into");
        break;
      case kBrighterOption:
        batch.brighter = number_in(optarg, -100, 100);
        if (!batch.brighter) return usage_error(bad_number("brighter", optarg, "a magnitude"));
        batch_only.emplace_back("--brighter");
        break;
      case kElongationOption:
        batch.elongation = number_in(optarg, 0, 180);
        if (!batch.elongation) {
          return usage_error(bad_number("elongation", optarg, "degrees from 0 to 180"));
        }
        batch_only.emplace_back("--elongation");
        break;
      case kKindOption:
        if (std::string_view(optarg) != "C" && std::string_view(optarg) != "A") {
          return usage_error("invalid kind '" + std::string(optarg) +
                             "' for '--kind': C (comets) or A (minor planets)");
        }
        batch.kind = *optarg;
        batch_only.emplace_back("--kind");
        break;
      case kObjectsOption:
        if (*optarg == '\0') return usage_error("option '--objects' requires a file name");
        batch.objects_file = optarg;
        batch_only.emplace_back("--objects");
        break;
      case 'j': {
        const std::optional<double> jobs = number_in(optarg, 1, kMaxJobs);
        if (!jobs || *jobs != static_cast<unsigned>(*jobs)) {
          return usage_error("invalid number of jobs '" + std::string(optarg) +
                             "': a whole number from 1 to " + std::to_string(kMaxJobs));
        }
        batch.jobs = static_cast<unsigned>(*jobs);
        batch_only.emplace_back("--jobs");
        break;
      }
      case kQuietOption:
        batch.quiet = true;
        batch_only.emplace_back("--quiet");
        break;
      case kFormatOption: {
        const std::optional<ListingFormat> format = parse_listing_format(lower_case(optarg));
        if (!format) {
          return usage_error("invalid format '" + std::string(optarg) +
                             "': " + listing_format_names());
        }
        command_line.run_options.format = *format;
        break;
      }
      case 'l':
        command_line.run_options.listing_file = optarg;
        break;
      case kObjectOption:
        if (*optarg == '\0') return usage_error("option '--object' requires a name");
        command_line.run_options.object = optarg;
        break;
      case kFromOption:
        from = parse_window_date(window_date_spelling(optarg));
        if (!from) return usage_error(bad_date("from", optarg));
        break;
      case kToOption:
        to = parse_window_date(window_date_spelling(optarg));
        if (!to) return usage_error(bad_date("to", optarg));
        break;
      case kStepOption:
        step_hours = parse_window_step(lower_case(optarg));
        if (!step_hours) {
          return usage_error("invalid step '" + std::string(optarg) +
                             "': a whole number from 1 and d (days) or h (hours), such as 1d");
        }
        break;
      case kSiteOption: {
        std::string reason;
        command_line.run_options.site = parse_observer_site(optarg, reason);
        if (!command_line.run_options.site) {
          return usage_error("invalid site '" + std::string(optarg) + "': " + reason);
        }
        break;
      }
      case kEphemerisOption:
        if (*optarg == '\0') return usage_error("option '--ephemeris' requires a file name");
        command_line.run_options.ephemeris_path = optarg;
        break;
      case ':':
        return usage_error(option_error(true, argv));
      default:
        return usage_error(option_error(false, argv));
    }
  }
  for (int i = optind; i < argc; ++i) command_line.answers.emplace_back(argv[i]);
  if (std::optional<std::string> reason =
          set_window(from, to, step_hours, command_line.run_options)) {
    return usage_error(std::move(*reason));
  }
  // Rows are computed from orbital elements only, and elements need the rows to compute.
  // With --format=auto the file tells, once it is read: the run refuses it then.
  const ListingFormat format = command_line.run_options.format;
  if (format == ListingFormat::kElements && !command_line.run_options.window) {
    return usage_error("'--format=elements' needs '--from' and '--to'");
  }
  if (format != ListingFormat::kElements && format != ListingFormat::kAuto &&
      command_line.run_options.window) {
    return usage_error("'--from' and '--to' are for orbital elements (--format=elements)");
  }
  // A table states its own site and computes no row.
  if (format != ListingFormat::kElements && format != ListingFormat::kAuto) {
    if (command_line.run_options.site) {
      return usage_error("'--site' is for orbital elements (--format=elements)");
    }
    if (command_line.run_options.ephemeris_path) {
      return usage_error("'--ephemeris' is for orbital elements (--format=elements)");
    }
  }
  if (!all && !batch_only.empty()) {
    return usage_error("option '" + batch_only.front() + "' is for a batch (--all)");
  }
  if (all) {
    // One file of rows for every object's catalog would mix them.
    if (command_line.run_options.ephemeris_path) {
      return usage_error("'--ephemeris' writes the rows of one object: not with '--all'");
    }
    if (std::optional<std::string> reason = batch_refusal(command_line)) {
      return usage_error(std::move(*reason));
    }
    command_line.batch = batch;
    return command_line;
  }
  if (command_line.answers.size() > 2) {
    return usage_error("extra operand '" + command_line.answers[2] + "'");
  }
  // Standard input holds the listing, so it cannot also answer the prompts.
  if (command_line.run_options.listing_file == "-" && command_line.answers.size() < 2) {
    return usage_error("the listing is standard input ('-'): give both BASE and KIND");
  }
  if (!command_line.answers.empty())
    command_line.run_options.base_operand = command_line.answers[0];
  return command_line;
}

namespace {

// `text` cut into lines of at most kHelpWidth bytes at its blanks, the first after
// `first`, each later one after the blanks of kHelpIndent; every line ends in a line feed.
std::string help_paragraph(std::string_view first, std::string_view text) {
  constexpr std::size_t kHelpWidth = 78;
  constexpr std::size_t kHelpIndent = 20;
  std::string lines(first);
  std::size_t line_start = 0;
  bool line_empty = false;
  while (!text.empty()) {
    const std::size_t blank = text.find(' ');
    const std::string_view word = text.substr(0, blank);
    if (!line_empty && lines.size() - line_start + 1 + word.size() > kHelpWidth) {
      lines += '\n';
      line_start = lines.size();
      lines.append(kHelpIndent, ' ');
      line_empty = true;
    }
    if (!line_empty) lines += ' ';
    lines += word;
    line_empty = false;
    text.remove_prefix(blank == std::string_view::npos ? text.size() : blank + 1);
  }
  return lines + '\n';
}

// The help's lines before those of --format, and after them.
constexpr std::string_view kHelpHead =
    "Usage: quillmap [OPTION]... [BASE [KIND]]\n"
    "Convert the ephemeris listing BASE.TXT into the Vexol transient catalog\n"
    "BASE.VXC, naming the constellation of every position.\n"
    "\n"
    "BASE answers the first prompt (the listing's name without .TXT) and KIND the\n"
    "second (C for a comet, anything else for an asteroid), as typed lines do; a\n"
    "prompt without its operand reads its answer from standard input.\n"
    "\n"
    "      --equinox=EQ  the equinox of the listing's positions, which are\n"
    "                    precessed to the boundaries' B1875.0 before the lookup:\n"
    "                      B1875  the boundaries' own (the default): no precession\n"
    "                      J2000  for a listing of \"J2000.0\" (ICRF) positions\n"
    "                      B1950  for FK4 B1950.0 positions\n"
    "                      Jyyyy[.y], Byyyy[.y]  any Julian (FK5) or Besselian\n"
    "                             (FK4) epoch from 1000.0 to 3000.0, such as\n"
    "                             J2050.5\n"
    "                      date   the mean equinox of each line's own date, for\n"
    "                             apparent or \"of date\" positions\n";
constexpr std::string_view kHelpTail =
    "  -l, --listing=FILE  read FILE, as given, in place of BASE.TXT; - is\n"
    "                    standard input, and then BASE and KIND must both be given\n"
    "      --object=NAME  the object to read from a file that holds several\n"
    "      --from=DATE, --to=DATE  the first and last rows to compute from orbital\n"
    "                    elements, YYYY-MM-DD or YYYY-MM-DDTHH (UTC)\n"
    "      --step=N{d|h}  the step between those rows, in days or hours (1d)\n"
    "      --site=CODE, --site=LON,LAT,ALT  see those rows from an observatory of\n"
    "                    the MPC's list, or from degrees east, degrees north and\n"
    "                    metres above the WGS84 ellipsoid (500, the geocentre: the\n"
    "                    default)\n"
    "      --ephemeris=FILE  also write those rows to FILE as CSV: date, RA and Dec\n"
    "                    in degrees, distances, elongation, phase, magnitude\n"
    "      --chart=FILE  after a completed conversion, also write an SVG chart of\n"
    "                    the track across the constellation boundaries to FILE\n"
    "      --all         a catalog for every object of the file of elements (-l),\n"
    "                    each named from its designation (C2023A3.VXC, 0001P.VXC,\n"
    "                    00433.VXC); with --all, --chart writes NAME.svg beside each\n"
    "      --into=DIR    with --all: write the catalogs into DIR (.)\n"
    "      --brighter=MAG, --elongation=DEG  with --all: keep an object with a row\n"
    "                    brighter than MAG and at least DEG from the Sun\n"
    "      --kind=C|A    with --all: the comets only, or the minor planets only\n"
    "      --objects=FILE  with --all: only the designations FILE lists, one a line\n"
    "  -j, --jobs=N      with --all: compute N objects at once (every core)\n"
    "      --quiet       with --all: no progress line on the terminal\n"
    "  -h, --help        show this help and exit\n"
    "  -V, --version     show the version and the boundaries' source, and exit\n"
    "  --                end of options: every later argument is an operand\n"
    "\n"
    "Exit status: 0 converted, 1 listing not opened, 2 catalog or chart not\n"
    "written, 3 listing not read, 4 any other failure, 5 objects of --all refused\n"
    "or failed (the others written), 64 wrong arguments; as the shell shows it,\n"
    "128+n after signal n (130 after Ctrl+C).\n"
    "Full description: man quillmap\n"
    "Report bugs to: quillmap-devel@lists.quillmap.org\n";

}  // namespace

std::string_view help_text() {
  // The formats come from the table of formats, so a new one is listed with the rest.
  static const std::string text =
      std::string(kHelpHead) +
      help_paragraph("      --format=FORMAT ", "what the listing is: " + listing_format_help()) +
      std::string(kHelpTail);
  return text;
}

std::string version_text() {
  return std::string("quillmap ") + QUILLMAP_VERSION +
         "\n"
         "Constellation boundaries: N. G. Roman (1987), PASP 99, 695 (CDS VI/42),\n"
         "equinox B1875.0\n"
         "Copyright 2026 Quillmap Developers.\n"
         "License: MIT <https://opensource.org/licenses/MIT>.\n"
         "This is free software: you are free to change and redistribute it.\n"
         "There is NO WARRANTY, to the extent permitted by law.\n";
}

}  // namespace quillmap
