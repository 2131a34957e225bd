#include "listing/table_row.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>

#include <string>
#include <vector>

#include "listing/fixed_column_row.h"
#include "testing/handed_row_test_support.h"
#include "testing/source_test_support.h"

namespace quillmap {

namespace {

TableRow table_row(int year, int month, int day, int hour, std::optional<double> ra,
                   std::optional<double> dec, std::optional<double> elongation,
                   std::optional<double> magnitude) {
  TableRow r;
  r.year = year;
  r.month = month;
  r.day = day;
  r.hour = hour;
  r.ra_hours = ra;
  r.dec_degrees = dec;
  r.elongation_degrees = elongation;
  r.magnitude = magnitude;
  return r;
}

}  // namespace

TEST(TableRow, WritesTheFixedColumnLine) {
  const auto row = [](std::optional<double> ra, std::optional<double> dec,
                      std::optional<double> elongation, std::optional<double> magnitude) {
    return table_row(2024, 3, 15, 6, ra, dec, elongation, magnitude);
  };
  const struct {
    const char* what;
    TableRow row;
    std::string line;
  } cases[] = {
      {"every field", row(6.0, 22.8333, 102.5, 16.8),
       fixed_line("2024 03 15 06", "6.0000", "+22.8333", "102.5", "16.8")},
      {"rounding", row(23.99994999, -89.99996, 179.96, 9.96),
       fixed_line("2024 03 15 06", "23.9999", "-90.0000", "180.0", "10.0")},
      {"24 h is 0 h", row(23.99996, 0.0, 0.04, -0.04),
       fixed_line("2024 03 15 06", "0.0000", "+0.0000", "0.0", "0.0")},
      {"a zero has no sign", row(-0.0, -0.0, -0.0, -0.04),
       fixed_line("2024 03 15 06", "0.0000", "+0.0000", "0.0", "0.0")},
      {"nor a value that rounds to zero", row(0.0, -0.00001, -0.04, -0.00004),
       fixed_line("2024 03 15 06", "0.0000", "+0.0000", "0.0", "0.0")},
      {"a value below zero that does not round to it keeps its sign",
       row(0.0, -30.0 / 3600.0, std::nullopt, -0.05001),
       fixed_line("2024 03 15 06", "0.0000", "-0.0083", "", "-0.1")},
      {"a whole magnitude where one decimal does not fit", row(1.0, 1.0, 1.0, -12.34),
       fixed_line("2024 03 15 06", "1.0000", "+1.0000", "1.0", "-12")},
      {"a magnitude that does not fit at all", row(1.0, 1.0, 1.0, 12345.0),
       fixed_line("2024 03 15 06", "1.0000", "+1.0000", "1.0", "")},
      {"missing fields", row(std::nullopt, std::nullopt, std::nullopt, std::nullopt),
       fixed_line("2024 03 15 06", "", "", "", "")},
      {"values out of range are missing", row(-0.5, 90.5, 1e9, std::nullopt),
       fixed_line("2024 03 15 06", "", "", "", "")},
  };
  std::string line = "reused";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    write_fixed_column_line(c.row, line);
    EXPECT_EQ(line, c.line);
  }
}

TEST(TableRow, TheLineReadsAsTheListingsFields) {
  TableRow row;
  row.year = 2024;
  row.month = 3;
  row.day = 15;
  row.hour = 6;
  row.ra_hours = 6.0;
  row.dec_degrees = 22.8333;
  row.elongation_degrees = 102.5;
  row.magnitude = 16.8;
  std::string text;
  write_fixed_column_line(row, text);
  const std::optional<EphemerisRow> fields = row_from_fixed_columns(text, RowDates::kRequired);
  ASSERT_TRUE(fields.has_value());
  EXPECT_EQ(fields->year_text, "2024");
  EXPECT_EQ(fields->month_text, "03");
  EXPECT_EQ(fields->day_text, "15");
  EXPECT_EQ(fields->hour_text, "06");
  EXPECT_EQ(fields->ra_text, "  6.0000");
  EXPECT_EQ(fields->dec_text, " +22.8333");
  EXPECT_EQ(fields->column56_text, " 102.5");
  EXPECT_EQ(fields->column70_text, "16.8");
  EXPECT_TRUE(fields->date.has_value());
}

