#ifndef QUILLMAP_LISTING_TABLE_ROW_H_
#define QUILLMAP_LISTING_TABLE_ROW_H_

#include <optional>
#include <string>
#include <string_view>

#include "listing/ephemeris_row.h"

// The readers of the tables cut and read their fields with these.
#include "text/plain_number.h"
#include "text/words.h"

namespace quillmap {

// The fields of one row of an ephemeris service's table, read from its own text,
// and the fixed-column listing line that row would be. A field the row does not
// give, or gives as "n.a.", "N/A" or stars, is missing and leaves its columns blank.
struct TableRow {
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;  // as printed: minutes and seconds are dropped, not rounded
  std::optional<double> ra_hours;
  std::optional<double> dec_degrees;  // -0.0 for a declination printed "-00 00 00.0"
  std::optional<double> elongation_degrees;
  std::optional<double> magnitude;
};

// How the text of a Julian date reads as a row's date.
enum class JulianDateReading {
  kRead,             // the row's year, month, day and hour are set
  kOutsideCalendar,  // a date outside years 0 to 9999, which no listing line can hold
  kUnreadable,       // no plain positive decimal
};

// A Julian date ("2451544.541666667", no blanks around it) as the calendar date and the
// hour that holds the instant rounded to the nearest second first (ERFA's calendar), so
// 2451544.541666667 is 01 h and not 00:59:59.99. The services that date their rows so
// (Horizons, Miriade) read them through this one rule.
JulianDateReading read_julian_date(std::string_view text, TableRow& row);

// The line a fixed-column listing would hold for `row`, 73 bytes:
//   1-13 "YYYY MM DD HH"; 20-27 the right ascension in hours, "%8.4f", a value that
//   rounds to 24.0000 written 0.0000; 29-37 the declination in degrees at four
//   decimals with its sign, right-aligned; 56-61 the elongation, "%6.1f"; 70-73 the
//   magnitude, "%4.1f", or a whole number where one decimal does not fit.
// A value that rounds to zero is written without a minus, whatever its sign: the
// declination -0.0 of "-00 00 00.0" and -0.00001 both give "+0.0000" (a position on
// the equator is neither north nor south), while "-00 00 30" keeps its "-0.0083".
// A missing field, or one too wide for its columns, leaves them blank.
// The date must be one of years 0 to 9999, months 1 to 12, days 1 to 31, hours 0 to 23.
// `line` is reused, so a source builds every row in the same buffer.
void write_fixed_column_line(const TableRow& row, std::string& line);

// The EphemerisRow that `row` is handed on as, made in `made`: its texts the columns of
// the line write_fixed_column_line writes for it (into `line`, reused), its year, right
// ascension, declination and date the values row_from_fixed_columns would read in those
// texts, taken from the numbers just written rather than read back. So its record
// copies the texts its lookup reads, as a listing's does. `row` is dated in the years
// kept (2000 to 2199); its position, to be given, lies on the sky. Throws
// DataLineFailure as row_from_fixed_columns does, under RowDates::kRequired for a date
// that is none. `made` views into `line`.
void make_ephemeris_row(const TableRow& row, RowDates dates, std::string& line, EphemerisRow& made);

// True for a line of a service's answer that reads as its telling why it gave no
// table ("No object found ...", "Cannot interpret date ...", "... error ..."): it
// holds one of a few words such messages use, in any case.
bool reads_as_message(std::string_view line);

// `text` (a service's message) made fit for one line of a reason, whole: every run of
// blanks and control bytes becomes one blank and the ends are trimmed. A text longer
// than 1,000 bytes is cut at the last blank within them and marked " ..."; when the
// text has several lines its last one (the service's hint of what to do) follows the
// mark, itself cut the same way.
std::string one_line_reason(std::string_view text);

}  // namespace quillmap

#endif  // QUILLMAP_LISTING_TABLE_ROW_H_
