#ifndef QUILLMAP_ELEMENTS_EPHEMERIS_WINDOW_H_
#define QUILLMAP_ELEMENTS_EPHEMERIS_WINDOW_H_

#include <optional>
#include <string_view>

#include "astronomy/calendar.h"

namespace quillmap {

// The rows of an ephemeris to compute (from orbital elements): one every `step_hours`
// from `from` up to and including `to`, in UTC, at whole hours.
struct EphemerisWindow {
  CalendarHour from;
  CalendarHour to;
  int step_hours = 24;
};

// The hour a command line writes "YYYY-MM-DD" (its 0 h) or "YYYY-MM-DDTHH", or nothing
// for any other text or a date the calendar does not have.
std::optional<CalendarHour> parse_window_date(std::string_view text);

// The hours "Nd" (N days) or "Nh" (N hours) name, N a whole number from 1, or nothing.
std::optional<int> parse_window_step(std::string_view text);

}  // namespace quillmap

#endif  // QUILLMAP_ELEMENTS_EPHEMERIS_WINDOW_H_
