#include "listing/fixed_column_row.h"

#include <string>

#include "base/failure_and_stop.h"
#include "listing/kept_years.h"
#include "text/decimal_digits.h"
#include "text/field_text.h"
#include "text/four_decimal_field.h"
#include "text/numeric_prefix.h"

namespace quillmap {

namespace {

// The year of a listing line. Four digits are the usual case, read without the general
// scan: every four-digit integer is a Single, so the value is the one numeric_prefix
// reads there.
Single year_value(std::string_view field) {
  if (const int year = fixed_digits_value<4>(field); year >= 0) return static_cast<Single>(year);
  try {
    return numeric_prefix(field);
  } catch (const Failure&) {
    throw LineFailure("year too large to read");
  }
}

// Reads the right ascension and the declination of `row` from their texts, each once:
// the listing's usual "ddd.dddd" by its own short path, anything else by numeric_prefix.
void read_position(EphemerisRow& row) {
  try {
    row.ra_hours = four_decimal_or_numeric_prefix(row.ra_text);
    row.dec_degrees = four_decimal_or_numeric_prefix(row.dec_text);
  } catch (const Failure&) {
    throw DataLineFailure("right ascension or declination too large to read");
  }
}

// A month, day or hour: two digits, or a blank and a digit; -1 for anything else.
int two_column_number(std::string_view field) {
  if (field.size() == 2 && field[0] == ' ') return fixed_digits_value<1>(field.substr(1));
  return fixed_digits_value<2>(field);
}

// The line's date, when its texts read as an hour of a day.
std::optional<CalendarHour> date_of(const EphemerisRow& row) {
  const int year = fixed_digits_value<4>(row.year_text);
  const int month = two_column_number(row.month_text);
  const int day = two_column_number(row.day_text);
  const int hour = two_column_number(row.hour_text);
  if (year < 0 || month < 0 || day < 0 || hour < 0) return std::nullopt;
  return calendar_hour(year, month, day, hour);
}

// The last column of the last field, columns 70-73.
constexpr std::size_t kLastFieldColumn = 73;

// Cuts every field after the year out of `line` into `row`.
[[gnu::always_inline]] inline void cut_fields(std::string_view line, EphemerisRow& row) {
  row.month_text = field_text(line, 6, 2);
  row.day_text = field_text(line, 9, 2);
  row.hour_text = field_text(line, 12, 2);
  row.ra_text = field_text(line, 20, 8);
  row.dec_text = field_text(line, 29, 9);
  row.column56_text = field_text(line, 56, 6);
  row.column70_text = field_text(line, 70, 4);
}

[[noreturn]] void fail_not_a_date(const EphemerisRow& row) {
  throw DataLineFailure("the date \"" + std::string(row.year_text) + " " +
                        std::string(row.month_text) + " " + std::string(row.day_text) + " " +
                        std::string(row.hour_text) + "\" (year, month, day, hour) is not a date");
}

}  // namespace

bool row_from_fixed_columns(std::string_view line, RowDates dates, EphemerisRow& row) {
  const std::string_view year_text = field_text(line, 1, 4);
  const Single year = year_value(year_text);
  if (year > kLastYearKept || year < kFirstYearKept) return false;

  row.year_text = year_text;
  if (line.size() >= kLastFieldColumn) {
    // The usual line, which reaches every field: each view has its full width, known here.
    cut_fields(std::string_view(line.data(), kLastFieldColumn), row);
  } else {
    cut_fields(line, row);
  }
  row.year = year;
  read_position(row);
  row.date.reset();
  if (dates != RowDates::kSkipped) {
    row.date = date_of(row);
    if (!row.date && dates == RowDates::kRequired) fail_not_a_date(row);
  }
  return true;
}

std::optional<EphemerisRow> row_from_fixed_columns(std::string_view line, RowDates dates) {
  std::optional<EphemerisRow> made(std::in_place);
  if (!row_from_fixed_columns(line, dates, *made)) made.reset();
  return made;
}

}  // namespace quillmap
