#include "elements/elements_values.h"

#include <gtest/gtest.h>

#include <optional>

namespace quillmap {

TEST(ElementsValues, ReadsNumbersAsTheElementFilesWriteThem) {
  const struct Case {
    const char* text;
    std::optional<double> value;
  } cases[] = {
      {"  0.916241", 0.916241},
      {"7.837505574674922E-02", 7.837505574674922E-02},
      {".07553461024389638", .07553461024389638},
      {"-2.0 ", -2.0},
      {"+4.0", 4.0},
      {"2458200.5", 2458200.5},
      {"11.", 11.0},
      {"1e3", 1000.0},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"n.a.", std::nullopt},
      {"inf", std::nullopt},
      {"nan", std::nullopt},
      {"0x1p3", std::nullopt},
      {"1.0.0", std::nullopt},
      {"1e999", std::nullopt},
      {"1 2", std::nullopt},
      {"1\t", std::nullopt},
      {"--1", std::nullopt},
      {"+-1", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(parse_real(c.text), c.value) << "'" << c.text << "'";
}

TEST(ElementsValues, GivesJulianDatesOfCalendarDays) {
  EXPECT_EQ(julian_date(2000, 1, 1.5), 2451545.0);
  EXPECT_EQ(julian_date(2020, 5, 31), 2459000.5);
  EXPECT_NEAR(*julian_date(1997, 3, 29.6333), 2450537.1333, 1e-9);
  EXPECT_EQ(julian_date(2024, 2, 29.99), 2460370.49);
  for (const auto& [year, month, day] : {std::tuple{2023, 2, 29.0},
                                         {2024, 13, 1.0},
                                         {2024, 1, 0.5},
                                         {2024, 1, 32.0},
                                         {2024, 4, 31.0}}) {
    EXPECT_FALSE(julian_date(year, month, day)) << year << "-" << month << "-" << day;
  }
}

TEST(ElementsValues, CutsColumnsAsFarAsTheLineReaches) {
  EXPECT_EQ(columns("abcdef", 2, 4), "bcd");
  EXPECT_EQ(columns("abcdef", 5, 9), "ef");
  EXPECT_EQ(columns("abc", 4, 9), "");
  EXPECT_TRUE(blank_columns("ab   f", 3, 5));
  EXPECT_TRUE(blank_columns("ab", 3, 5));
  EXPECT_FALSE(blank_columns("ab  e", 3, 5));
}

}  // namespace quillmap
