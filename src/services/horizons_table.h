#ifndef QUILLMAP_SERVICES_HORIZONS_TABLE_H_
#define QUILLMAP_SERVICES_HORIZONS_TABLE_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "astronomy/equinox.h"
#include "listing/line_recognition.h"
#include "listing/numbered_lines.h"
#include "listing/table_reader.h"
#include "listing/table_row.h"
#include "platform/file_system.h"
#include "services/held_rows.h"
#include "services/horizons_row.h"

namespace quillmap {

// An observer table of JPL Horizons, as plain text or CSV, read row by row. The rows stand
// between the lines "$$SOE" and "$$EOE" (trailing blanks allowed); lines between them
// holding "Cut-off" are skipped, and so are rows dated B.C. Rows pasted alone (no "$$SOE",
// a first line for which is_horizons_row holds) are a table that ends with the file.
// The column heading is the last line above the first row that is neither blank nor
// stars, when it holds "Date_" or "R.A._"; without one, the rows are read by their shape.
//   Plain text: each heading word ends in the column where the field under it ends,
//   so every field is taken from the span its heading gives, never by splitting the
//   row on blanks. The presence flags stand in the three bytes after the blank that
//   follows the last date, each byte one Horizons writes (Sun: '*', 'C', 'N', 'A' or
//   blank; Moon or interfering body: 'm', 'x', 'i' or blank; event: 'r', 't', 's', 'e' or
//   blank), a blank after them; the next field's span begins there. A right ascension
//   and declination in one span are read by their grammar: sexagesimal, the declination
//   beginning at its sign, or two decimals.
//   CSV (a heading or rows holding commas): fields are split at commas and named by the
//   heading's fields; the flags' fields are not read.
//   No heading: by the same rule, the calendar date, a Julian date if one follows, the
//   flags, then the first right ascension and declination (quantity 1, taken as ICRF);
//   nothing else.
// Positions: the astrometric pair (ICRF, J2000 or FK4/B1950) when there is one, else
// an apparent one; in degrees or in hours, minutes and seconds as "RA format" says, or
// as the rows show where it says nothing (they must agree). Magnitude: APmag, else
// T-mag. Elongation: S-O-T. Dates: the calendar date (hour as printed), else the Julian
// date turned into one.
// A position that is not one ("n.a.", stars, out of range, 60 minutes, an exponent)
// leaves the row's ra_hours and dec_degrees empty; "no value" is a reading of numbers
// only, never of the flags. A row that does not fit its table is a LineFailure: a value
// past its heading's span or touching its neighbour, a tab or control byte, a missing
// field, a row in degrees in a table in hours (or the reverse), flags that are none, a
// date that is no date (Feb 30, 2100-Feb-29, 23:60). "table cut short": a last row
// without its line end, a row shorter than its heading, no "$$EOE" before the end or the
// footer.
// An answer of several tables (a second "$$SOE" after "$$EOE") is refused naming their
// objects, unless `object` names one: it matches a table whose "Target body name:" (the
// text before "{source:") answers to it as ObjectNames has the names of a printed
// designation ("1 Ceres (A801 AA)": "Ceres", "1 ceres", "1", "A801AA"; "1P/Halley":
// "1P", "Halley"). A table without that line is taken.
// To refuse an answer of several tables before any row is given, without `object` the
// rows of a table that began at "$$SOE" are held (up to kMaxHeldRows, about 4.5 MB)
// until its "$$EOE" and what follows are read; a row that fails the table is thrown
// after the rows held before it are given. A longer table is given as it is read: a
// second table after it then fails with the first table's rows already given.
class HorizonsTable : public TableReader {
 public:
  static constexpr std::size_t kMaxHeldRows = 50000;

  // Reads the header from `lines` up to the first row of the table `object` selects.
  // Throws Failure when the answer holds no table, its reason Horizons' own message where
  // one is found (in an answer, which has the line "API SOURCE: NASA/JPL Horizons API" or
  // "Target body name:"), when the heading names no date or no right ascension and
  // declination, when a table without a heading begins with a row no observer table
  // writes (vectors, elements), or when `object` names none of its tables.
  explicit HorizonsTable(std::unique_ptr<NumberedLines> lines,
                         std::optional<std::string> object = std::nullopt);
  ~HorizonsTable() override;

