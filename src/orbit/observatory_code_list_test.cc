/*
 * Holds the reader of the observatory list, the table built from it and the code lookup to one
 * another. The page kept under data/ is read and checked against values written out by hand, then
 * against built_observatory_codes() entry by entry, so the two must agree in order as well as in
 * content. Small pages made up in the tests try codes without a place, HTML entities and damaged
 * lines, which must end in a Failure whose message says where or why.
 */
#include "orbit/observatory_code_list.h"

#include <gtest/gtest.h>

#include <string>

#include "base/failure_and_stop.h"
#include "orbit/observatory_codes.h"
#include "testing/source_test_support.h"

namespace quillmap {

namespace {

constexpr std::string_view kKeptPage = "data/observatories/ObsCodes.html";

std::string page_of(std::string_view lines) {
  return "<html><body><pre>Code  Long.   cos      sin    Name\n" + std::string(lines) +
         "</pre>\n</body></html>\n";
}

TEST(ObservatoryCodeList, ReadsTheKeptPageInItsColumnsEvenWhereTheyTouch) {
  const std::string page = source_file(std::string(kKeptPage));
  const auto codes = read_observatory_code_list(page);
  // A wrong count ends the test here, before codes[10] could be read past the end.
  ASSERT_EQ(codes.size(), 11U);
  EXPECT_EQ(codes[0].code, "000");
  EXPECT_EQ(codes[0].name, "Greenwich");
  EXPECT_DOUBLE_EQ(codes[0].rho_cos_phi, 0.62411);
  // "005   2.231000.659891+0.748875Meudon": no blank between the numbers.
  EXPECT_EQ(codes[5].code, "005");
  EXPECT_DOUBLE_EQ(codes[5].longitude_deg, 2.231);
  EXPECT_DOUBLE_EQ(codes[5].rho_cos_phi, 0.659891);
  EXPECT_DOUBLE_EQ(codes[5].rho_sin_phi, 0.748875);
  EXPECT_EQ(codes[5].name, "Meudon");
  EXPECT_EQ(codes[10].name, "Caussols");
  for (const ObservatoryCode& code : codes) EXPECT_TRUE(code.on_earth) << code.code;
}

// The program's table is the kept page, every field of every code.
TEST(ObservatoryCodeList, TheBuiltTableIsTheKeptPage) {
  const std::string page = source_file(std::string(kKeptPage));
  const auto codes = read_observatory_code_list(page);
  const auto built = built_observatory_codes();
  // The loop runs to codes.size() over both lists, so unequal sizes must stop the test first.
  ASSERT_EQ(built.size(), codes.size());
  for (std::size_t i = 0; i < codes.size(); ++i) {
    EXPECT_EQ(built[i].code, codes[i].code);
    // Compared exactly, not nearly: the table must hold the very double the reader gets from the
    // page.
    EXPECT_EQ(built[i].longitude_deg, codes[i].longitude_deg);
    EXPECT_EQ(built[i].rho_cos_phi, codes[i].rho_cos_phi);
    EXPECT_EQ(built[i].rho_sin_phi, codes[i].rho_sin_phi);
    EXPECT_EQ(built[i].on_earth, codes[i].on_earth);
    EXPECT_EQ(built[i].name, unescaped_html_text(codes[i].name));
  }
  ASSERT_NE(find_observatory_code("010"), nullptr);
  EXPECT_EQ(find_observatory_code("010")->name, "Caussols");
  // Neither the start of a held code nor a held code with one digit more may match 010.
  EXPECT_EQ(find_observatory_code("01"), nullptr);
  EXPECT_EQ(find_observatory_code("0100"), nullptr);
}

TEST(ObservatoryCodeList, ACodeWithoutNumbersHasNoPlaceOnTheEarth) {
  const std::string page = page_of(
      "250                           Hubble Space Telescope\n"
      "F51 203.744090.936241+0.351543Pan-STARRS 1, Haleakala\r\n"
      "\n"
      "Z99 359.97874 0.59547 -0.80069 A &amp; B &quot;Site&quot;\n");
  const auto codes = read_observatory_code_list(page);
  ASSERT_EQ(codes.size(), 3U);
  EXPECT_FALSE(codes[0].on_earth);
  EXPECT_EQ(codes[0].name, "Hubble Space Telescope");
  EXPECT_TRUE(codes[1].on_earth);
  // This line ends in a carriage return and a line feed, and neither may stay in the name; the
  // blank line after it adds no code.
  EXPECT_EQ(codes[1].name, "Pan-STARRS 1, Haleakala");
  // In "203.744090.936241" no blank parts the numbers: the longitude ends after five decimals and
  // 0.936241 follows.
  EXPECT_DOUBLE_EQ(codes[1].longitude_deg, 203.74409);
  EXPECT_DOUBLE_EQ(codes[2].rho_sin_phi, -0.80069);
  EXPECT_EQ(unescaped_html_text(codes[2].name), "A & B \"Site\"");
}

TEST(ObservatoryCodeList, ADamagedListIsRefusedNamingItsLine) {
  struct Case {
    const char* what;
    std::string page;
    const char* reason;
  };
  const Case cases[] = {
      {"no heading", "<pre>\n000   0.0000 0.62411 +0.77873 Greenwich\n</pre>\n", "no heading"},
      {"a code in lower case", page_of("g37 353.0 0.8 +0.5 Somewhere\n"), "line 2"},
      {"a code of two characters", page_of("00  0.0000 0.62411 +0.77873 Greenwich\n"), "line 2"},
      {"a longitude that is no number", page_of("000   0.00x0 0.62411 +0.77873 Greenwich\n"),
       "no number"},
      {"a constant missing", page_of("000   0.0000         +0.77873 Greenwich\n"), "no number"},
      {"a longitude of 360", page_of("000 360.0000 0.62411 +0.77873 Greenwich\n"), "out of range"},
      {"a constant above one", page_of("000   0.0000 1.62411 +0.77873 Greenwich\n"),
       "out of range"},
      {"a line of prose inside the list",
       page_of("000   0.0000 0.62411 +0.77873 Greenwich\n"
               "Last updated 2024\n"),
       "line 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      read_observatory_code_list(c.page);
      // Reached only when nothing was thrown; it records the failure and lets the remaining cases
      // run.
      ADD_FAILURE() << "read";
    } catch (const Failure& failure) {
      EXPECT_NE(std::string(failure.what()).find(c.reason), std::string::npos) << failure.what();
    }
  }
}

}  // namespace

}  // namespace quillmap
