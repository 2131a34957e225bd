#ifndef QUILLMAP_CHART_CHART_DATE_H_
#define QUILLMAP_CHART_CHART_DATE_H_

#include <optional>
#include <string>

#include "chart/track_point.h"

// The number of the day of `date` from 1970-01-01 (day 0) in the Gregorian calendar, or
// nothing when the date names no day (month 1-12, day 1 to the month's last); the hour
// is not read.
std::optional<long> day_number(const TrackDate& date);

// The date of day `days` (as day_number counts), at hour 0.
TrackDate date_of_day(long days);

// "yyyy-mm-dd", or "mm-dd" without the year; a field that is not a number (-1) or out
// of range for its width is written as question marks.
std::string date_text(const TrackDate& date, bool with_year);

#endif  // QUILLMAP_CHART_CHART_DATE_H_
