// Converts each shipped example listing with the built program, with
// --equinox=J2000 as the listings' headers state their positions, and compares the
// catalog it writes, byte for byte, with the catalog shipped beside the listing;
// so too for a copy of the listing whose lines end in LF alone. With --chart the
// catalog is the same and the chart is the one shipped beside it, NAME.svg. Without
// the equinox option the program warns of the stated equinox, and names near
// boundaries differ.

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

#include "gtest/gtest.h"
#include "testing/console_texts.h"
#include "testing/program_test_support.h"

namespace quillmap {

namespace {

struct Example {
  const char* base_name;
  const char* kind_answer;
  int names_unprecessed;  // records whose name differs when looked up as given
};

std::ostream& operator<<(std::ostream& out, const Example& example) {
  return out << example.base_name;
}

std::string read_example(const std::string& file_name) {
  std::ifstream in(std::filesystem::path(QUILLMAP_SOURCE_DIR) / "examples" / file_name,
                   std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The number of lines of a CR LF listing whose columns 1-4 hold a year from 2000
// to 2199, counted without the program's reader: each gives one record.
std::size_t count_dated_lines(const std::string& listing) {
  std::size_t count = 0;
  for (std::size_t start = 0; start < listing.size();) {
    std::size_t end = listing.find('\r', start);
    if (end == std::string::npos) end = listing.size();
    const std::string line = listing.substr(start, end - start);
    if (line.size() >= 4 && line.find_first_not_of("0123456789") >= 4) {
      const int year = std::stoi(line.substr(0, 4));
      if (year >= 2000 && year <= 2199) ++count;
    }
    start = end + 2;
  }
  return count;
}

class ExamplesTest : public testing::TestWithParam<Example> {
 protected:
  std::string name() const { return GetParam().base_name; }
};

TEST_P(ExamplesTest, ShippedCatalogHasOneRecordPerDatedLine) {
  const std::string listing = read_example(name() + ".TXT");
  const std::string catalog = read_example(name() + ".VXC");
  ASSERT_FALSE(listing.empty());
  ASSERT_FALSE(catalog.empty()) << "examples/" << name()
                                << ".VXC is missing: run examples/make_examples.py --catalogs";
  EXPECT_EQ(catalog.size(), 102 * count_dated_lines(listing));
}

// Converts `listing` with the built program and checks that it gives the shipped
// catalog of the example, and with `with_chart` its shipped chart as well.
void expect_shipped_catalog_from(const std::string& listing, const Example& example,
                                 bool with_chart = false) {
  const std::string name = example.base_name;
  ScratchDirectory directory;
  directory.write(name + ".TXT", listing);
  ProgramOptions options{.arguments = {"--equinox=J2000"}};
  if (with_chart) options.arguments.push_back("--chart=" + name + ".svg");

  const ProgramResult result =
      run_program(directory, name + "\n" + example.kind_answer + "\n", options);

  EXPECT_EQ(result.exit_status, 0) << result.errors;
  EXPECT_EQ(result.errors, "");
  EXPECT_NE(result.output.find(console_text::kComplete), std::string::npos) << result.output;
  const std::string produced = directory.read(name + ".VXC");
  const std::string expected = read_example(name + ".VXC");
  ASSERT_EQ(produced.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    ASSERT_EQ(produced[i], expected[i])
        << "first difference in record " << i / 102 + 1 << " at position " << i % 102 + 1;
  }
  if (with_chart) {
    const std::string chart = read_example(name + ".svg");
    ASSERT_FALSE(chart.empty()) << "examples/" << name
                                << ".svg is missing: run examples/make_examples.py --catalogs";
    EXPECT_TRUE(directory.read(name + ".svg") == chart)
        << "the chart differs from examples/" << name << ".svg";
  }
}

// `listing` with every CR LF replaced by a lone LF, as a Unix tool saves it.
std::string with_lf_line_ends(const std::string& listing) {
  std::string copy;
  for (std::size_t i = 0; i < listing.size(); ++i) {
    if (!(listing[i] == '\r' && i + 1 < listing.size() && listing[i + 1] == '\n')) {
      copy += listing[i];
    }
  }
  return copy;
}

TEST_P(ExamplesTest, ConvertsToTheShippedCatalog) {
  expect_shipped_catalog_from(read_example(name() + ".TXT"), GetParam());
}

TEST_P(ExamplesTest, ConvertsItsLfOnlyCopyToTheShippedCatalog) {
  const std::string listing = read_example(name() + ".TXT");
  const std::string lf_only = with_lf_line_ends(listing);
  ASSERT_EQ(lf_only.find('\r'), std::string::npos);
  ASSERT_LT(lf_only.size(), listing.size());
  {
    SCOPED_TRACE("LF only");
    expect_shipped_catalog_from(lf_only, GetParam());
  }
  {
    // An editor may also start the file with a UTF-8 byte-order mark.
    SCOPED_TRACE("LF only, after a byte-order mark");
    expect_shipped_catalog_from("\xEF\xBB\xBF" + lf_only, GetParam());
  }
}

TEST_P(ExamplesTest, DrawsTheShippedChartBesideTheSameCatalog) {
  expect_shipped_catalog_from(read_example(name() + ".TXT"), GetParam(), true);
}

// Looked up as given, the J2000 positions of the listing get the neighbour's name
// near a boundary: the program says so in one line, and the catalog differs from
// the shipped one in those names alone.
TEST_P(ExamplesTest, WithoutTheEquinoxTheListingsStatementIsWarnedOf) {
  const std::string name = GetParam().base_name;
  ScratchDirectory directory;
  directory.write(name + ".TXT", read_example(name + ".TXT"));
  const ProgramResult result = run_program(directory, name + "\n" + GetParam().kind_answer + "\n");
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.errors, "quillmap: " + name +
                               ".TXT: the listing says its positions are of equinox J2000; names "
                               "are looked up as given; --equinox=J2000 precesses them\n");
  const std::string produced = directory.read(name + ".VXC");
  const std::string shipped = read_example(name + ".VXC");
  ASSERT_EQ(produced.size(), shipped.size());
  int names_differing = 0;
  for (std::size_t at = 0; at < shipped.size(); at += 102) {
    const std::string record = produced.substr(at, 102);
    const std::string expected = shipped.substr(at, 102);
    EXPECT_EQ(record.substr(0, 36) + record.substr(48),
              expected.substr(0, 36) + expected.substr(48))
        << "record " << at / 102 + 1;
    if (record.substr(36, 12) != expected.substr(36, 12)) ++names_differing;
  }
  EXPECT_EQ(names_differing, GetParam().names_unprecessed);
}

std::string example_test_name(const testing::TestParamInfo<Example>& param_info) {
  return param_info.param.base_name;
}

INSTANTIATE_TEST_SUITE_P(Shipped, ExamplesTest,
                         testing::Values(Example{"C2023A3", "C", 65}, Example{"PALLAS", "A", 34}),
                         example_test_name);

// The shipped example of orbital elements: the MPC's line of C/1995 O1 in C1995O1.TXT,
// computed over the year with the options examples/make_examples.py writes down, gives
// the shipped catalog and chart; one record for each second day of 2020.
TEST(ShippedElementsExample, ComputesTheShippedCatalogAndChartFromTheCometLine) {
  const std::string catalog = read_example("C1995O1.VXC");
  const std::string chart = read_example("C1995O1.svg");
  ASSERT_FALSE(catalog.empty() || chart.empty())
      << "run examples/make_examples.py --catalogs to make C1995O1.VXC and C1995O1.svg";
  EXPECT_EQ(catalog.size(), 102u * 183);
  ScratchDirectory directory;
  directory.write("C1995O1.TXT", read_example("C1995O1.TXT"));
  const ProgramResult result =
      run_program(directory, "",
                  {.arguments = {"--from=2020-01-01", "--to=2020-12-31", "--step=2d",
                                 "--chart=C1995O1.svg", "C1995O1", "C"}});
  EXPECT_EQ(result.exit_status, 0) << result.errors;
  EXPECT_EQ(result.errors,
            "quillmap: C1995O1.TXT: the comet's orbit is computed without non-gravitational "
            "forces: these elements give none (JPL's SBDB and Horizons answers give them)\n");
  EXPECT_TRUE(directory.read("C1995O1.VXC") == catalog)
      << "the catalog differs from examples/C1995O1.VXC";
  EXPECT_TRUE(directory.read("C1995O1.svg") == chart)
      << "the chart differs from examples/C1995O1.svg";
}

}  // namespace

}  // namespace quillmap
