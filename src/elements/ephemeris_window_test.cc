/*
 * Checks the parsers of window dates and steps, with accepted texts compared by value and refused
 * ones expected to give nothing. The refused texts cover shape, calendar and overflow.
 */
#include "elements/ephemeris_window.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace quillmap {

namespace {

TEST(EphemerisWindow, ReadsADayOrAnHourOfTheCalendar) {
  struct Case {
    std::string_view text;
    int year, month, day, hour;
  };
  const Case cases[] = {
      {"2024-03-15", 2024, 3, 15, 0},
      {"2024-03-15T07", 2024, 3, 15, 7},
      {"2000-02-29", 2000, 2, 29, 0},
  };
  // Some have the wrong length, as "2024-3-15"; others have the right shape but no such day or
  // hour, as 2100-02-29 and T24. "+024-03-15" has the right length and fails on its first
  // character.
  const std::string_view refused[] = {
      "2100-02-29",    "2024-02-30", "2024-13-01", "2024-03-15T24",   "2024-3-15", "2024-03-15T7",
      "2024-03-15 07", "+024-03-15", "",           "2024-03-15T07:00"};
  for (std::string_view text : refused) EXPECT_EQ(parse_window_date(text), std::nullopt) << text;
  for (const Case& c : cases) {
    const std::optional<CalendarHour> hour = parse_window_date(c.text);
    ASSERT_TRUE(hour.has_value()) << c.text;
    EXPECT_EQ(hour->year, c.year) << c.text;
    EXPECT_EQ(hour->month, c.month) << c.text;
    EXPECT_EQ(hour->day, c.day) << c.text;
    EXPECT_EQ(hour->hour, c.hour) << c.text;
  }
}

TEST(EphemerisWindow, ReadsAStepInDaysOrHours) {
  EXPECT_EQ(parse_window_step("1d"), 24);
  EXPECT_EQ(parse_window_step("6h"), 6);
  EXPECT_EQ(parse_window_step("10d"), 240);
  for (std::string_view bad :
       {"0d", "0h", "d", "1", "1w", "-1d", "1.5d", " 1d", "99999999999h", "89478486d"}) {
    // The last two overflow at different steps: 99999999999 does not fit an int when read, while
    // 89478486 does but its hours do not.
    EXPECT_EQ(parse_window_step(bad), std::nullopt) << bad;
  }
}

}  // namespace

}  // namespace quillmap
