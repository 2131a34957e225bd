#include "listing/recognised_source.h"

#include <exception>
#include <utility>

#include "base/failure_and_stop.h"
#include "listing/fixed_column_row.h"

RecognisedSource::RecognisedSource(InputFile& file, ListingFormat format, std::string file_name)
    : file_(file), format_(format), file_name_(std::move(file_name)) {}

RecognisedSource::~RecognisedSource() = default;

FixedColumnLines& RecognisedSource::lines() {
  if (!lines_) {
    try {
      lines_ = open_fixed_column_lines(file_, format_);
    } catch (const Failure&) {
      rethrow_naming_the_file();
    }
  }
  return *lines_;
}

bool RecognisedSource::at_end() {
  if (!next_read_) {
    try {
      next_ = lines().next_line();
    } catch (const Failure&) {
      if (lines_) line_number_ = lines_->line_number();
      rethrow_naming_the_file();
    }
    next_read_ = true;
  }
  return !next_;
}

std::optional<EphemerisRow> RecognisedSource::read_row(RowDates dates) {
  at_end();
  next_read_ = false;
  line_number_ = next_->line_number;
  return row_from_fixed_columns(next_->text, dates);
}

std::optional<Equinox> RecognisedSource::stated_equinox() { return lines().equinox(); }

void RecognisedSource::rethrow_naming_the_file() {
  try {
    throw;
  } catch (const LineFailure&) {
    throw;
  } catch (const Failure& failure) {
    if (!failure.file().empty()) throw;
    throw Failure(file_name_, failure.reason());
  }
}
