#include "listing/fixed_column_source.h"

#include <string>
#include <utility>

#include "listing/fixed_column_row.h"
#include "listing/stated_equinox.h"

FixedColumnSource::FixedColumnSource(InputFile& file)
    : FixedColumnSource(std::make_unique<NumberedLines>(file, std::string())) {}

FixedColumnSource::FixedColumnSource(std::unique_ptr<NumberedLines> lines)
    : lines_(std::move(lines)) {}

const EphemerisRow* FixedColumnSource::read_row(RowDates dates) {
  const std::string_view line = lines_->read_line();
  if (row_from_fixed_columns(line, dates, row_)) {
    data_line_seen_ = true;
    return &row_;
  }
  if (!data_line_seen_ && !equinox_named_in_header_) {
    equinox_named_in_header_ = ::stated_equinox(line);
  }
  return nullptr;
}
