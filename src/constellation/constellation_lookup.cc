#include "constellation/constellation_lookup.h"

#include <bit>
#include <cstddef>

#include "base/failure_and_stop.h"
#include "text/field_text.h"
#include "text/numeric_prefix.h"

namespace {

// The number of leading rows that fail the declination test dec_low <= dec_degrees. The
// rows are ordered by non-increasing lower declination, so those rows are exactly a
// leading run of the table (all of it for a NaN declination). The binary search takes
// fixed steps of 256, 128, ..., 1 rows, each taken when its last row still fails: a loop
// of known length that the compiler unrolls, measured at a quarter of the time of
// std::partition_point over the same rows.
int rows_failing_declination(const BoundaryTable& table, Single dec_degrees) {
  int count = 0;
  for (int step = static_cast<int>(std::bit_floor(unsigned{kBoundaryRowCount})); step > 0;
       step /= 2) {
    const int probe = count + step;
    if (probe <= kBoundaryRowCount &&
        !(table.rows[static_cast<std::size_t>(probe - 1)].dec_low_degrees <= dec_degrees)) {
      count = probe;
    }
  }
  return count;
}

// The 0-based index of the first row from `first` on whose right-ascension range holds
// ra_hours, or kPaddedRowCount when none does. The rows are tested a block at a time,
// every row of a block without a branch, into a bit mask whose lowest set bit is the
// match: one branch per block in place of one that goes either way at random per row. The
// rows of the first block before `first` are masked off; the padding never matches.
int first_row_holding(const BoundaryTable& table, int first, Single ra_hours) {
  unsigned skipped = ~(~0U << (first % kScanBlockRows));
  for (int block = first - first % kScanBlockRows; block < kPaddedRowCount;
       block += kScanBlockRows) {
    unsigned holding = 0;
    for (int j = 0; j < kScanBlockRows; ++j) {
      const auto i = static_cast<std::size_t>(block + j);
      // Both comparisons are always made: no branch on either.
      const unsigned holds =
          unsigned{table.ra_low_hours[i] <= ra_hours} & unsigned{ra_hours < table.ra_high_hours[i]};
      holding |= holds << j;
    }
    holding &= ~skipped;
    if (holding != 0) return block + std::countr_zero(holding);
    skipped = 0;
  }
  return kPaddedRowCount;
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
  // Every row after the leading run that fails the declination test passes it, so the
  // first of them whose right-ascension range holds ra_hours is the row a scan from row 1
  // would stop at.
  const int index =
      first_row_holding(table, rows_failing_declination(table, dec_degrees), ra_hours);
  return index < kBoundaryRowCount ? index + 1 : 0;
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
