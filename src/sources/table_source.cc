/*
 * Pulls rows one at a time from a table reader, drops those that cannot be listed, and hands on
 * the rest as fixed-column rows. Both at_end() and read_row() go through read_ahead(), which holds
 * one row until read_row() takes it. When the file is watched, each step ahead also asks whether a
 * second table has been seen, and that failure replaces the row.
 */
#include "sources/table_source.h"

#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <utility>

#include "base/failure_and_stop.h"
#include "listing/kept_years.h"
#include "listing/table_row.h"
#include "sources/table_formats.h"

namespace quillmap {

namespace {

// A position the fixed-column line can hold: both values given and on the sky.
bool has_position(const TableRow& row) {
  // Both ends count, so 24 h and either pole pass; a NaN fails the comparisons and is refused.
  return row.ra_hours && row.dec_degrees && *row.ra_hours >= 0.0 && *row.ra_hours <= 24.0 &&
         std::fabs(*row.dec_degrees) <= 90.0;
}

}  // namespace

TableSource::TableSource(std::unique_ptr<TableReader> reader, std::string file_name,
                         std::shared_ptr<WatchedFile> watched)
    : watched_(std::move(watched)), reader_(std::move(reader)), file_name_(std::move(file_name)) {
  if (watched_) watched_->follow(*reader_);
}

TableSource::~TableSource() = default;

void TableSource::read_ahead() {
  for (;;) {
    try {
      next_ = reader_->next_row();
    } catch (const Failure&) {
      line_number_ = reader_->line_number();
      if (watched_) watched_->watch_lines_after(line_number_ - 1);
      check_other_table(line_number_);
      rethrow_naming_the_file();
    }
    if (!next_) break;
    // Years are tested before position, so a row failing both is counted once, as outside the
    // years.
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
  // Kept apart from line_number_, which stays on the row last given until read_row() takes this
  // one.
  next_line_ = reader_->line_number();
  next_read_ = true;
  if (!watched_) return;
  if (first_row_line_ == 0 && next_) first_row_line_ = next_line_;
  watched_->watch_lines_after(next_line_);
  if (!next_) watched_->read_to_end();
  // Asked inline for every row: another table is the rare case.
  if (watched_->other_table()) [[unlikely]]
    check_other_table(UINT64_MAX);
}

void TableSource::check_other_table(std::uint64_t line) {
  if (!watched_) return;
  const std::optional<WatchedFile::OtherTable>& other = watched_->other_table();
  if (!other || other->line > line) return;
  const std::span<const TableFormat> formats = table_formats();
  std::string first = "the lines of " + std::string(formats[watched_->format()].description);
  if (first_row_line_ != 0) first += " from line " + std::to_string(first_row_line_);
  line_number_ = other->line;
  const std::string_view other_format = other->format == WatchedFile::kListing
                                            ? "a fixed-column listing"
                                            : formats[other->format].description;
  throw LineFailure("a line of " + std::string(other_format) + " after " + first +
                    ": two tables in one file; --format tells which to read");
}

bool TableSource::at_end() {
  if (!next_read_) read_ahead();
  return !next_;
}

// Call only while at_end() is false, as next_ is null after the last row. The row returned is
// overwritten by the next call.
const EphemerisRow* TableSource::read_row(RowDates dates) {
  if (!next_read_) read_ahead();
  next_read_ = false;
  line_number_ = next_line_;
  // Every row given is a data line: those of other years were left out.
  make_ephemeris_row(*next_, dates, fixed_line_, row_);
  return &row_;
}

// Must be called from within a catch block, since the bare throw rethrows the exception being
// handled.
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