TEST(TableRow, MakesOneLineOfAReasonOfTheWholeMessage) {
  // Words of 9 bytes and a blank: 100 of them fill the 1,000 bytes.
  std::string long_text, kept;
  for (int i = 0; i < 150; ++i)
    long_text += "word" + std::to_string(10000 + i) + (i % 7 ? " " : "\n");
  for (int i = 0; i < 100; ++i) kept += (i ? " word" : "word") + std::to_string(10000 + i);
  const std::string one_word(1500, 'x');
  const struct {
    const char* what;
    std::string text;
    std::string reason;
  } cases[] = {
      {"blanks and line ends folded", "  Cannot interpret date.\r\n\tTry again.  ",
       "Cannot interpret date. Try again."},
      {"control bytes folded",
       std::string("a\0b\x7f"
                   "c",
                   5),
       "a b c"},
      {"nothing but blanks", " \n ", ""},
      {"600 bytes are kept whole", std::string(600, 'y'), std::string(600, 'y')},
      {"cut at the last word within 1,000 bytes, the last line kept after the mark",
       long_text + "\n  Use ID# to make a unique selection.\n",
       kept + " ... Use ID# to make a unique selection."},
      {"one line cut, no hint", std::string(1200, 'z').replace(990, 1, " "),
       std::string(990, 'z') + " ..."},
      {"one word longer than the limit", one_word, std::string(1000, 'x') + " ..."},
      {"never inside a UTF-8 character", std::string(999, 'x') + "\xC3\xA9" + one_word,
       std::string(999, 'x') + " ..."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(one_line_reason(c.text), c.reason);
    EXPECT_LE(one_line_reason(c.text).size(), 2 * 1000 + 10u);
  }
}

// The digits are printf's for every value, also for those at a tie of their last
// decimal as a service prints them (one more decimal ending in 5).
TEST(TableRow, WritesTheDigitsPrintfWrites) {
  std::mt19937_64 random(20240315);
  std::uniform_real_distribution<double> hours(0.0, 24.0), degrees(-90.0, 90.0),
      elongation(0.0, 180.0), magnitude(-30.0, 99.0);
  std::string line;
  for (int i = 0; i < 200000; ++i) {
    TableRow row;
    row.year = 2024;
    row.month = row.day = 1;
    row.hour = 0;
    const auto tie = [&](double value, double scale) {
      return i % 2 ? value : (std::floor(value * scale) + 0.5) / scale;
    };
    row.ra_hours = tie(hours(random), 1e4);
    row.dec_degrees = tie(degrees(random), 1e4);
    row.elongation_degrees = tie(elongation(random), 10.0);
    row.magnitude = tie(magnitude(random), 10.0);
    write_fixed_column_line(row, line);
    char ra[32], dec[32], elong[32], mag[32];
    std::snprintf(ra, sizeof ra, "%8.4f", *row.ra_hours);
    if (std::string_view(ra) == " 24.0000") std::snprintf(ra, sizeof ra, "%8.4f", 0.0);
    std::snprintf(dec, sizeof dec, "%+9.4f", *row.dec_degrees);
    std::snprintf(elong, sizeof elong, "%6.1f", *row.elongation_degrees);
    std::snprintf(mag, sizeof mag, "%4.1f", *row.magnitude);
    if (std::string_view(mag).size() > 4) std::snprintf(mag, sizeof mag, "%4.0f", *row.magnitude);
    // printf keeps the minus of a value that rounds to zero; the line drops it.
    for (char* text : {dec, mag}) {
      const std::string_view digits(text);
      const std::size_t minus = digits.find('-');
      if (minus != std::string_view::npos &&
          digits.find_first_not_of("0.", minus + 1) == std::string_view::npos) {
        text[minus] = text == dec ? '+' : ' ';
      }
    }
    ASSERT_EQ(line.substr(19, 8), ra) << *row.ra_hours;
    ASSERT_EQ(line.substr(28, 9), dec) << *row.dec_degrees;
    ASSERT_EQ(line.substr(55, 6), elong) << *row.elongation_degrees;
    ASSERT_EQ(line.substr(69, 4), mag) << *row.magnitude;
  }
}

// A row is handed on with the texts its fixed-column line holds and the values those
// texts read as: the same bytes and bits as the line written and read back, for the
// rows a table gives (the years kept, a position on the sky), at every kind of value the
// writing treats apart: ties of the last decimal, 24 h, zeros of both signs, the poles,
// values too wide for their columns, missing values, dates that are none.
TEST(TableRow, IsHandedOnAsItsLineWouldReadBack) {
  const auto row = table_row;
  const struct {
    const char* what;
    TableRow row;
  } cases[] = {
      {"the usual row", row(2024, 3, 15, 6, 6.123456, 22.8333, 102.5, 16.8)},
      {"24 h written 0 h", row(2024, 3, 15, 6, 23.99996, -10.0, 1.0, 1.0)},
      {"24 h exactly", row(2024, 3, 15, 6, 24.0, 10.0, 1.0, 1.0)},
      {"zeros of both signs", row(2000, 1, 1, 0, -0.0, -0.0, -0.0, -0.0)},
      {"a declination that rounds to zero from below",
       row(2199, 12, 31, 23, 0.0, -0.00004, std::nullopt, std::nullopt)},
      {"just below zero, kept", row(2100, 2, 28, 12, 1e-9, -0.00005001, 0.0, 0.0)},
      {"the poles", row(2050, 6, 30, 1, 12.0, -90.0, 180.0, -30.0)},
      {"at a tie of the last decimal", row(2050, 6, 30, 1, 12.00005, 45.00005, 10.05, 9.95)},
      {"a tie of 24 h", row(2050, 6, 30, 1, 23.99995, -89.99995, 179.95, -0.05)},
      {"a whole magnitude", row(2024, 1, 1, 0, 1.0, 1.0, 1.0, -12.34)},
      {"a magnitude too wide", row(2024, 1, 1, 0, 1.0, 1.0, 1e7, 12345.0)},
      {"no elongation nor magnitude", row(2024, 1, 1, 0, 1.0, 1.0, std::nullopt, std::nullopt)},
      {"a day that is none", row(2100, 2, 29, 0, 1.0, 1.0, 1.0, 1.0)},
      {"an hour that is none", row(2024, 1, 1, 24, 1.0, 1.0, 1.0, 1.0)},
      {"a month that is none", row(2024, 13, 1, 0, 1.0, 1.0, 1.0, 1.0)},
  };
  HandedRows handed;
  for (const auto& c : cases) {
    for (const RowDates dates : {RowDates::kSkipped, RowDates::kRead, RowDates::kRequired}) {
      SCOPED_TRACE(std::string(c.what) + ", dates " + std::to_string(static_cast<int>(dates)));
      hand_on_both_ways(c.row, dates, handed);
      EXPECT_TRUE(handed_alike(handed));
    }
  }
  // And for every value a table's row may hold, half of them at a tie.
  std::mt19937_64 random(20270104);
  std::uniform_real_distribution<double> hours(0.0, 24.0), degrees(-90.0, 90.0),
      elongation(0.0, 180.0), magnitude(-30.0, 99.0);
  std::uniform_int_distribution<int> years(2000, 2199), months(1, 12), days(1, 31), hour(0, 23);
  for (int i = 0; i < 200000; ++i) {
    const auto tie = [&](double value, double scale) {
      return i % 2 ? value : (std::floor(value * scale) + 0.5) / scale;
    };
    const TableRow r =
        row(years(random), months(random), days(random), hour(random), tie(hours(random), 1e4),
            tie(degrees(random), 1e4), tie(elongation(random), 10.0), tie(magnitude(random), 10.0));
    hand_on_both_ways(r, RowDates::kRead, handed);
    ASSERT_TRUE(handed_alike(handed)) << i;
  }
}

}  // namespace quillmap
