/*
 * Computes the rows of a window of hours from one object's orbital elements. The
 * make_elements_table functions demand a window and turn the ComputedRows into a function that
 * gives places; the ElementsTable constructor then counts the rows and refuses too many, or none
 * in the kept years, before the elements are read. The first next_row() gets the elements from
 * whichever source the table holds and makes the place function from them. Each call then gives
 * one row and moves the day and hour on by a step, so places are asked for in increasing order of
 * time.
 */
#include "elements/elements_table.h"

#include <erfa.h>

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <utility>

#include "base/failure_and_stop.h"
#include "elements/elements_file.h"
#include "elements/sbdb_elements.h"
#include "listing/kept_years.h"

namespace quillmap {

namespace {

// The modified Julian day of a date of the calendar (the window's dates are checked).
long modified_julian_day(const CalendarHour& hour) {
  double zero_point, mjd;
  // ERFA splits the date into 2400000.5 and the modified Julian day, which is whole at 0h, so the
  // cast loses nothing: 2000-01-01 gives 51544.
  eraCal2jd(hour.year, hour.month, hour.day, &zero_point, &mjd);
  return static_cast<long>(mjd);
}

// Hours from `from` to `to`, negative when `to` comes first.
long long hours_between(const CalendarHour& from, const CalendarHour& to) {
  // The hours may differ backwards across a day: from 18h to 6h the next day is 24 + (6 - 18) =
  // 12.
  return (modified_julian_day(to) - modified_julian_day(from)) * 24LL + (to.hour - from.hour);
}

// How many of the window's `rows` steps come before `hour`.
std::uint64_t steps_before(const EphemerisWindow& window, std::uint64_t rows,
                           const CalendarHour& hour) {
  const long long hours = hours_between(window.from, hour);
  if (hours <= 0) return 0;
  // Rounds up, since the step at the start counts too: with steps of 5 hours and `hour` 12 hours
  // on, (12 + 4) / 5 = 3, the steps at 0, 5 and 10. A step right at `hour` does not count: 10
  // hours on gives 2. The step must be at least 1.
  const auto steps =
      static_cast<std::uint64_t>((hours + window.step_hours - 1) / window.step_hours);
  return std::min(steps, rows);
}

// The window as a usage failure tells it: "1990-01-01 to 1995-12-31".
std::string dates_of(const EphemerisWindow& window) {
  char text[48];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d to %04d-%02d-%02d", window.from.year,
                window.from.month, window.from.day, window.to.year, window.to.month, window.to.day);
  return text;
}

// Whether `designation` is a comet's as printed: "C/1995 O1 (Hale-Bopp)", "1P/Halley",
// "D/1993 F2-A", "1I/'Oumuamua" (an orbit type, after a number for a periodic one, then
// a slash).
bool is_comet_designation(std::string_view designation) {
  const std::size_t slash = designation.find('/');
  // A slash in first place has no letter before it, and slash - 1 below would wrap.
  if (slash == std::string_view::npos || slash == 0) return false;
  // What stands before the type letter: "1" for "1P/Halley" and nothing for "C/1995 O1", which
  // passes the test for digits as well.
  const std::string_view number = designation.substr(0, slash - 1);
  return std::string_view("PCDXI").find(designation[slash - 1]) != std::string_view::npos &&
         number.find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace

PlaceAtHour place_of_orbit(const OrbitalElements& elements) {
  return place_of_orbit_seen_from(elements, ObserverSite{});
}

PlaceAtHour place_of_orbit_seen_from(const OrbitalElements& elements, const ObserverSite& site) {
  // Held by shared_ptr because std::function copies what it holds: copies of the returned function
  // then share one ephemeris.
  auto ephemeris = std::make_shared<ElementsEphemeris>(elements, site);
  return [ephemeris](const CalendarHour& utc) { return ephemeris->place_at(utc); };
}

PlaceOfElements place_of_computed_rows(const ComputedRows& computed) {
  // Site and sink are captured by value, as `computed` may be a temporary that is gone when the
  // function is called.
  return [site = computed.site.value_or(ObserverSite{}),
          sink = computed.told_of_place](const OrbitalElements& elements) -> PlaceAtHour {
    PlaceAtHour place = place_of_orbit_seen_from(elements, site);
    if (!sink) return place;
    return [place = std::move(place), sink](const CalendarHour& utc) {
      const ObservedPlace observed = place(utc);
      // Told only once the place is computed, so an hour whose computation throws never reaches
      // the sink.
      sink(utc, observed);
      return observed;
    };
  };
}

std::optional<std::string> computation_note_of(const OrbitalElements& elements) {
  if (elements.nongravitational) return std::nullopt;
  // Either sign is enough to take the body for a comet: a comet's magnitude law, or a designation
  // printed as a comet's.
  if (elements.magnitude_law != OrbitalElements::MagnitudeLaw::kComet &&
      !is_comet_designation(elements.designation)) {
    return std::nullopt;
  }
  return "the comet's orbit is computed without non-gravitational forces: these elements give "
         "none (JPL's SBDB and Horizons answers give them)";
}

std::optional<std::string> ElementsTable::computation_note() const {
  if (!elements_) return std::nullopt;
  return computation_note_of(*elements_);
}

std::uint64_t window_rows(const EphemerisWindow& window) {
  const long long hours = hours_between(window.from, window.to);
  // A step below 1 is turned away before the division. Otherwise the start is a row of its own: 96
  // hours by steps of 36 give 96 / 36 + 1 = 3 rows, at 0, 36 and 72.
  if (hours < 0 || window.step_hours < 1) return 0;
  return static_cast<std::uint64_t>(hours / window.step_hours) + 1;
}

WindowRowsByYears window_rows_by_years(const EphemerisWindow& window) {
  const std::uint64_t rows = window_rows(window);
  // Also keeps a step below 1 from reaching the division in steps_before.
  if (rows == 0) return {};
  WindowRowsByYears by_years;
  by_years.before = steps_before(window, rows, *calendar_hour(kFirstYearKept, 1, 1, 0));
  // The bound is 0h on 1 January after the last kept year, and a row right at it counts as after.
  by_years.after = rows - steps_before(window, rows, *calendar_hour(kLastYearKept + 1, 1, 1, 0));
  by_years.kept = rows - by_years.before - by_years.after;
  return by_years;
}

ElementsTable::ElementsTable(std::unique_ptr<NumberedLines> lines,
                             std::optional<std::string> object, EphemerisWindow window,
                             PlaceOfElements place_of)
    : lines_(std::move(lines)),
      object_(std::move(object)),
      window_(window),
      place_of_(std::move(place_of)),
      day_(modified_julian_day(window.from)),
      hour_(window.from.hour),
      rows_left_(window_rows(window)) {
  if (rows_left_ > kMaxElementsRows) {
    throw UsageFailure("--from, --to and --step ask for " + std::to_string(rows_left_) +
                       " rows; one run computes at most " + std::to_string(kMaxElementsRows));
  }
  // A window partly in the kept years passes, as does one without rows, for which next_row() gives
  // no row.
  if (rows_left_ > 0 && window_rows_by_years(window).kept == 0) {
    throw UsageFailure("--from, --to and --step ask for rows of " + dates_of(window) +
                       ", none of them in the years a catalog holds, " +
                       std::to_string(kFirstYearKept) + " to " + std::to_string(kLastYearKept));
  }
}

ElementsTable::ElementsTable(std::string sbdb_answer, std::optional<std::string> object,
                             EphemerisWindow window, PlaceOfElements place_of)
    : ElementsTable(std::unique_ptr<NumberedLines>(), std::move(object), window,
                    std::move(place_of)) {
  // With no lines and no object read, next_row() falls through to this text.
  answer_ = std::move(sbdb_answer);
}

ElementsTable::ElementsTable(NamedElements object, EphemerisWindow window, PlaceOfElements place_of)
    : ElementsTable(std::unique_ptr<NumberedLines>(), std::nullopt, window, std::move(place_of)) {
  // Set at once, so line_number() is right even before the first row.
  elements_line_ = object.line;
  object_read_ = std::move(object);
}

ElementsTable::~ElementsTable() = default;

const TableRow* ElementsTable::next_row() {
  if (!elements_) {
    // The window's start as a Julian date, by which the row of a Horizons answer is chosen.
    const double from_jd = 2400000.5 + static_cast<double>(day_) + hour_ / 24.0;
    NamedElements named = object_read_ ? std::move(*object_read_)
                          : lines_     ? read_elements_file(*lines_, object_, from_jd)
                                       : read_elements_answer(answer_, object_);
    object_read_.reset();
    // Swapping with a temporary frees the text's memory, up to 16 MiB, which clear() need not do.
    std::string().swap(answer_);
    // If the reading above throws, this stays 0 and line_number() gives the line the reader had
    // reached.
    elements_line_ = named.line;
    elements_ = std::move(named.elements);
    place_ = place_of_(*elements_);
  }
  // Tested after the elements are read, so a window without rows still has its file checked.
  if (rows_left_ == 0) return nullptr;
  --rows_left_;
  int year, month, day;
  double fraction;
  eraJd2cal(2400000.5, static_cast<double>(day_), &year, &month, &day, &fraction);
  // For a year not kept place_ is not called, so no sink is told of that hour, but the row still
  // uses up one of rows_left_.
  if (is_year_kept(year)) {
    const ObservedPlace place = place_(*calendar_hour(year, month, day, hour_));
    row_ = TableRow{year,
                    month,
                    day,
                    hour_,
                    place.ra_hours,
                    place.dec_degrees,
                    place.elongation_degrees,
                    place.magnitude};
  } else {
    row_ =
        TableRow{year, month, day, hour_, std::nullopt, std::nullopt, std::nullopt, std::nullopt};
  }
  // Whole days are carried over before the hour is cut back: 18h plus a step of 12 is 30, so the
  // day goes on by 1 and the hour becomes 6.
  hour_ += window_.step_hours;
  day_ += hour_ / 24;
  hour_ %= 24;
  // Points to the table's own row, which the next call overwrites.
  return &row_;
}

namespace {

// The reference is into the caller's optional; the constructors copy the window from it.
const EphemerisWindow& window_of(const std::optional<EphemerisWindow>& window) {
  if (!window) {
    throw UsageFailure("a file of orbital elements needs --from and --to: the rows to compute");
  }
  return *window;
}

}  // namespace

std::unique_ptr<TableReader> make_elements_table(std::unique_ptr<NumberedLines> lines,
                                                 const std::optional<std::string>& object,
                                                 const std::optional<EphemerisWindow>& window,
                                                 const ComputedRows& computed) {
  return std::make_unique<ElementsTable>(std::move(lines), object, window_of(window),
                                         place_of_computed_rows(computed));
}

std::unique_ptr<TableReader> make_elements_table(std::string sbdb_answer,
                                                 const std::optional<std::string>& object,
                                                 const std::optional<EphemerisWindow>& window,
                                                 const ComputedRows& computed) {
  return std::make_unique<ElementsTable>(std::move(sbdb_answer), object, window_of(window),
                                         place_of_computed_rows(computed));
}

void read_elements_answer(InputFile& file, std::string& peeked) {
  // The one byte past the bound tells an answer that just fits from one that is too large.
  read_up_to_size(file, peeked, kMaxSbdbAnswerBytes + 1);
}

}  // namespace quillmap
