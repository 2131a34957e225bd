#include "listing/fixed_column_source.h"

#include "listing/fixed_column_row.h"
#include "listing/stated_equinox.h"

const EphemerisRow* FixedColumnSource::read_row(RowDates dates) {
  // Counted before the line is read, so a line too long to read has its number.
  ++line_number_;
  const std::string_view line = reader_.read_line();
  if (row_from_fixed_columns(line, dates, row_)) {
    data_line_seen_ = true;
    return &row_;
  }
  if (!data_line_seen_ && !equinox_named_in_header_) {
    equinox_named_in_header_ = ::stated_equinox(line);
  }
  return nullptr;
}
