#include "constellation/constellation_lookup.h"

#include <algorithm>

#include "text/field_text.h"
#include "text/numeric_prefix.h"

int first_matching_row(const BoundaryTable& table, Single ra_hours, Single dec_degrees) {
  // The rows are ordered by non-increasing lower declination, so the rows that fail the
  // declination test (dec_low > dec_degrees) are exactly a leading run of the table.
  // A binary search skips that run; every row after it passes the declination test,
  // and the first of them whose right-ascension range holds ra_hours is the same row a
  // scan from row 1 would stop at.
  const auto rows_begin = table.rows.begin();
  const auto below_start = std::partition_point(
      rows_begin, table.rows.end(),
      [dec_degrees](const BoundaryRow& row) { return row.dec_low_degrees > dec_degrees; });
  const auto match =
      std::find_if(below_start, table.rows.end(), [ra_hours](const BoundaryRow& row) {
        return row.ra_low_hours <= ra_hours && ra_hours < row.ra_high_hours;
      });
  if (match == table.rows.end()) return 0;
  return static_cast<int>(match - rows_begin) + 1;
}

void find_constellation(std::string_view line, const BoundaryTable& table,
                        ConstellationName& constellation) {
  const Single ra_hours = numeric_prefix(field_text(line, 20, 8));
  const Single dec_degrees = numeric_prefix(field_text(line, 29, 9));
  const int row = first_matching_row(table, ra_hours, dec_degrees);
  // A position that no row holds gets a blank name, never the previous line's.
  constellation.fill(' ');
  if (row == 0) return;
  overlay_text(constellation, 1, constellation.size(), field_text(row_text(table, row), 33, 12));
}
