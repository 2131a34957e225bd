// The command line of the built program: operands that answer the prompts, the help
// and version options, and the arguments it refuses.

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "run/command_line.h"
#include "testing/program_test_support.h"
#include "testing/run_test_support.h"

namespace {

const std::string kBannerAndFirstPrompt =
    "Quillmap, Version 5.0 - Builds Vexol Transient Catalogs, Compatible with Vexol Ver. 8\n"
    "Adds Full Constellation Names (up to 12 letters)\n"
    "ENTER NAME OF EPHEMERIS FILE TO CONVERT, WITHOUT EXTENSION > ";
const std::string kKindPrompt = "Comet or Asteroid? (C/A) > ";
const std::string kOlderCatalog = "an older catalog";
const std::string kTryHelp = "Try 'quillmap --help'.\n";

// The transcript of a completed run whose answers were echoed as `base_line` and
// `kind_line`.
std::string completed_transcript(const std::string& base_line, const std::string& kind_line) {
  return kBannerAndFirstPrompt + base_line + "\n" + kKindPrompt + kind_line +
         "\nWorking......\nCONVERSION COMPLETE\n";
}

// The one record of the test listing's data line, for the object `name` of `kind`.
std::string catalog_of(const std::string& name, const std::string& kind) {
  std::string record = "0315 06 2024";
  record += (name + std::string(12, ' ')).substr(0, 12);
  record += std::string(" 102.5") + '\xb0' + "     ";
  record += "Gemini      ";
  record += (kind + std::string(12, ' ')).substr(0, 12);
  record += "   6.0000 +22.8333" + std::string(9, ' ') + "T16.8    2000\r\n";
  return record;
}

TEST(ProgramCommandLine, AnswersFromOperandsHelpVersionAndUsageErrors) {
  const std::string listing = "Ephemeris\r\n" +
                              listing_line("2024 03 15 06", "  6.0000", " +22.8333") +
                              "\r\n1999 01 01 00\r\n";
  const std::string pallas_asteroid = catalog_of("PALLAS", "Asteroid");
  const std::string help = std::string(help_text());
  const std::string version = version_text();
  struct Case {
    std::vector<std::string> arguments;
    std::string input;  // standard input
    std::string output;
    std::string errors;
    int exit_status;
    std::string catalog_file;  // the catalog written, or PALLAS.VXC left as it was
    std::string catalog;
  } cases[] = {
      // Operands answer the prompts exactly as piped lines do; a prompt without one
      // reads standard input, and given both, standard input is not read.
      {{},
       "PALLAS\nA\n",
       completed_transcript("PALLAS", "A"),
       "",
       0,
       "PALLAS.VXC",
       pallas_asteroid},
      {{"PALLAS"},
       "A\n",
       completed_transcript("PALLAS", "A"),
       "",
       0,
       "PALLAS.VXC",
       pallas_asteroid},
      {{"PALLAS", "A"},
       "OTHER\nC\n",
       completed_transcript("PALLAS", "A"),
       "",
       0,
       "PALLAS.VXC",
       pallas_asteroid},
      {{"PALLAS"}, "", completed_transcript("PALLAS", ""), "", 0, "PALLAS.VXC", pallas_asteroid},
      // The answer rules of a typed line: leading blanks skipped, up to a comma, the
      // kind from the first byte; the echo is the line as given.
      {{"  pallas, old", "comet"},
       "",
       completed_transcript("  pallas, old", "comet"),
       "",
       0,
       "PALLAS.VXC",
       catalog_of("pallas", "Comet")},
      {{"\"pallas\" x"},
       "c\n",
       completed_transcript("\"pallas\" x", "c"),
       "",
       0,
       "PALLAS.VXC",
       catalog_of("pallas", "Comet")},
      // Options may follow the operands; "--" ends them, so "-x" is an operand.
      {{"--", "-x", "C"},
       "",
       completed_transcript("-x", "C"),
       "",
       0,
       "-X.VXC",
       catalog_of("-x", "Comet")},
      {{"-x", "--", "C"},
       "",
       "",
       "quillmap: invalid option -- 'x'\n" + kTryHelp,
       64,
       "PALLAS.VXC",
       kOlderCatalog},
      {{"--", "PALLAS", "--"},
       "",
       completed_transcript("PALLAS", "--"),
       "",
       0,
       "PALLAS.VXC",
       pallas_asteroid},
      // A missing listing is reported as after a typed name.
      {{"NOSUCH", "C"},
       "",
       kBannerAndFirstPrompt + "NOSUCH\nUNABLE TO OPEN NOSUCH.TXT\n",
       "",
       1,
       "PALLAS.VXC",
       kOlderCatalog},
      // Help and version: standard output only, nothing read or written. The first
      // of them decides, wherever the operands are.
      {{"--help"}, "PALLAS\nA\n", help, "", 0, "PALLAS.VXC", kOlderCatalog},
      {{"-h"}, "", help, "", 0, "PALLAS.VXC", kOlderCatalog},
      {{"PALLAS", "A", "--hel"}, "", help, "", 0, "PALLAS.VXC", kOlderCatalog},
      {{"-hV"}, "", help, "", 0, "PALLAS.VXC", kOlderCatalog},
      {{"--version"}, "", version, "", 0, "PALLAS.VXC", kOlderCatalog},
      {{"-V", "--help"}, "", version, "", 0, "PALLAS.VXC", kOlderCatalog},
      {{"--", "--help"},
       "",
       kBannerAndFirstPrompt + "--help\nUNABLE TO OPEN --help.TXT\n",
       "",
       1,
       "PALLAS.VXC",
       kOlderCatalog},
      // Usage errors: one line and the hint on standard error, status 64, nothing
      // read or written.
      {{"--bogus"},
       "PALLAS\nA\n",
       "",
       "quillmap: unrecognized option '--bogus'\n" + kTryHelp,
       64,
       "PALLAS.VXC",
       kOlderCatalog},
      {{"PALLAS", "--bogus=1", "--help"},
       "",
       "",
       "quillmap: unrecognized option '--bogus=1'\n" + kTryHelp,
       64,
       "PALLAS.VXC",
       kOlderCatalog},
      {{"-Vx"}, "", version, "", 0, "PALLAS.VXC", kOlderCatalog},
      {{"-xV"},
       "",
       "",
       "quillmap: invalid option -- 'x'\n" + kTryHelp,
       64,
       "PALLAS.VXC",
       kOlderCatalog},
      {{"--help=yes"},
       "",
       "",
       "quillmap: option '--help' doesn't allow an argument\n" + kTryHelp,
       64,
       "PALLAS.VXC",
       kOlderCatalog},
      {{"PALLAS", "A", "EXTRA"},
       "",
       "",
       "quillmap: extra operand 'EXTRA'\n" + kTryHelp,
       64,
       "PALLAS.VXC",
       kOlderCatalog},
      {{"PALLAS", "--", "A", "-h"},
       "",
       "",
       "quillmap: extra operand '-h'\n" + kTryHelp,
       64,
       "PALLAS.VXC",
       kOlderCatalog},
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

// The texts themselves: what a user reads first.
TEST(ProgramCommandLine, HelpAndVersionTexts) {
  EXPECT_TRUE(help_text().starts_with("Usage: quillmap [OPTION]... [BASE [KIND]]\n"));
  for (std::string_view line : {"-h, --help", "-V, --version", "64"}) {
    EXPECT_NE(help_text().find(line), std::string_view::npos) << line;
  }
  EXPECT_TRUE(std::regex_search(version_text(), std::regex("^quillmap 5\\.0\\.[0-9]+\n")))
      << version_text();
  EXPECT_NE(version_text().find("Roman (1987)"), std::string::npos);
}

}  // namespace
