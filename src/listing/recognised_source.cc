#include "listing/recognised_source.h"

#include <exception>
#include <utility>

#include "base/failure_and_stop.h"
#include "listing/fixed_column_row.h"
#include "listing/stated_equinox.h"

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

const EphemerisRow* RecognisedSource::read_row(RowDates dates) {
  at_end();
  next_read_ = false;
  line_number_ = next_->line_number;
  if (row_from_fixed_columns(next_->text, dates, row_)) {
    data_line_seen_ = true;
    return &row_;
  }
  if (!data_line_seen_ && !equinox_named_in_header_) {
    equinox_named_in_header_ = ::stated_equinox(next_->text);
  }
  return nullptr;
}

std::optional<Equinox> RecognisedSource::stated_equinox() { return lines().equinox(); }

// Only a listing's header names an equinox that the source does not take: a service's
// table states its own, and gives no header lines.
std::optional<std::string_view> RecognisedSource::equinox_named_in_header() const {
  if (lines_ && lines_->equinox()) return std::nullopt;
  return equinox_named_in_header_;
}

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
