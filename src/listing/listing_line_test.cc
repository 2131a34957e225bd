#include "listing/listing_line.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "base/failure_and_stop.h"

namespace {

// A full line whose unused columns hold '.', so that a field cut one column early or
// late shows a dot: 2024 03 15 06, RA "  6.0000" at 20-27, dec " +22.8333" at 29-37,
// " 102.5" at 56-61 and "16.8" at 70-73, then columns up to 80.
std::string dotted_line() {
  std::string line(80, '.');
  line.replace(0, 4, "2024");
  line.replace(5, 2, "03");
  line.replace(8, 2, "15");
  line.replace(11, 2, "06");
  line.replace(19, 8, "  6.0000");
  line.replace(28, 9, " +22.8333");
  line.replace(55, 6, " 102.5");
  line.replace(69, 4, "16.8");
  return line;
}

struct Fields {
  std::string year, month, day, hour, ra, dec, column56, column70;
  bool operator==(const Fields&) const = default;
};

void PrintTo(const Fields& f, std::ostream* out) {
  *out << '[' << f.year << '|' << f.month << '|' << f.day << '|' << f.hour << '|' << f.ra << '|'
       << f.dec << '|' << f.column56 << '|' << f.column70 << ']';
}

Fields fields_of(const ListingLine& line) {
  return {std::string(line.year_text()),     std::string(line.month_text()),
          std::string(line.day_text()),      std::string(line.hour_text()),
          std::string(line.ra_text()),       std::string(line.dec_text()),
          std::string(line.column56_text()), std::string(line.column70_text())};
}

}  // namespace

TEST(ListingLine, NamesEachColumnRangeAndCutsItShortWhereTheLineEnds) {
  struct Case {
    std::size_t length;
    Fields expected;
  } cases[] = {
      {80, {"2024", "03", "15", "06", "  6.0000", " +22.8333", " 102.5", "16.8"}},
      // Ending inside the declination, then inside each copied field.
      {32, {"2024", "03", "15", "06", "  6.0000", " +22", "", ""}},
      {58, {"2024", "03", "15", "06", "  6.0000", " +22.8333", " 10", ""}},
      {71, {"2024", "03", "15", "06", "  6.0000", " +22.8333", " 102.5", "16"}},
      // Ending inside the day, right after the year, and at once.
      {9, {"2024", "03", "1", "", "", "", "", ""}},
      {4, {"2024", "", "", "", "", "", "", ""}},
      {0, {"", "", "", "", "", "", "", ""}},
  };
  for (const Case& c : cases) {
    const std::string bytes = dotted_line().substr(0, c.length);
    const ListingLine line(bytes);
    EXPECT_EQ(line.bytes(), bytes);
    EXPECT_EQ(fields_of(line), c.expected) << "line of " << c.length << " bytes";
  }
}

TEST(IsDataLine, KeepsYears2000To2199) {
  struct Case {
    std::string_view line;
    bool is_data;
  } cases[] = {
      {"2000 01 01 00", true},
      {"2199 12 31 23", true},
      {"2024 03 15 06  6.0000", true},
      {"1999 12 31 00", false},
      {"2200 01 01 00", false},
      {"", false},
      {"Date  RA  Dec", false},
      {" 2024 03 15", false},
      {"2024", true},
      // Only columns 1-4 count: "2.1E3" reads as 2.1, "2e3x" as 2000.
      {"2.1E3", false},
      {"2e3x", true},
      {".2D4", true},
      {"1999.9", false},
      {"\t2024", false},
      {"2024.9", true},
      // Four digits, the edges of the range and the bytes next to '0' and '9'.
      {"1999", false},
      {"2200", false},
      {"0000", false},
      {"9999", false},
      {"2/24", false},
      {"20:4", false},
      {"202/", false},
      {"+202", false},
      {"-2024", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(is_data_line(ListingLine(c.line)), c.is_data) << '"' << c.line << '"';
  }
}

TEST(IsDataLine, FailsForAYearTooLargeForASingle) {
  EXPECT_THROW(is_data_line(ListingLine("9E99 01 01")), Failure);
}
