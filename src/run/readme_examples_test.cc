// The README's examples, one per source, run with the built program: each command as
// the README prints it, in a scratch directory, writes the catalog the README names,
// with the number of records it says and the first record it shows. The README's
// test command is the one CI runs.

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "testing/program_test_support.h"

namespace quillmap {

namespace {

constexpr std::size_t kRecordBytes = 102;

std::string source_text(const std::string& relative) {
  std::ifstream in(std::filesystem::path(QUILLMAP_SOURCE_DIR) / relative, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The record as the README shows it: byte 176 (Latin-1) as the UTF-8 degree sign.
std::string as_shown(const std::string& record) {
  std::string shown;
  for (const char byte : record) {
    if (byte == '\xb0') {
      shown += "\xc2\xb0";
    } else {
      shown += byte;
    }
  }
  return shown;
}

// The program's arguments of a command the README prints after `quillmap `: words
// between blanks, their double quotes taken off and $repo standing for the clone.
std::vector<std::string> arguments_of(const std::string& command) {
  std::vector<std::string> arguments;
  std::istringstream words(command);
  for (std::string word; words >> word;) {
    std::string argument;
    for (const char byte : word) {
      if (byte != '"') argument += byte;
    }
    if (const std::size_t at = argument.find("$repo"); at != std::string::npos) {
      argument.replace(at, 5, QUILLMAP_SOURCE_DIR);
    }
    arguments.push_back(argument);
  }
  return arguments;
}

struct Example {
  const char* command;      // after "quillmap " in the README
  const char* copied_from;  // a file of the clone copied into the scratch directory, or ""
  const char* copied_as;
  const char* catalog;
  std::size_t records;
  const char* first_record;  // as the README shows it
  const char* errors = "";   // the run's standard error, which the README shows if any
};

std::ostream& operator<<(std::ostream& out, const Example& example) {
  return out << example.catalog;
}

class ReadmeExampleTest : public testing::TestWithParam<Example> {};

TEST_P(ReadmeExampleTest, WritesTheCatalogTheReadmeShows) {
  const Example& example = GetParam();
  const std::string readme = source_text("README.md");
  ASSERT_FALSE(readme.empty());
  EXPECT_NE(readme.find(std::string("quillmap ") + example.command + "\n"), std::string::npos)
      << "the README no longer shows: quillmap " << example.command;
  const std::string count =
      std::to_string(example.records) + (example.records == 1 ? " record" : " records");
  EXPECT_NE(readme.find("writes `" + std::string(example.catalog) + "`, " + count),
            std::string::npos)
      << "the README no longer says it writes " << example.catalog << ", " << count;
  EXPECT_NE(readme.find("```\n" + std::string(example.first_record) + "\n```"), std::string::npos)
      << "the README no longer shows the record: " << example.first_record;

  ScratchDirectory dir;
  if (*example.copied_from != '\0') {
    const std::string copied = source_text(example.copied_from);
    ASSERT_FALSE(copied.empty()) << example.copied_from;
    dir.write(example.copied_as, copied);
  }
  const ProgramResult result = run_program(dir, "", {.arguments = arguments_of(example.command)});
  EXPECT_EQ(result.exit_status, 0) << result.errors;
  EXPECT_EQ(result.errors, example.errors);
  if (*example.errors != '\0') {
    EXPECT_NE(readme.find("```\n" + std::string(example.errors) + "```"), std::string::npos)
        << "the README no longer shows the warning: " << example.errors;
  }
  EXPECT_TRUE(result.output.ends_with("CONVERSION COMPLETE\n")) << result.output;
  const std::string catalog = dir.read(example.catalog);
  ASSERT_EQ(catalog.size(), example.records * kRecordBytes);
  EXPECT_EQ(as_shown(catalog.substr(0, kRecordBytes - 2)), example.first_record);
}

// The line of orbital elements the README has one paste is the shipped example's own.
TEST(ReadmeExample, TheElementLineToPasteIsTheShippedOne) {
  const std::string readme = source_text("README.md");
  const std::string line = source_text("examples/C1995O1.TXT");
  ASSERT_FALSE(line.empty());
  EXPECT_NE(readme.find("cat > HALEBOPP.TXT <<'EOF'\n" + line + "EOF\n"), std::string::npos);
}

// The README's test command is the one CI runs.
TEST(ReadmeExample, TheTestCommandIsTheOneCiRuns) {
  const std::string command = "cmake --workflow --preset default";
  EXPECT_NE(source_text("README.md").find("```sh\n" + command + "\n```"), std::string::npos);
  EXPECT_NE(source_text(".ci/run").find("\n" + command + "\n"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    EachSource, ReadmeExampleTest,
    testing::Values(
        Example{"--equinox=J2000 PALLAS A", "examples/PALLAS.TXT", "PALLAS.TXT", "PALLAS.VXC", 301,
                "0101 00 2025PALLAS        79.3°     Virgo       Asteroid      13.3948  -5.8550  "
                "       T 8.9    2000"},
        Example{"--listing=\"$repo/data/horizons/chiron_text_hms_geocentric.txt\" CHIRON A", "", "",
                "CHIRON.VXC", 2,
                "0609 00 2020CHIRON        69.7°     Pisces      Asteroid       0.4608  +5.9525  "
                "       T18.9    2000"},
        Example{"--listing=\"$repo/data/astroquery/mpc/2P_ephemeris_500-a-t.html\" ENCKE C", "", "",
                "ENCKE.VXC", 21,
                "0730 17 2018ENCKE        141.6°     Aquarius    Comet         23.1069  -5.1350  "
                "       T22.6    2000"},
        Example{"--listing=\"$repo/data/miriade/miriade_3552_votable_1.4.xml\" DONQUIXOTE A", "",
                "", "DONQUIXOTE.VXC", 1,
                "1215 14 2025DONQUIXOTE    78.8°     Virgo       Asteroid      12.2620  -2.7069  "
                "       T20.1    2000"},
        Example{"--from=2020-05-31 --to=2020-06-04 HALEBOPP C", "examples/C1995O1.TXT",
                "HALEBOPP.TXT", "HALEBOPP.VXC", 5,
                "0531 00 2020HALEBOPP     109.9°     Octans      Comet         23.9880 -84.7827  "
                "       T22.6    2000",
                "quillmap: HALEBOPP.TXT: the comet's orbit is computed without "
                "non-gravitational forces: these elements give none (JPL's SBDB and Horizons "
                "answers give them)\n"}));

}  // namespace

}  // namespace quillmap
