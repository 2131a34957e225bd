#include "elements/elements_table.h"

#include <erfa.h>

#include <algorithm>
#include <utility>

#include "base/failure_and_stop.h"
#include "elements/elements_file.h"
#include "elements/sbdb_elements.h"

namespace quillmap {

namespace {

// The modified Julian day of a date of the calendar (the window's dates are checked).
long modified_julian_day(const CalendarHour& hour) {
  double zero_point, mjd;
  eraCal2jd(hour.year, hour.month, hour.day, &zero_point, &mjd);
  return static_cast<long>(mjd);
}

}  // namespace

PlaceAtHour place_of_orbit(const OrbitalElements& elements) {
  auto ephemeris = std::make_shared<ElementsEphemeris>(elements);
  return [ephemeris](const CalendarHour& utc) { return ephemeris->place_at(utc); };
}

std::uint64_t window_rows(const EphemerisWindow& window) {
  const long long hours =
      (modified_julian_day(window.to) - modified_julian_day(window.from)) * 24LL +
      (window.to.hour - window.from.hour);
  if (hours < 0 || window.step_hours < 1) return 0;
  return static_cast<std::uint64_t>(hours / window.step_hours) + 1;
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
}

ElementsTable::ElementsTable(std::string sbdb_answer, std::optional<std::string> object,
                             EphemerisWindow window, PlaceOfElements place_of)
    : ElementsTable(std::unique_ptr<NumberedLines>(), std::move(object), window,
                    std::move(place_of)) {
  answer_ = std::move(sbdb_answer);
}

ElementsTable::~ElementsTable() = default;

const TableRow* ElementsTable::next_row() {
  if (!elements_) {
    const double from_jd = 2400000.5 + static_cast<double>(day_) + hour_ / 24.0;
    NamedElements named = lines_ ? read_elements_file(*lines_, object_, from_jd)
                                 : read_elements_answer(answer_, object_);
    std::string().swap(answer_);
    elements_line_ = named.line;
    elements_ = std::move(named.elements);
    place_ = place_of_(*elements_);
  }
  if (rows_left_ == 0) return nullptr;
  --rows_left_;
  int year, month, day;
  double fraction;
  eraJd2cal(2400000.5, static_cast<double>(day_), &year, &month, &day, &fraction);
  const std::optional<CalendarHour> hour = calendar_hour(year, month, day, hour_);
  const ObservedPlace place = place_(*hour);
  row_ = TableRow{year,
                  month,
                  day,
                  hour_,
                  place.ra_hours,
                  place.dec_degrees,
                  place.elongation_degrees,
                  place.magnitude};
  hour_ += window_.step_hours;
  day_ += hour_ / 24;
  hour_ %= 24;
  return &row_;
}

namespace {

const EphemerisWindow& window_of(const SourceRequest& request) {
  if (!request.window) {
    throw UsageFailure("a file of orbital elements needs --from and --to: the rows to compute");
  }
  return *request.window;
}

}  // namespace

std::unique_ptr<TableReader> make_elements_table(std::unique_ptr<NumberedLines> lines,
                                                 const SourceRequest& request) {
  return std::make_unique<ElementsTable>(std::move(lines), request.object, window_of(request));
}

std::unique_ptr<TableReader> make_elements_table(std::string sbdb_answer,
                                                 const SourceRequest& request) {
  return std::make_unique<ElementsTable>(std::move(sbdb_answer), request.object,
                                         window_of(request));
}

void read_elements_answer(InputFile& file, std::string& peeked) {
  read_up_to_size(file, peeked, kMaxSbdbAnswerBytes + 1);
}

}  // namespace quillmap
