#include "astronomy/calendar.h"

#include <gtest/gtest.h>

namespace quillmap {

TEST(CalendarHour, TakesEveryHourOfEveryDayOfTheGregorianCalendar) {
  const struct {
    int year, month, day, hour;
  } dates[] = {
      {2000, 2, 29, 0}, {2024, 2, 29, 23}, {2100, 2, 28, 12}, {2199, 12, 31, 23},
      {2024, 4, 30, 6}, {2024, 1, 31, 0},  {2000, 1, 1, 0},   {2023, 12, 31, 23},
  };
  for (const auto& d : dates) {
    const std::optional<CalendarHour> hour = calendar_hour(d.year, d.month, d.day, d.hour);
    ASSERT_TRUE(hour) << d.year << "-" << d.month << "-" << d.day << " " << d.hour;
    EXPECT_EQ(hour->year, d.year);
    EXPECT_EQ(hour->month, d.month);
    EXPECT_EQ(hour->day, d.day);
    EXPECT_EQ(hour->hour, d.hour);
  }
}

TEST(CalendarHour, RefusesWhatNamesNoHour) {
  const struct {
    int year, month, day, hour;
    const char* what;
  } cases[] = {
      {2024, 13, 15, 6, "month 13"},
      {2024, 0, 15, 6, "month 0"},
      {2024, 4, 31, 6, "April 31"},
      {2024, 2, 30, 6, "February 30"},
      {2100, 2, 29, 6, "February 29 of a common century year"},
      {2023, 2, 29, 6, "February 29 of a common year"},
      {2024, 3, 0, 6, "day 0"},
      {2024, 3, 32, 6, "day 32"},
      {2024, 3, 15, 24, "hour 24"},
      {2024, 3, 15, -1, "hour -1"},
      {2024, -1, 15, 6, "a negative month"},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(calendar_hour(c.year, c.month, c.day, c.hour)) << c.what;
  }
}

TEST(CalendarHour, TheEpochIsJulianFromJ2000) {
  // 2000-01-01 12h TT is J2000.0 exactly; a Julian year is 365.25 days.
  EXPECT_EQ(calendar_hour(2000, 1, 1, 12)->julian_epoch, 2000.0);
  EXPECT_NEAR(calendar_hour(2001, 1, 1, 18)->julian_epoch, 2000.0 + 366.25 / 365.25, 1e-12);
  EXPECT_NEAR(calendar_hour(2050, 7, 2, 15)->julian_epoch, 2050.5, 1e-9);
  EXPECT_LT(calendar_hour(2024, 3, 15, 6)->julian_epoch,
            calendar_hour(2024, 3, 15, 7)->julian_epoch);
}

TEST(CalendarHour, HoursAreNumberedFromTheZeroOfTheModifiedJulianDate) {
  EXPECT_EQ(hour_number(*calendar_hour(1858, 11, 17, 0)), 0);
  EXPECT_EQ(hour_number(*calendar_hour(1858, 11, 16, 23)), -1);
  // 2000-01-01 is MJD 51544; 1970-01-01 is MJD 40587.
  EXPECT_EQ(hour_number(*calendar_hour(2000, 1, 1, 12)), 51544L * 24 + 12);
  EXPECT_EQ(hour_number(*calendar_hour(1970, 1, 1, 0)), 40587L * 24);
  // Across a leap day, a century year that is common and one that is not, and back.
  const struct {
    int year, month, day, hour;
    long later;
    int to_year, to_month, to_day, to_hour;
  } steps[] = {
      {2024, 2, 28, 23, 1, 2024, 2, 29, 0},     {2024, 2, 28, 12, 24, 2024, 2, 29, 12},
      {2100, 2, 28, 12, 24, 2100, 3, 1, 12},    {2000, 2, 28, 0, 48, 2000, 3, 1, 0},
      {2023, 12, 31, 23, 1, 2024, 1, 1, 0},     {2024, 3, 1, 0, -1, 2024, 2, 29, 23},
      {1858, 11, 17, 0, -25, 1858, 11, 15, 23},
  };
  for (const auto& s : steps) {
    const std::optional<CalendarHour> to =
        hour_numbered(hour_number(*calendar_hour(s.year, s.month, s.day, s.hour)) + s.later);
    ASSERT_TRUE(to.has_value());
    EXPECT_EQ(*to, *calendar_hour(s.to_year, s.to_month, s.to_day, s.to_hour))
        << s.year << "-" << s.month << "-" << s.day << " " << s.hour << " + " << s.later;
  }
  for (long number = 30000L * 24; number < 120000L * 24; number += 24 * 97 + 5) {
    const std::optional<CalendarHour> hour = hour_numbered(number);
    ASSERT_TRUE(hour.has_value()) << number;
    EXPECT_EQ(hour_number(*hour), number);
  }
  EXPECT_FALSE(hour_numbered(-(2400001L + 68570) * 24).has_value());  // before -4900 March 1
}

TEST(CalendarDay, KeepsTheCenturyRuleOfLeapYears) {
  const struct {
    int year, month, day;
    bool is_day;
  } cases[] = {
      {2000, 2, 29, true},
      {2024, 2, 29, true},
      {2100, 2, 29, false},
      {1900, 2, 29, false},
      {2023, 2, 29, false},
      {2024, 4, 30, true},
      {2024, 4, 31, false},
      {2024, 12, 31, true},
      {2024, 1, 0, false},
      {2024, 13, 1, false},
      {2024, 0, 1, false},
      // The first year ERFA's calendar takes, and the one before it.
      {-4799, 1, 15, true},
      {-4800, 1, 15, false},
      {-4800, 12, 31, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(is_calendar_day(c.year, c.month, c.day), c.is_day)
        << c.year << "-" << c.month << "-" << c.day;
  }
}

TEST(CalendarDay, AnswersAsErfaForEveryDayItIsAskedOf) {
  for (const int year : {-4800, -4799, 0, 1582, 1900, 2000, 2023, 2024, 2100, 9999}) {
    for (int month = -1; month <= 13; ++month) {
      for (int day = -1; day <= 32; ++day) {
        EXPECT_EQ(is_calendar_day(year, month, day), is_calendar_day_by_erfa(year, month, day))
            << year << "-" << month << "-" << day;
      }
    }
  }
}

}  // namespace quillmap
