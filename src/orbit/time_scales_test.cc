#include "orbit/time_scales.h"

#include <gtest/gtest.h>

#include <cmath>

#include "base/failure_and_stop.h"

namespace quillmap {

namespace {

constexpr double kSecond = 1.0 / 86400;

TEST(TimeScales, TerrestrialTimeRunsAheadOfUtcByTheLeapSeconds) {
  struct Case {
    int year, month, day, hour;
    double tt_minus_utc_seconds;
  };
  const Case cases[] = {
      {2000, 1, 1, 0, 64.184},     // 32 leap seconds + 32.184
      {2016, 12, 31, 23, 68.184},  // the hour before the leap second of 2016
      {2017, 1, 1, 0, 69.184},     // after it
      {2020, 6, 17, 0, 69.184},   {2150, 1, 1, 0, 69.184},  // past ERFA's table: its last offset
  };
  for (const Case& c : cases) {
    const DynamicalTime t = dynamical_time_of_utc(c.year, c.month, c.day, c.hour);
    // The UTC instant as days since J2000.0 without leap seconds.
    const int a = (14 - c.month) / 12, y = c.year + 4800 - a, m = c.month + 12 * a - 3;
    const long jdn = c.day + (153 * m + 2) / 5 + 365L * y + y / 4 - y / 100 + y / 400 - 32045;
    const double utc = static_cast<double>(jdn) - 2451545.0 - 0.5 + c.hour / 24.0;
    EXPECT_NEAR((t.tt - utc) / kSecond, c.tt_minus_utc_seconds, 1e-5) << c.year;
    EXPECT_LT(std::abs(t.tdb - t.tt) / kSecond, 0.0017) << c.year;
  }
}

// The clock's TT is ERFA's within 10 microseconds (its rounding in 2399), on a day of a
// leap second too; its TDB within 15 microseconds of eraDtdb's, 1975-2399.
TEST(TimeScales, TheClockKeepsTtAndTdbWithinMicroseconds) {
  struct Case {
    int year, month;
  };
  const Case cases[] = {{1975, 7}, {2016, 12}, {2024, 3}, {2150, 8}, {2399, 12}};
  for (const Case& c : cases) {
    DynamicalClock clock;
    double worst = 0;
    for (int day = 1; day <= 31; ++day) {
      for (int hour = 0; hour < 24; ++hour) {
        const DynamicalTime direct = dynamical_time_of_utc(c.year, c.month, day, hour);
        const DynamicalTime clocked = clock.of_utc(c.year, c.month, day, hour);
        ASSERT_NEAR(clocked.tt, direct.tt, 1e-5 * kSecond) << c.year << " " << day << " " << hour;
        worst = std::max(worst, std::abs(clocked.tdb - direct.tdb) / kSecond);
      }
    }
    EXPECT_LT(worst, 15e-6) << c.year;
    EXPECT_GT(worst, 0) << c.year;  // the series, not eraDtdb
  }
}

TEST(TimeScales, TheSeriesFollowsErfaWithinItsStatedError) {
  double worst = 0;
  for (double tt = -73048; tt < 146096; tt += 17.3) {
    worst = std::max(worst, std::abs(tdb_minus_tt_by_series(tt) - tdb_minus_tt_at_geocentre(tt)));
  }
  EXPECT_LT(worst / kSecond, 15e-6);
}

TEST(TimeScales, RefusesADateErfaCannotTake) {
  EXPECT_THROW(dynamical_time_of_utc(2020, 13, 1, 0), Failure);
  EXPECT_THROW(dynamical_time_of_utc(-5000, 1, 1, 0), Failure);
}

}  // namespace

}  // namespace quillmap
