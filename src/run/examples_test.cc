// Converts each shipped example listing with the built program and compares the
// catalog it writes, byte for byte, with the catalog shipped beside the listing;
// so too for a copy of the listing whose lines end in LF alone.

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

#include "gtest/gtest.h"
#include "testing/console_texts.h"
#include "testing/program_test_support.h"

namespace {

struct Example {
  const char* base_name;
  const char* kind_answer;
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
// catalog of the example.
void expect_shipped_catalog_from(const std::string& listing, const Example& example) {
  const std::string name = example.base_name;
  ScratchDirectory directory;
  directory.write(name + ".TXT", listing);

  const ProgramResult result = run_program(directory, name + "\n" + example.kind_answer + "\n");

  EXPECT_EQ(result.exit_status, 0) << result.errors;
  EXPECT_NE(result.output.find(console_text::kComplete), std::string::npos) << result.output;
  const std::string produced = directory.read(name + ".VXC");
  const std::string expected = read_example(name + ".VXC");
  ASSERT_EQ(produced.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    ASSERT_EQ(produced[i], expected[i])
        << "first difference in record " << i / 102 + 1 << " at position " << i % 102 + 1;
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

std::string example_test_name(const testing::TestParamInfo<Example>& param_info) {
  return param_info.param.base_name;
}

INSTANTIATE_TEST_SUITE_P(Shipped, ExamplesTest,
                         testing::Values(Example{"C2023A3", "C"}, Example{"PALLAS", "A"}),
                         example_test_name);

}  // namespace
