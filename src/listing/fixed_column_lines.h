#ifndef QUILLMAP_LISTING_FIXED_COLUMN_LINES_H_
#define QUILLMAP_LISTING_FIXED_COLUMN_LINES_H_

#include <cstdint>
#include <optional>
#include <string_view>

#include "astronomy/equinox.h"

// One row of an ephemeris, as the line of a fixed-column listing it would be, and
// the number (from 1) of the line of the source file it was read from.
struct FixedColumnLine {
  std::string_view text;  // valid until the next call to the source
  std::uint64_t line_number;
};

// Where the rows of a run come from: a fixed-column listing as it stands, or a table
// of an ephemeris service turned row by row into fixed-column lines, so that every
// rule after it is the listing's.
class FixedColumnLines {
 public:
  virtual ~FixedColumnLines() = default;

  // The next row, or nothing after the last one. Throws Failure when the file cannot
  // be read and LineFailure when a line cannot be converted or the table is cut
  // short; line_number() then tells the line.
  virtual std::optional<FixedColumnLine> next_line() = 0;

  // The number of the last line read from the source file: after a LineFailure, the
  // line that failed.
  virtual std::uint64_t line_number() const = 0;

  // The equinox of the positions when the source says it (a service table does),
  // or nothing (a fixed-column listing, whose equinox the operator gives).
  virtual std::optional<Equinox> equinox() const = 0;
};

#endif  // QUILLMAP_LISTING_FIXED_COLUMN_LINES_H_
