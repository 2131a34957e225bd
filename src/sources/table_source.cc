#include "sources/table_source.h"

#include <cmath>
#include <utility>

#include "base/failure_and_stop.h"
#include "listing/fixed_column_row.h"
#include "listing/kept_years.h"
#include "listing/table_row.h"

namespace quillmap {

namespace {

// A position the fixed-column line can hold: both values given and on the sky.
bool has_position(const TableRow& row) {
  return row.ra_hours && row.dec_degrees && *row.ra_hours >= 0.0 && *row.ra_hours <= 24.0 &&
         std::fabs(*row.dec_degrees) <= 90.0;
}

}  // namespace

TableSource::TableSource(std::unique_ptr<TableReader> reader, std::string file_name)
    : reader_(std::move(reader)), file_name_(std::move(file_name)) {}

TableSource::~TableSource() = default;

void TableSource::read_ahead() {
  for (;;) {
    try {
      next_ = reader_->next_row();
    } catch (const Failure&) {
      line_number_ = reader_->line_number();
      rethrow_naming_the_file();
    }
    if (!next_) break;
    if (next_->year < kFirstYearKept) {
      ++outside_years_.before;
      continue;
    }
    if (next_->year > kLastYearKept) {
      ++outside_years_.after;
      continue;
    }
    if (has_position(*next_)) break;
    if (left_out_.count++ == 0) left_out_.first_line = reader_->line_number();
  }
  next_line_ = reader_->line_number();
  next_read_ = true;
}

bool TableSource::at_end() {
  if (!next_read_) read_ahead();
  return !next_;
}

const EphemerisRow* TableSource::read_row(RowDates dates) {
  if (!next_read_) read_ahead();
  next_read_ = false;
  line_number_ = next_line_;
  // Every row given is a data line: those of other years were left out.
  write_fixed_column_line(*next_, fixed_line_);
  return row_from_fixed_columns(fixed_line_, dates, row_) ? &row_ : nullptr;
}

void TableSource::rethrow_naming_the_file() const {
  try {
    throw;
  } catch (const LineFailure&) {
    throw;
  } catch (const Failure& failure) {
    if (!failure.file().empty()) throw;
    throw Failure(file_name_, failure.reason());
  }
}

}  // namespace quillmap
