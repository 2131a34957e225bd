#include "listing/fixed_column_source.h"

#include "listing/fixed_column_row.h"

std::optional<EphemerisRow> FixedColumnSource::read_row(RowDates dates) {
  // Counted before the line is read, so a line too long to read has its number.
  ++line_number_;
  return row_from_fixed_columns(reader_.read_line(), dates);
}
