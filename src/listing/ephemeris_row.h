#ifndef QUILLMAP_LISTING_EPHEMERIS_ROW_H_
#define QUILLMAP_LISTING_EPHEMERIS_ROW_H_

#include <optional>
#include <string_view>

#include "astronomy/calendar.h"
#include "text/single.h"

namespace quillmap {

// Whether a source reads the dates of its rows, and what a date that does not read is.
enum class RowDates {
  kSkipped,   // not read: every row's `date` is empty (nothing needs it)
  kRead,      // read: `date` holds the line's hour when it reads as one, else it is empty
  kRequired,  // read, and a data line whose date does not read is a DataLineFailure
};

// One data line of an ephemeris, as everything after the reader takes it: the record,
// the constellation lookup, the precession. Each source makes its rows in the layout of
// a fixed-column listing (row_from_fixed_columns; a table's rows by make_ephemeris_row,
// which gives the same), whatever its own format.
//
// The texts are the listing's columns as they stand, each cut short or empty where the
// line ends early; nothing checks what they hold. They view into the source's buffer and
// stay valid until the source is next asked for a line (EphemerisSource).
struct EphemerisRow {
  std::string_view year_text;      // columns 1-4
  std::string_view month_text;     // columns 6-7
  std::string_view day_text;       // columns 9-10
  std::string_view hour_text;      // columns 12-13
  std::string_view ra_text;        // columns 20-27: the right ascension, as written
  std::string_view dec_text;       // columns 29-37: the declination, as written
  std::string_view column56_text;  // columns 56-61, copied into the record (an elongation)
  std::string_view column70_text;  // columns 70-73, copied into the record (a magnitude)

  // The three texts read with numeric_prefix, each once: the year, from 2000 to 2199;
  // the right ascension in hours and the declination in degrees, referred to the
  // source's equinox and not yet checked to lie on the sky.
  Single year;
  Single ra_hours;
  Single dec_degrees;

  // The line's year, month, day and hour as a date, when the source was asked to read
  // dates and they read as one (see RowDates).
  std::optional<CalendarHour> date;
};

// The column-70 text read as a number (a magnitude), when it is one: a decimal, with an
// optional sign, point and exponent, between blanks. Nothing for an empty text or one
// that holds anything else.
std::optional<double> column70_number(const EphemerisRow& row);

}  // namespace quillmap

#endif  // QUILLMAP_LISTING_EPHEMERIS_ROW_H_
