#ifndef QUILLMAP_LISTING_LISTING_LINE_H_
#define QUILLMAP_LISTING_LISTING_LINE_H_

#include <cstddef>
#include <string_view>

#include "text/field_text.h"

// One line of an ephemeris listing, without its terminator, and the one place that
// knows the listing's column layout. Every other unit takes a line's fields through
// these accessors. Each accessor views into the line's bytes (columns are 1-based and
// inclusive) and gives a shorter or empty text where the line ends early.
//
// A ListingLine does not own its bytes: it views them, so it lives no longer than the
// buffer it was read into (for the listing reader, until the next read).
class ListingLine {
 public:
  explicit ListingLine(std::string_view bytes) : bytes_(bytes) {}

  // The whole line.
  std::string_view bytes() const { return bytes_; }

  // True when the line reaches the last column of every field below, so each gives
  // its full width: the usual case, which the catalog copies with fixed-length moves.
  bool holds_every_field() const { return bytes_.size() >= kLastFieldColumn; }

  // Columns 1-4: the year, read as a number by the data-line test and copied as text
  // into the date key.
  std::string_view year_text() const { return field_text(bytes_, 1, 4); }
  // Columns 6-7, 9-10 and 12-13: month, day and hour in a listing dated year, month,
  // day, hour. Copied as they stand; nothing checks that they hold digits.
  std::string_view month_text() const { return field_text(bytes_, 6, 2); }
  std::string_view day_text() const { return field_text(bytes_, 9, 2); }
  std::string_view hour_text() const { return field_text(bytes_, 12, 2); }
  // Columns 20-27: the right ascension in hours.
  std::string_view ra_text() const { return field_text(bytes_, 20, 8); }
  // Columns 29-37: the declination in degrees, signed.
  std::string_view dec_text() const { return field_text(bytes_, 29, 9); }
  // Columns 56-61 and 70-73: two fields the catalog copies as text.
  std::string_view column56_text() const { return field_text(bytes_, 56, 6); }
  std::string_view column70_text() const { return field_text(bytes_, 70, 4); }

 private:
  static constexpr std::size_t kLastFieldColumn = 73;

  std::string_view bytes_;
};

// True when the year in columns 1-4 of `line`, read with numeric_prefix, lies from
// 2000 to 2199: the line is a data line and becomes a record; every other line is
// skipped silently. Throws LineFailure when the year field is too large for a Single.
bool is_data_line(const ListingLine& line);

#endif  // QUILLMAP_LISTING_LISTING_LINE_H_
