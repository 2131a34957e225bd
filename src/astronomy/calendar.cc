#include "astronomy/calendar.h"

#include <erfa.h>

std::optional<CalendarHour> calendar_hour(int year, int month, int day, int hour) {
  if (hour < 0 || hour > 23) return std::nullopt;
  double jd_zero_point, jd;
  // eraCal2jd gives a non-zero status for a year before -4799, a month outside 1-12 or a
  // day outside its month, by the Gregorian rule for leap years.
  if (eraCal2jd(year, month, day, &jd_zero_point, &jd) != 0) return std::nullopt;
  return CalendarHour{year, month, day, hour, eraEpj(jd_zero_point, jd + hour / 24.0)};
}
