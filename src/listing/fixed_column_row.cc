#include "listing/fixed_column_row.h"

#include <string>

#include "base/failure_and_stop.h"
#include "text/decimal_digits.h"
#include "text/field_text.h"
#include "text/numeric_prefix.h"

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

// The number at the head of a position field.
Single position_value(std::string_view field) {
  try {
    return numeric_prefix(field);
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

// The fields of a line after its year.
struct Fields {
  std::string_view month, day, hour, ra, dec, column56, column70;
};

[[gnu::always_inline]] inline Fields cut_fields(std::string_view line) {
  return {field_text(line, 6, 2),  field_text(line, 9, 2),  field_text(line, 12, 2),
          field_text(line, 20, 8), field_text(line, 29, 9), field_text(line, 56, 6),
          field_text(line, 70, 4)};
}

[[noreturn]] void fail_not_a_date(const EphemerisRow& row) {
  throw DataLineFailure("the date \"" + std::string(row.year_text) + " " +
                        std::string(row.month_text) + " " + std::string(row.day_text) + " " +
                        std::string(row.hour_text) + "\" (year, month, day, hour) is not a date");
}

}  // namespace

std::optional<EphemerisRow> row_from_fixed_columns(std::string_view line, RowDates dates) {
  // One object returned on every path, so it is made where the caller's row is.
  std::optional<EphemerisRow> made;
  const std::string_view year_text = field_text(line, 1, 4);
  const Single year = year_value(year_text);
  if (year > 2199 || year < 2000) return made;

  // The usual line reaches every field, so each view has its full width, known here.
  const Fields fields = line.size() >= kLastFieldColumn
                            ? cut_fields(line.substr(0, kLastFieldColumn))
                            : cut_fields(line);
  const Single ra_hours = position_value(fields.ra);
  const Single dec_degrees = position_value(fields.dec);
  EphemerisRow& row = made.emplace(
      EphemerisRow{year_text, fields.month, fields.day, fields.hour, fields.ra, fields.dec,
                   fields.column56, fields.column70, year, ra_hours, dec_degrees, std::nullopt});
  if (dates != RowDates::kSkipped) {
    row.date = date_of(row);
    if (!row.date && dates == RowDates::kRequired) fail_not_a_date(row);
  }
  return made;
}
