#ifndef QUILLMAP_LISTING_EPHEMERIS_SOURCE_H_
#define QUILLMAP_LISTING_EPHEMERIS_SOURCE_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "astronomy/equinox.h"
#include "listing/ephemeris_row.h"

namespace quillmap {

// An ephemeris as a sequence of lines, each of which is a data line and gives a row, or
// is skipped (a header, a trailer, a date outside the years kept). One implementation per
// input format; each turns its lines into rows with row_from_fixed_columns (a table's
// rows by make_ephemeris_row, which gives the same), so every format gives the record, the lookup
// and the precession the same values.
class EphemerisSource {
 public:
  virtual ~EphemerisSource() = default;

  // True when no line remains. Throws Failure when the source cannot be read.
  virtual bool at_end() = 0;

  // Reads the next line: its row when it is a data line, nullptr when it is skipped.
  // Call only after at_end() returned false. The row is the source's own, and it and
  // its texts stay valid until the next call of at_end() or read_row(): one row is made
  // in place for every line, with no copy. Throws Failure when the source cannot be
  // read, LineFailure for a line that cannot be read, and DataLineFailure for a data
  // line whose values cannot be (see row_from_fixed_columns; `dates` says whether its
  // date is read).
  virtual const EphemerisRow* read_row(RowDates dates) = 0;

  // The number of the line read_row() read last, counted from 1 in the source as a
  // whole (0 before the first), for the reason of a failure.
  virtual std::uint64_t line_number() const = 0;

  // The equinox the source says its positions are referred to, or nothing when it says
  // none. Asked once, before the first line; a source that says it in a header may read
  // up to there. Throws Failure when the source cannot be read.
  virtual std::optional<Equinox> stated_equinox() = 0;

  // The equinox that a header line before the first data line names in words, for a
  // source that does not take it as its positions' (a fixed-column listing's "equinox
  // J2000.0": its positions are looked up as given): "J2000" or "B1950". Known once the
  // first row has been read; nothing by default.
  virtual std::optional<std::string_view> equinox_named_in_header() const { return std::nullopt; }

  // The rows of a table that give no readable position ("n.a.", an overflow marker, a
  // value off the sky), which are left out rather than made records: how many so far,
  // and the line of the first. A fixed-column listing leaves none out.
  struct RowsLeftOut {
    std::uint64_t count = 0;
    std::uint64_t first_line = 0;
  };
  virtual RowsLeftOut rows_without_position() const { return {}; }

  // The rows of a table dated outside the years a catalog holds (listing/kept_years.h),
  // which are left out rather than made records: how many before them and how many
  // after, so far. A fixed-column listing's lines of other years are no data lines, and
  // it counts none.
  struct RowsOutsideYears {
    std::uint64_t before = 0;
    std::uint64_t after = 0;
  };
  virtual RowsOutsideYears rows_outside_years() const { return {}; }
  // A note on how the rows were computed (TableReader::computation_note), told in one
  // warning line at the end; nothing by default.
  virtual std::optional<std::string> computation_note() const { return std::nullopt; }
};

}  // namespace quillmap

#endif  // QUILLMAP_LISTING_EPHEMERIS_SOURCE_H_
