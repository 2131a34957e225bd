#ifndef QUILLMAP_LISTING_EPHEMERIS_SOURCE_H_
#define QUILLMAP_LISTING_EPHEMERIS_SOURCE_H_

#include <cstdint>
#include <optional>

#include "astronomy/equinox.h"
#include "listing/ephemeris_row.h"

// An ephemeris as a sequence of lines, each of which is a data line and gives a row, or
// is skipped (a header, a trailer, a date outside the years kept). One implementation per
// input format; each turns its lines into rows with row_from_fixed_columns, so every
// format gives the record, the lookup and the precession the same values.
class EphemerisSource {
 public:
  virtual ~EphemerisSource() = default;

  // True when no line remains. Throws Failure when the source cannot be read.
  virtual bool at_end() = 0;

  // Reads the next line: its row when it is a data line, nothing when it is skipped.
  // Call only after at_end() returned false. The row's texts stay valid until the next
  // call of at_end() or read_row(). Throws Failure when the source cannot be read,
  // LineFailure for a line that cannot be read, and DataLineFailure for a data line whose
  // values cannot be (see row_from_fixed_columns; `dates` says whether its date is read).
  virtual std::optional<EphemerisRow> read_row(RowDates dates) = 0;

  // The number of the line read_row() read last, counted from 1 in the source as a
  // whole (0 before the first), for the reason of a failure.
  virtual std::uint64_t line_number() const = 0;

  // The equinox the source says its positions are referred to, or nothing when it says
  // none. Asked once, before the first line; a source that says it in a header may read
  // up to there. Throws Failure when the source cannot be read.
  virtual std::optional<Equinox> stated_equinox() = 0;
};

#endif  // QUILLMAP_LISTING_EPHEMERIS_SOURCE_H_
