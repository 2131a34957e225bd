#include "text/decimal_digits.h"

#include <gtest/gtest.h>

TEST(DecimalDigits, ReadsARunOfDigitsAndNothingElse) {
  const struct {
    std::string_view text;
    int value;
  } cases[] = {
      {"0", 0},
      {"7", 7},
      {"2024", 2024},
      {"0099", 99},
      {"999999999", 999999999},
      {"", -1},
      {"1234567890", -1},
      {" 7", -1},
      {"7 ", -1},
      {"+7", -1},
      {"-7", -1},
      {"1.5", -1},
      {"1e3", -1},
      {"/", -1},
      {":", -1},
      {"20:4", -1},
      {"2/24", -1},
      {"\xb0", -1},
      {std::string_view("1\0", 2), -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(decimal_digits_value(c.text), c.value) << '"' << c.text << '"';
  }
}

TEST(DecimalDigits, AFixedRunTakesExactlyItsLength) {
  EXPECT_EQ(fixed_digits_value<4>("2024"), 2024);
  EXPECT_EQ(fixed_digits_value<4>("0000"), 0);
  EXPECT_EQ(fixed_digits_value<4>("9999"), 9999);
  EXPECT_EQ(fixed_digits_value<2>("07"), 7);
  EXPECT_EQ(fixed_digits_value<1>("9"), 9);
  EXPECT_EQ(fixed_digits_value<9>("123456789"), 123456789);
  for (const std::string_view wrong :
       {"202", "20245", "", "202/", "/024", "20:4", "2 24", "-202"}) {
    EXPECT_EQ(fixed_digits_value<4>(wrong), -1) << '"' << wrong << '"';
  }
  // A byte far above '9' must not wrap around into a digit.
  EXPECT_EQ(fixed_digits_value<2>("\xff"
                                  "1"),
            -1);
  EXPECT_EQ(fixed_digits_value<2>(" 7"), -1);
}
