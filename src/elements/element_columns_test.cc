/*
 * Checks field reading, failure reasons and layout tests on a small layout of two four-column
 * fields with one blank column between them.
 */
#include "elements/element_columns.h"

#include <gtest/gtest.h>

#include <string>

#include "base/failure_and_stop.h"

namespace quillmap {
namespace {

constexpr ElementColumn kFirst{1, 4, "first"};
constexpr ElementColumn kSecond{6, 9, "second"};
constexpr ElementColumn kLaidOut[] = {kFirst, kSecond};

TEST(ElementColumns, ReadsANumberOrNamesTheFieldItCannotRead) {
  EXPECT_EQ(number_in(" 1.5 -2.0", kFirst), 1.5);
  EXPECT_EQ(number_in(" 1.5 -2.0", kSecond), -2.0);
  for (const auto& [line, reason] : {
           // The first line ends its second field in a letter l, not a 1; the other stops before
           // column 6, so the reason quotes empty text.
           std::pair{std::string("1.5  0.3l"),
                     std::string("second (columns 6-9) is no number: '0.3l'")},
           std::pair{std::string("1.5"), std::string("second (columns 6-9) is no number: ''")},
       }) {
    try {
      number_in(line, kSecond);
      // Reached only when number_in does not throw, which would otherwise pass unnoticed.
      ADD_FAILURE() << line;
    } catch (const LineFailure& failure) {
      EXPECT_EQ(std::string(failure.what()), reason);
    }
  }
}

TEST(ElementColumns, TellsALayoutByItsBlankGapsAndItsDigits) {
  EXPECT_TRUE(blank_between("1234 5678", kLaidOut));
  EXPECT_TRUE(blank_between("1234", kLaidOut));  // a line ending before a gap
  // Column 5, the gap, holds a '5' here.
  EXPECT_FALSE(blank_between("123456789", kLaidOut));
  EXPECT_TRUE(holds_digit("abcd x7yz", kSecond));
  // The digits lie in the first field and must not count for the second.
  EXPECT_FALSE(holds_digit("1234 xyz", kSecond));
  EXPECT_FALSE(holds_digit("1234", kSecond));
}

}  // namespace
}  // namespace quillmap
