// The command line of the built program: operands that answer the prompts, the help
// and version options, and the arguments it refuses.

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "run/command_line.h"
#include "sources/listing_format.h"
#include "sources/table_formats.h"
#include "testing/console_texts.h"
#include "testing/program_test_support.h"
#include "testing/run_test_support.h"

namespace quillmap {

namespace {

const std::string kBannerAndFirstPrompt = console_text::kBanner + "\n" +
                                          console_text::kBannerSecondLine + "\n" +
                                          console_text::kBaseNamePrompt;
const std::string kKindPrompt = console_text::kObjectKindPrompt;
const std::string kOlderCatalog = "an older catalog";

std::string bad_equinox(const std::string& value) {
  return "invalid equinox '" + value +
         "': B1875, J2000, B1950, Jyyyy[.y] or Byyyy[.y] from 1000.0 to 3000.0, or date";
}

// The transcript of a completed run whose answers were echoed as `base_line` and
// `kind_line`.
std::string completed_transcript(const std::string& base_line, const std::string& kind_line) {
  return kBannerAndFirstPrompt + base_line + "\n" + kKindPrompt + kind_line + "\n" +
         console_text::kWorking + "\n" + console_text::kComplete + "\n";
}

// The one record of the test listing's data line, for the object `name` of `kind`, in
// the constellation of its position as the listing gives it.
std::string catalog_of(const std::string& name, const std::string& kind,
                       const std::string& constellation = "Gemini      ") {
  std::string record = "0315 06 2024";
  record += (name + std::string(12, ' ')).substr(0, 12);
  record += std::string(" 102.5") + '\xb0' + "     ";
  record += constellation;
  record += (kind + std::string(12, ' ')).substr(0, 12);
  record += "   6.0000 +22.8333" + std::string(9, ' ') + "T16.8    2000\r\n";
  return record;
}

// One run of the program with `arguments` and standard input `input`, and what it
// must leave: its standard output and error, its exit status, and the catalog file
// that holds `catalog` (or PALLAS.VXC left as it was).
struct Case {
  std::vector<std::string> arguments;
  std::string input = "";
  std::string output = "";
  std::string errors = "";
  int exit_status;
  std::string catalog_file = "PALLAS.VXC";
  std::string catalog = kOlderCatalog;
};

// A run that converts, its answers echoed as `base_line` and `kind_line`.
Case converts(std::vector<std::string> arguments, std::string input, const std::string& base_line,
              const std::string& kind_line, std::string catalog_file, std::string catalog) {
  return {.arguments = std::move(arguments),
          .input = std::move(input),
          .output = completed_transcript(base_line, kind_line),
          .exit_status = 0,
          .catalog_file = std::move(catalog_file),
          .catalog = std::move(catalog)};
}

// A run that cannot open the listing `base_line`.TXT: no file `tried` exists.
Case cannot_open(std::vector<std::string> arguments, const std::string& base_line,
                 const std::string& tried) {
  return {.arguments = std::move(arguments),
          .output = kBannerAndFirstPrompt + base_line + "\n" + console_text::kUnableToOpen +
                    base_line + ".TXT\n",
          .errors = "quillmap: " + tried + ": No such file or directory\n",
          .exit_status = 1};
}

// A run that shows `text` on standard output and ends at once.
Case shows(std::vector<std::string> arguments, std::string text) {
  return {.arguments = std::move(arguments),
          .input = "PALLAS\nA\n",
          .output = std::move(text),
          .exit_status = 0};
}

// A run refused with a usage error for `reason`.
Case refused(std::vector<std::string> arguments, const std::string& reason) {
  return {.arguments = std::move(arguments),
          .input = "PALLAS\nA\n",
          .errors = "quillmap: " + reason + "\nTry 'quillmap --help'.\n",
          .exit_status = 64};
}

TEST(ProgramCommandLine, AnswersFromOperandsHelpVersionAndUsageErrors) {
  const std::string listing = "Ephemeris\r\n" +
                              listing_line("2024 03 15 06", "  6.0000", " +22.8333") +
                              "\r\n1999 01 01 00\r\n";
  const std::string pallas_asteroid = catalog_of("PALLAS", "Asteroid");
  const std::string help = std::string(help_text());
  const std::string version = version_text();
  const Case cases[] = {
      // Operands answer the prompts exactly as piped lines do; a prompt without one
      // reads standard input, and given both, standard input is not read.
      converts({}, "PALLAS\nA\n", "PALLAS", "A", "PALLAS.VXC", pallas_asteroid),
      converts({"PALLAS"}, "A\n", "PALLAS", "A", "PALLAS.VXC", pallas_asteroid),
      converts({"PALLAS", "A"}, "OTHER\nC\n", "PALLAS", "A", "PALLAS.VXC", pallas_asteroid),
      converts({"PALLAS"}, "", "PALLAS", "", "PALLAS.VXC", pallas_asteroid),
      // The answer rules of a typed line: leading blanks skipped, up to a comma or
      // between double quotes, the kind from the first byte; the echo is the line as
      // given.
      converts({"  pallas, old", "comet"}, "", "  pallas, old", "comet", "PALLAS.VXC",
               catalog_of("pallas", "Comet")),
      converts({"\"pallas\" x"}, "c\n", "\"pallas\" x", "c", "PALLAS.VXC",
               catalog_of("pallas", "Comet")),
      // Options may follow the operands; "--" ends them, so "-x" is an operand.
      converts({"--", "-x", "C"}, "", "-x", "C", "-X.VXC", catalog_of("-x", "Comet")),
      converts({"--", "PALLAS", "--"}, "", "PALLAS", "--", "PALLAS.VXC", pallas_asteroid),
      cannot_open({"--", "--help"}, "--help", "--HELP.TXT"),
      // An option's value, given as the next argument, is not an operand. (Precessed
      // from J2000 to B1875, the position lies in Orion, near its border with Gemini.)
      converts({"--equinox", "J2000", "PALLAS", "A"}, "", "PALLAS", "A", "PALLAS.VXC",
               catalog_of("PALLAS", "Asteroid", "Orion       ")),
      converts({"--equinox=j2000", "PALLAS", "A"}, "", "PALLAS", "A", "PALLAS.VXC",
               catalog_of("PALLAS", "Asteroid", "Orion       ")),
      // A missing listing is reported as after a typed name.
      cannot_open({"NOSUCH", "C"}, "NOSUCH", "NOSUCH.TXT"),
      // Help and version: standard output only, nothing read or written. The first
      // of them decides, wherever the operands are.
      shows({"--help"}, help),
      shows({"-h"}, help),
      shows({"PALLAS", "A", "--hel"}, help),
      shows({"-hV"}, help),
      shows({"--version"}, version),
      shows({"-V", "--help"}, version),
      shows({"-Vx"}, version),
      // Usage errors: one line and the hint on standard error, status 64, nothing
      // read or written.
      refused({"--bogus"}, "unrecognized option '--bogus'"),
      refused({"PALLAS", "--bogus=1", "--help"}, "unrecognized option '--bogus=1'"),
      refused({"-x", "--", "C"}, "invalid option -- 'x'"),
      refused({"-xV"}, "invalid option -- 'x'"),
      refused({"--help=yes"}, "option '--help' doesn't allow an argument"),
      refused({"--equinox"}, "option '--equinox' requires an argument"),
      refused({"PALLAS", "A", "--equinox=J2000x"}, bad_equinox("J2000x")),
      refused({"--equinox", "j2001x", "PALLAS"}, bad_equinox("j2001x")),
      refused({"--equinox="}, bad_equinox("")),
      refused({"--equinox=J9999", "PALLAS", "A"}, bad_equinox("J9999")),
      refused({"--equinox", "B0999.9", "PALLAS", "A"}, bad_equinox("B0999.9")),
      refused({"PALLAS", "A", "EXTRA"}, "extra operand 'EXTRA'"),
      refused({"PALLAS", "--", "A", "-h"}, "extra operand '-h'"),
      refused({"--object="}, "option '--object' requires a name"),
      refused({"--from=2024-01-01"}, "options '--from' and '--to' are given together"),
      refused({"--to=2024-01-01"}, "options '--from' and '--to' are given together"),
      refused({"--step=1d"}, "option '--step' needs '--from' and '--to'"),
      refused({"--from=2024-01-02", "--to=2024-01-01T23"}, "'--to' is before '--from'"),
      refused({"--format=elements", "PALLAS", "A"},
              "'--format=elements' needs '--from' and '--to'"),
      refused({"--format=elements", "--from=2024-01-01", "PALLAS", "A"},
              "options '--from' and '--to' are given together"),
      refused({"--format=mpc", "--from=2024-01-01", "--to=2024-01-02"},
              "'--from' and '--to' are for orbital elements (--format=elements)"),
      refused({"--from=2024-01-01", "--to=2024-01-02", "--format=listing"},
              "'--from' and '--to' are for orbital elements (--format=elements)"),
      refused({"--from=2024-02-30", "--to=2024-03-01"},
              "invalid date '2024-02-30' for '--from': YYYY-MM-DD or YYYY-MM-DDTHH, a day and "
              "hour the calendar has"),
      refused({"--from=2024-01-01", "--to=2024-01-01T24"},
              "invalid date '2024-01-01T24' for '--to': YYYY-MM-DD or YYYY-MM-DDTHH, a day and "
              "hour the calendar has"),
      refused({"--from=2024-01-01", "--to=2024-01-02", "--step=0d"},
              "invalid step '0d': a whole number from 1 and d (days) or h (hours), such as 1d"),
  };
  for (const Case& c : cases) {
    std::string described = "arguments:";
    for (const std::string& argument : c.arguments) described += " [" + argument + "]";
    ScratchDirectory dir;
    dir.write("PALLAS.TXT", listing);
    dir.write("-X.TXT", listing);
    dir.write("PALLAS.VXC", kOlderCatalog);
    const ProgramResult result = run_program(dir, c.input, {.arguments = c.arguments});
    EXPECT_EQ(result.exit_status, c.exit_status) << described;
    EXPECT_EQ(result.output, c.output) << described;
    EXPECT_EQ(result.errors, c.errors) << described;
    EXPECT_EQ(dir.read(c.catalog_file), c.catalog) << described;
    if (c.catalog_file != "PALLAS.VXC") {
      EXPECT_EQ(dir.read("PALLAS.VXC"), kOlderCatalog) << described;
    }
    if (c.catalog_file != "-X.VXC") {
      EXPECT_FALSE(dir.exists("-X.VXC")) << described;
    }
  }
}

// Option values are read as the option names are, the case of a-z aside: each
// spelling reads as the one beside it. A wrong value is named as it was given.
TEST(ProgramCommandLine, OptionValuesIgnoreCase) {
  struct Spellings {
    std::vector<const char*> given;
    std::vector<const char*> canonical;
  };
  const Spellings cases[] = {
      {{"--equinox=j2000"}, {"--equinox=J2000"}},
      {{"--equinox=b1950.5"}, {"--equinox=B1950.5"}},
      {{"--equinox", "Date"}, {"--equinox=date"}},
      {{"--equinox=DATE"}, {"--equinox=date"}},
      {{"--format=Horizons"}, {"--format=horizons"}},
      {{"--format=MIRIADE-Text"}, {"--format=miriade-text"}},
      {{"--format=AUTO"}, {"--format=auto"}},
      {{"--format=Elements", "--from=2020-01-01t06", "--to=2020-01-03T18", "--step=12H"},
       {"--format=elements", "--from=2020-01-01T06", "--to=2020-01-03T18", "--step=12h"}},
      {{"--from=2020-01-01", "--to=2020-02-01", "--step=2D"},
       {"--from=2020-01-01", "--to=2020-02-01", "--step=2d"}},
  };
  for (const Spellings& c : cases) {
    const CommandLine given = parse_command_line(c.given);
    const CommandLine canonical = parse_command_line(c.canonical);
    ASSERT_EQ(canonical.action, CommandLine::Action::kConvert) << c.canonical[0];
    EXPECT_EQ(given.action, CommandLine::Action::kConvert) << given.usage_error;
    EXPECT_EQ(given.run_options.equinox, canonical.run_options.equinox) << c.given[0];
    EXPECT_EQ(given.run_options.format, canonical.run_options.format) << c.given[0];
    ASSERT_EQ(given.run_options.window.has_value(), canonical.run_options.window.has_value());
    if (canonical.run_options.window) {
      EXPECT_EQ(given.run_options.window->from, canonical.run_options.window->from);
      EXPECT_EQ(given.run_options.window->to, canonical.run_options.window->to);
      EXPECT_EQ(given.run_options.window->step_hours, canonical.run_options.window->step_hours);
    }
  }
  const std::vector<const char*> wrong = {"--format=Horizon"};
  EXPECT_EQ(parse_command_line(wrong).usage_error,
            "invalid format 'Horizon': " + listing_format_names());
}

// The texts themselves: what a user reads first.
TEST(ProgramCommandLine, HelpAndVersionTexts) {
  EXPECT_TRUE(help_text().starts_with("Usage: quillmap [OPTION]... [BASE [KIND]]\n"));
  for (std::string_view line : {"-h, --help", "-V, --version", "64"}) {
    EXPECT_NE(help_text().find(line), std::string_view::npos) << line;
  }
  EXPECT_TRUE(std::regex_search(version_text(), std::regex("^quillmap 5\\.0\\.[0-9]+\n")))
      << version_text();
  EXPECT_NE(version_text().find("Roman (1987)"), std::string::npos);
  // As GNU tools do: the help ends with where to report bugs, the version with the
  // copyright, the licence and the warranty there is not.
  EXPECT_TRUE(help_text().ends_with("\nReport bugs to: quillmap-devel@lists.quillmap.org\n"))
      << help_text();
  // Every format is listed, each with what it reads, from the table of formats; the
  // lines stay within a terminal's 80 columns.
  for (const TableFormat& format : table_formats()) {
    const std::string help(help_text());
    EXPECT_TRUE(std::regex_search(help, std::regex("[ \n]" + std::string(format.name) + "\\s+\\(")))
        << format.name;
    EXPECT_NE(listing_format_names().find(format.name), std::string::npos) << format.name;
  }
  EXPECT_NE(help_text().find("      --format=FORMAT  what the listing is: auto (the default: "),
            std::string_view::npos);
  for (std::size_t start = 0, end; (end = help_text().find('\n', start)) != std::string::npos;
       start = end + 1) {
    EXPECT_LE(end - start, 79u) << help_text().substr(start, end - start);
  }
  for (std::string_view line : {"\nCopyright 2026 Quillmap Developers.\n", "\nLicense: MIT ",
                                "\nThere is NO WARRANTY, to the extent permitted by law.\n"}) {
    EXPECT_NE(version_text().find(line), std::string::npos) << line;
  }
}

}  // namespace

}  // namespace quillmap
