#ifndef QUILLMAP_LISTING_TABLE_READER_H_
#define QUILLMAP_LISTING_TABLE_READER_H_

#include <cstdint>
#include <optional>
#include <string>

#include "astronomy/equinox.h"
#include "listing/table_row.h"

namespace quillmap {

// A reader of one table format (an ephemeris service's answer, or rows computed from
// orbital elements): the parsed fields of each row, the number of the line it was read
// from and the equinox of its positions. TableSource hands each row on as the
// texts and values of the fixed-column line it would be (make_ephemeris_row), so every
// format gives the record and the lookup what the listing's rules would.
class TableReader {
 public:
  virtual ~TableReader() = default;

  // The next row, or nullptr after the last; the row stays valid until the next call.
  // Throws Failure when the file cannot be read, LineFailure for a row that cannot be
  // read or a table cut short; line_number() then tells the line.
  virtual const TableRow* next_row() = 0;

  // The number (from 1) of the line of the file that next_row() read last: after a
  // LineFailure, the line that failed.
  virtual std::uint64_t line_number() const = 0;

  // The equinox of the positions, when the table states one.
  virtual std::optional<Equinox> equinox() const = 0;

  // Whether the next line next_row() reads lies within the table's own marks (Horizons'
  // $$SOE and $$EOE), where the reader takes every line as its row, a blank or a mark,
  // or fails there: so no line of another table can pass unread. False by default.
  virtual bool in_own_table() const { return false; }

  // Whether row_line() tells the line of the last row read (held or given), so that a
  // line, once read past, is known to have been the reader's own row. False by default.
  virtual bool tells_row_lines() const { return false; }
  virtual std::uint64_t row_line() const { return 0; }

  // A note on how the rows were computed, for the run to tell at its end (a comet's
  // orbit computed without its non-gravitational forces), or nothing (the default).
  virtual std::optional<std::string> computation_note() const { return std::nullopt; }
};

}  // namespace quillmap

#endif  // QUILLMAP_LISTING_TABLE_READER_H_
