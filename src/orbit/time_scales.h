#ifndef QUILLMAP_ORBIT_TIME_SCALES_H_
#define QUILLMAP_ORBIT_TIME_SCALES_H_

#include <cstdint>

namespace quillmap {

// One instant of UTC on the two time scales the orbit needs, in days since J2000.0
// (2000-01-01 12h) of each: Terrestrial Time and Barycentric Dynamical Time.
struct DynamicalTime {
  double tt;
  double tdb;
};

// The hour `hour` (0-23) of the UTC day year-month-day: UTC to TAI with ERFA's leap
// seconds (eraDtf2d, eraUtctai; a year past ERFA's table keeps its last offset), TAI to
// TT (eraTaitt), TT to TDB at the geocentre (eraDtdb, Fairhead and Bretagnon 1990).
// Throws `Failure` for a date ERFA cannot take.
DynamicalTime dynamical_time_of_utc(int year, int month, int day, int hour);

// The same for a run of hours, cheaply: TT of the day's 0h from ERFA once a day (a leap
// second comes at a day's end, so the day's hours follow it by whole hours), and TDB - TT
// from the seven leading terms of Fairhead and Bretagnon's series (the IERS Conventions'
// short form) at each 0h TT, joined linearly over the day. Within 15 microseconds of
// eraDtdb 1800-2400 (measured; about 7 microseconds 1900-2100): a time error that moves
// any body seen from the Earth by less than a metre, where eraDtdb takes 84,000
// instructions a call.
class DynamicalClock {
 public:
  DynamicalTime of_utc(int year, int month, int day, int hour);

 private:
  double tdb_minus_tt_days(double tt);
  int year_ = 0, month_ = 0, day_ = 0;
  double day_tt_ = 0;  // TT of 0h UTC of that day
  std::int64_t tdb_day_ = INT64_MIN;
  double tdb_at_day_[2] = {0, 0};
};

// TDB - TT (days) at the geocentre at tt (days of TT since J2000.0), by eraDtdb.
double tdb_minus_tt_at_geocentre(double tt);

// The same by the series' seven leading terms (days).
double tdb_minus_tt_by_series(double tt);

}  // namespace quillmap

#endif  // QUILLMAP_ORBIT_TIME_SCALES_H_
