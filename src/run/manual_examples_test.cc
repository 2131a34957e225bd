// The manual page's examples, run with the built program beside a copy of the shipped
// comet listing: each command the EXAMPLES section shows writes there the standard
// output and error it shows after it, and the exit status its `echo $?` gives.

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "testing/program_test_support.h"

namespace quillmap {

namespace {

std::string source_text(const std::string& relative) {
  std::ifstream in(std::filesystem::path(QUILLMAP_SOURCE_DIR) / relative, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The text of the manual's example blocks (.EX to .EE), its escapes read as man shows
// them: \- a hyphen, \e a backslash, \(aq an apostrophe, \(de the degree sign, fonts
// dropped.
std::string example_blocks_of(const std::string& manual) {
  std::string blocks;
  for (std::size_t at = manual.find("\n.EX\n"); at != std::string::npos;
       at = manual.find("\n.EX\n", at)) {
    const std::size_t start = at + 5;
    const std::size_t end = manual.find("\n.EE\n", start);
    if (end == std::string::npos) break;
    blocks += manual.substr(start, end + 1 - start) + "\n";
    at = end;
  }
  struct Escape {
    const char* escape;
    const char* shown;
  };
  const Escape escapes[] = {{"\\-", "-"}, {"\\(aq", "'"}, {"\\(de", "\xc2\xb0"}, {"\\fI", ""},
                            {"\\fB", ""}, {"\\fP", ""},   {"\\fR", ""},          {"\\e", "\\"}};
  for (const Escape& e : escapes) {
    const std::string escape = e.escape;
    for (std::size_t at = blocks.find(escape); at != std::string::npos;
         at = blocks.find(escape, at)) {
      blocks.replace(at, escape.size(), e.shown);
      at += std::string(e.shown).size();
    }
  }
  return blocks;
}

struct ManualExample {
  const char* command;  // as the manual shows it after "$ "
  std::vector<std::string> arguments;
  const char* input;  // what a pipe (or the typist) gives
  bool output_shown;  // standard output is shown, not sent to /dev/null
  int exit_status;    // -1 where the manual shows no `echo $?`
};

std::ostream& operator<<(std::ostream& out, const ManualExample& example) {
  return out << example.command;
}

class ManualExampleTest : public testing::TestWithParam<ManualExample> {};

TEST_P(ManualExampleTest, WritesWhatTheManualShows) {
  const ManualExample& example = GetParam();
  const std::string shown = example_blocks_of(source_text("quillmap.1"));
  ASSERT_FALSE(shown.empty());

  ScratchDirectory dir;
  dir.write("C2023A3.TXT", source_text("examples/C2023A3.TXT"));
  const ProgramResult result = run_program(dir, example.input, {.arguments = example.arguments});
  // Piped answers are echoed by the program, as a terminal echoes typed ones, so the
  // transcript is the same either way; the reason line comes after the output.
  std::string transcript = "$ " + std::string(example.command) + "\n";
  if (example.output_shown) transcript += result.output;
  transcript += result.errors;
  if (example.exit_status >= 0) {
    EXPECT_EQ(result.exit_status, example.exit_status);
    transcript += "$ echo $?\n" + std::to_string(example.exit_status) + "\n";
  }
  EXPECT_NE(shown.find(transcript), std::string::npos)
      << "the manual does not show what the program writes:\n"
      << transcript;
}

INSTANTIATE_TEST_SUITE_P(
    Examples, ManualExampleTest,
    testing::Values(
        ManualExample{"quillmap --equinox=J2000", {"--equinox=J2000"}, "C2023A3\nC\n", true, 0},
        ManualExample{"quillmap C2023A3 C >/dev/null", {"C2023A3", "C"}, "", false, -1},
        ManualExample{"printf 'nosuch\\n' | quillmap", {}, "nosuch\n", true, 1}));

// The record the manual shows in two halves is the one the comet's data line gives.
TEST(ManualExample, TheRecordShownIsTheOneWritten) {
  const std::string shown = example_blocks_of(source_text("quillmap.1"));
  ScratchDirectory dir;
  dir.write("C2023A3.TXT", source_text("examples/C2023A3.TXT"));
  const ProgramResult result =
      run_program(dir, "", {.arguments = {"--equinox=J2000", "C2023A3", "C"}});
  ASSERT_EQ(result.exit_status, 0) << result.errors;
  const std::string catalog = dir.read("C2023A3.VXC");
  const std::size_t at = catalog.find("1015 00 2024");
  ASSERT_NE(at, std::string::npos);
  std::string record = catalog.substr(at, 100);
  const std::string first_half = record.substr(0, 50);
  const std::string second_half = record.substr(50);
  const std::string degree = "\xc2\xb0";
  std::string first_shown = first_half;
  first_shown.replace(first_shown.find('\xb0'), 1, degree);
  const std::string ruler = "12345678901234567890123456789012345678901234567890\n";
  EXPECT_NE(shown.find(ruler + first_shown + "\n"), std::string::npos) << first_shown;
  EXPECT_NE(shown.find(ruler + second_half + "\n"), std::string::npos) << second_half;
  EXPECT_NE(shown.find("2024 10 15 00       15.0201   +0.0494"), std::string::npos);
}

}  // namespace

}  // namespace quillmap
