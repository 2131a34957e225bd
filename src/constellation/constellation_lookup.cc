#include "constellation/constellation_lookup.h"

#include <bit>
#include <cmath>
#include <cstddef>

#include "base/failure_and_stop.h"
#include "text/field_text.h"
#include "text/numeric_prefix.h"

namespace {

constexpr Single kPoleDegrees = 90;

// The strip of right ascension that holds ra_hours: the number of bounds at or below
// it (0 for a NaN). The binary search takes steps of 512, 256, ..., 1 slots, each taken
// when the last bound it covers is still at or below ra_hours: a loop of known length
// that the compiler unrolls, with no branch that goes either way at random.
std::size_t strip_holding(const BoundaryTable& table, Single ra_hours) {
  std::size_t count = 0;
  for (std::size_t step = (kRaBoundSlots + 1) / 2; step > 0; step /= 2) {
    if (table.ra_bounds[count + step - 1] <= ra_hours) count += step;
  }
  return count;
}

// The first of the `count` candidates from `first` on whose lower declination is at or
// below dec_degrees, or nullptr. Their declinations fall strictly, so the ones above
// dec_degrees are a leading run, found by halving as in strip_holding.
const StripCandidate* first_candidate_reached(const StripCandidate* first, std::size_t count,
                                              Single dec_degrees) {
  if (count == 0) return nullptr;
  while (count > 1) {
    const std::size_t half = count / 2;
    if (first[half - 1].dec_low_degrees > dec_degrees) first += half;
    count -= half;
  }
  return first->dec_low_degrees <= dec_degrees ? first : nullptr;
}

// The number at the head of the position field `field`.
Single position_value(std::string_view field) {
  try {
    return numeric_prefix(field);
  } catch (const Failure&) {
    throw LineFailure("right ascension or declination too large to read");
  }
}

// The position of `line` as the listing gives it: right ascension in hours and
// declination in degrees, each read with numeric_prefix.
TablePosition listed_position(const ListingLine& line) {
  return {position_value(line.ra_text()), position_value(line.dec_text())};
}

}  // namespace

int first_matching_row(const BoundaryTable& table, Single ra_hours, Single dec_degrees) {
  const std::size_t strip = strip_holding(table, ra_hours);
  const auto start = static_cast<std::size_t>(table.strip_starts[strip]);
  const auto end = static_cast<std::size_t>(table.strip_starts[strip + 1]);
  const StripCandidate* found =
      first_candidate_reached(table.candidates.data() + start, end - start, dec_degrees);
  return found ? found->row : 0;
}

namespace {

// The name of the first row that holds `position`; a position that no row holds gets
// a blank name, never the previous line's.
ConstellationName name_of_position(const BoundaryTable& table, const TablePosition& position) {
  const int row = first_matching_row(table, position.ra_hours, position.dec_degrees);
  return table.names[static_cast<std::size_t>(row)];
}

}  // namespace

ConstellationName find_constellation(const ListingLine& line, const BoundaryTable& table) {
  return name_of_position(table, listed_position(line));
}

ConstellationName find_constellation(const ListingLine& line, const BoundaryTable& table,
                                     Precession& precession) {
  const TablePosition listed = listed_position(line);
  if (!precession.changes_positions()) return name_of_position(table, listed);
  const LineDate date{line.year_text(), line.month_text(), line.day_text(), line.hour_text()};
  TablePosition precessed = precession.to_table_equinox(listed.ra_hours, listed.dec_degrees, date);
  // A position precessed to within a Single's rounding of the pole (about 0.014") has
  // the declination +90.0, which meets the table's first row, the one for values of
  // +90 and above that are no direction. It is a direction, the pole's, and the pole
  // lies in Ursa Minor: it is looked up just below. A position off the sky passes the
  // precession unchanged, and a declination above +90 keeps its blank name.
  if (precessed.dec_degrees == kPoleDegrees) {
    precessed.dec_degrees = std::nextafter(kPoleDegrees, Single{0});
  }
  return name_of_position(table, precessed);
}
