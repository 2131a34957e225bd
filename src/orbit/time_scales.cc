#include "orbit/time_scales.h"

#include <erfa.h>

#include <cmath>

#include "base/failure_and_stop.h"
#include "orbit/solar_system_constants.h"

namespace quillmap {

namespace {

// TT (days since J2000.0) of the hour of the UTC day.
double tt_of_utc(int year, int month, int day, int hour) {
  double utc1 = 0, utc2 = 0, tai1 = 0, tai2 = 0, tt1 = 0, tt2 = 0;
  // Status 1 is ERFA's "dubious year" (no leap seconds known that far on): accepted.
  if (eraDtf2d("UTC", year, month, day, hour, 0, 0.0, &utc1, &utc2) < 0 ||
      eraUtctai(utc1, utc2, &tai1, &tai2) < 0 || eraTaitt(tai1, tai2, &tt1, &tt2) < 0) {
    throw Failure("the date is outside ERFA's calendar of UTC");
  }
  return (tt1 - kJ2000) + tt2;
}

}  // namespace

double tdb_minus_tt_at_geocentre(double tt) {
  // At the geocentre (no longitude, no distance from the axis) the UT argument only
  // enters through the observer's terms, which are then zero.
  const double fraction = tt + 0.5 - std::floor(tt + 0.5);
  return eraDtdb(kJ2000, tt, fraction, 0, 0, 0) / 86400.0;
}

DynamicalTime dynamical_time_of_utc(int year, int month, int day, int hour) {
  const double tt = tt_of_utc(year, month, day, hour);
  return {tt, tt + tdb_minus_tt_at_geocentre(tt)};
}

double tdb_minus_tt_by_series(double tt) {
  const double t = tt / 36525;  // Julian centuries of TT
  const double seconds =
      0.001657 * std::sin(628.3076 * t + 6.2401) + 0.000022 * std::sin(575.3385 * t + 4.2970) +
      0.000014 * std::sin(1256.6152 * t + 6.1969) + 0.000005 * std::sin(606.9777 * t + 4.0212) +
      0.000005 * std::sin(52.9691 * t + 0.4444) + 0.000002 * std::sin(21.3299 * t + 5.5431) +
      0.000010 * t * std::sin(628.3076 * t + 4.2490);
  return seconds / 86400.0;
}

double DynamicalClock::tdb_minus_tt_days(double tt) {
  // Days counted from 0h TT (J2000.0 is 12h).
  const double grid = tt + 0.5;
  const double floor = std::floor(grid);
  const auto index = static_cast<std::int64_t>(floor);
  if (index != tdb_day_) {
    tdb_at_day_[0] = index == tdb_day_ + 1
                         ? tdb_at_day_[1]
                         : tdb_minus_tt_by_series(static_cast<double>(index) - 0.5);
    tdb_at_day_[1] = tdb_minus_tt_by_series(static_cast<double>(index) + 0.5);
    tdb_day_ = index;
  }
  const double s = grid - floor;
  return tdb_at_day_[0] + s * (tdb_at_day_[1] - tdb_at_day_[0]);
}

DynamicalTime DynamicalClock::of_utc(int year, int month, int day, int hour) {
  if (year != year_ || month != month_ || day != day_) {
    day_tt_ = tt_of_utc(year, month, day, 0);
    year_ = year, month_ = month, day_ = day;
  }
  const double tt = day_tt_ + hour / 24.0;
  return {tt, tt + tdb_minus_tt_days(tt)};
}

}  // namespace quillmap