  const TableRow* next_row() override;
  std::uint64_t line_number() const override { return line_number_; }
  bool in_own_table() const override { return marked_ && !ended_; }
  std::optional<Equinox> equinox() const override { return equinox_; }

 private:
  // The next row of the table as it is read, held or not.
  const TableRow* read_next_row();
  // Reads the header of the next table, up to its first row. False when the lines end
  // first; `first_table` makes that a Failure with the answer's reason.
  bool read_header(bool first_table);
  // For a table without a heading: fails, before any row is given, when its first row is
  // none an observer table writes (a table of vectors or elements).
  void check_first_row();
  // Reads on to the end of the table whose header was read (for a table not selected).
  void skip_table();
  // After the selected table: fails when a second table follows and no object was named,
  // setting two_tables_.
  void check_rest();
  bool table_selected() const;

  std::unique_ptr<NumberedLines> lines_;
  std::optional<std::string> object_;
  HorizonsRowReader reader_;  // holds the table's layout
  std::optional<Equinox> equinox_;
  std::string target_;                    // the table's "Target body name:", if it has one
  std::vector<std::string> targets_;      // of every table met so far
  std::optional<std::string> first_row_;  // a row that began a table without "$$SOE"
  bool marked_ = false;                   // the table began at "$$SOE"
  bool ended_ = false;
  bool two_tables_ = false;  // a second table followed the first
  std::uint64_t line_number_ = 0;
  HeldRows held_{kMaxHeldRows};  // the first table's rows, until it ends (see above)
  TableRow row_;
};

// The table inside an answer of the Horizons API (a JSON object), read from `file` after
// its first bytes `peeked` as a stream (nlohmann's SAX parser): only the string member
// "result" is kept, never the document. Throws Failure whose reason is the text of the
// member "error" (a string), "not a Horizons API answer" for anything else that is not
// the API's object (its "signature" an object whose "source" is "NASA/JPL Horizons API",
// its "result" a string), nesting deeper than kMaxJsonDepth or an answer larger than
// `max_bytes` (kMaxJsonAnswerBytes) with a reason that says so, and as HorizonsTable does.
// Line numbers are those of the lines of "result". A byte-order mark before it is skipped
// and a byte 26 ends it. A "result" after the signature, as the API writes it, is read
// as it streams (`JsonAnswerBytes` decodes its text as the table's lines ask for it), the
// members after it once its table has given its last row, with the same failures: so
// the memory is flat in the rows. A "result" before the signature is held, once, in
// blocks freed as they are read.
inline constexpr std::size_t kMaxJsonDepth = 64;
inline constexpr std::size_t kMaxJsonAnswerBytes = std::size_t{1} << 30;
std::unique_ptr<TableReader> open_horizons_json(InputFile& file, std::string peeked,
                                                std::optional<std::string> object,
                                                std::size_t max_bytes = kMaxJsonAnswerBytes);

// True for a line laid out as a row of an observer table, exactly as Horizons writes
// it: an optional blank, or "b" for B.C., then "YYYY-Mon-DD HH:MM" (four digits, an
// English month of three letters, two digits each), optionally ":SS" and ".f" to
// ".ffff", then the end of the line, a blank (text) or a comma (CSV). A fixed-column
// listing's line ("YYYY MM DD HH") is none.
bool is_horizons_row(std::string_view line);

// True for the marker `marker` ("$$SOE" or "$$EOE") with blanks or tabs after it.
bool is_horizons_marker(std::string_view line, std::string_view marker);

// What `line` tells of a Horizons answer: a signature when it is the "$$SOE" marker,
// begins "API SOURCE: NASA/JPL Horizons API", or begins "Target body name:" after a line
// that began "Ephemeris / "; a row when is_horizons_row holds.
Recognition recognise_horizons_line(std::string_view line, unsigned& memory);

}  // namespace quillmap

#endif  // QUILLMAP_SERVICES_HORIZONS_TABLE_H_
