#include "constellation/constellation_lookup.h"

#include <bit>
#include <cstddef>
#include <vector>

#include "base/failure_and_stop.h"
#include "text/field_text.h"
#include "text/numeric_prefix.h"

namespace {

// The strip of right ascension that holds ra_hours: the number of bounds at or below
// it (0 for a NaN). The binary search takes steps of halving length, each taken when
// the last bound it covers is still at or below ra_hours, so it makes the same number
// of comparisons for every position and no branch that goes either way at random.
std::size_t strip_holding(const BoundaryTable& table, Single ra_hours) {
  const std::vector<Single>& bounds = table.ra_bounds;
  std::size_t count = 0;
  for (std::size_t step = std::bit_floor(bounds.size()); step > 0; step /= 2) {
    const std::size_t probe = count + step;
    if (probe <= bounds.size() && bounds[probe - 1] <= ra_hours) count = probe;
  }
  return count;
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
  // The strip's candidates run by falling lower declination: the first at or below
  // dec_degrees is the row a scan from row 1 would stop at.
  const std::size_t strip = strip_holding(table, ra_hours);
  const auto end = static_cast<std::size_t>(table.strip_starts[strip + 1]);
  for (auto i = static_cast<std::size_t>(table.strip_starts[strip]); i < end; ++i) {
    if (table.candidates[i].dec_low_degrees <= dec_degrees) return table.candidates[i].row;
  }
  return 0;
}

namespace {

// The name of the first row that holds `position`.
ConstellationName name_of_position(const BoundaryTable& table, const TablePosition& position) {
  const int row = first_matching_row(table, position.ra_hours, position.dec_degrees);
  // A position that no row holds gets a blank name, never the previous line's.
  ConstellationName name;
  name.fill(' ');
  if (row != 0) overlay_text(name, 1, name.size(), field_text(row_text(table, row), 33, 12));
  return name;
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
  return name_of_position(table,
                          precession.to_table_equinox(listed.ra_hours, listed.dec_degrees, date));
}
