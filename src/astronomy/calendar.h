#ifndef QUILLMAP_ASTRONOMY_CALENDAR_H_
#define QUILLMAP_ASTRONOMY_CALENDAR_H_

#include <optional>

namespace quillmap {

// An hour of a day of the Gregorian calendar, as a listing dates its lines, and the
// Julian epoch at its start, the hour taken as Terrestrial Time (UT differs by about a
// minute, which moves no precessed position by a thousandth of an arcsecond).
struct CalendarHour {
  int year;
  int month;  // 1-12
  int day;    // 1 to the last day of the month
  int hour;   // 0-23
  double julian_epoch;

  bool operator==(const CalendarHour&) const = default;
};

// The hour `hour` of the day `year`-`month`-`day`, or nothing when these name no hour:
// a month outside 1-12 or a day that the month does not have in that year (ERFA's
// calendar, eraCal2jd), or an hour outside 0-23.
std::optional<CalendarHour> calendar_hour(int year, int month, int day, int hour);

// True when `day` is a day of `month` (1-12) of `year` by ERFA's calendar (eraCal2jd): the
// Gregorian rule for leap years, so 2000-02-29 is one and 2100-02-29 none.
// is_calendar_day, inline for the rows of the service tables, asks ERFA only of the days
// after the 28th, which every month of every year it takes (from -4799) has.
bool is_calendar_day_by_erfa(int year, int month, int day);
inline bool is_calendar_day(int year, int month, int day) {
  if (year >= -4799 && month >= 1 && month <= 12 && day >= 1 && day <= 28) return true;
  return is_calendar_day_by_erfa(year, month, day);
}

// Hours counted on: the number of `hour` from 0h of 1858-11-17, the day the Modified
// Julian Date counts from (ERFA's calendar, eraCal2jd), and the hour of a number, so
// that hour_numbered(hour_number(h) + n) is the hour n hours after h; nothing for a
// number before the first day eraJd2cal takes (-4900 March 1, Julian Date -68569.5).
long hour_number(const CalendarHour& hour);
std::optional<CalendarHour> hour_numbered(long number);

}  // namespace quillmap

#endif  // QUILLMAP_ASTRONOMY_CALENDAR_H_
