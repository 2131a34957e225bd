#include "astronomy/calendar.h"

#include <erfa.h>
#include <erfam.h>

#include <cmath>

namespace quillmap {

std::optional<CalendarHour> calendar_hour(int year, int month, int day, int hour) {
  if (hour < 0 || hour > 23) return std::nullopt;
  double jd_zero_point, jd;
  // eraCal2jd gives a non-zero status for a year before -4799, a month outside 1-12 or a
  // day outside its month, by the Gregorian rule for leap years.
  if (eraCal2jd(year, month, day, &jd_zero_point, &jd) != 0) return std::nullopt;
  return CalendarHour{year, month, day, hour, eraEpj(jd_zero_point, jd + hour / 24.0)};
}

bool is_calendar_day_by_erfa(int year, int month, int day) {
  double jd_zero_point, jd;
  return eraCal2jd(year, month, day, &jd_zero_point, &jd) == 0;
}

long hour_number(const CalendarHour& hour) {
  double jd_zero_point, modified_julian_date;
  eraCal2jd(hour.year, hour.month, hour.day, &jd_zero_point, &modified_julian_date);
  return std::lround(modified_julian_date) * 24 + hour.hour;
}

std::optional<CalendarHour> hour_numbered(long number) {
  const long day = number >= 0 ? number / 24 : -((-number + 23) / 24);
  int year, month, day_of_month;
  double fraction;
  // eraJd2cal gives a non-zero status for a date before -4713 or past its range.
  if (eraJd2cal(ERFA_DJM0, static_cast<double>(day), &year, &month, &day_of_month, &fraction) !=
      0) {
    return std::nullopt;
  }
  return calendar_hour(year, month, day_of_month, static_cast<int>(number - day * 24));
}

}  // namespace quillmap
