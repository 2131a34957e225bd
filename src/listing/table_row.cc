#include "listing/table_row.h"

#include <erfa.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <system_error>

#include "base/failure_and_stop.h"
#include "text/ascii_case.h"
#include "text/decimal_digits.h"
#include "text/four_decimal_field.h"

namespace quillmap {

namespace {

constexpr std::size_t kLineBytes = 73;

// "00" to "99", two bytes each.
constexpr std::array<char, 200> kDigitPairs = [] {
  std::array<char, 200> pairs{};
  for (std::size_t i = 0; i < 100; ++i) {
    pairs[2 * i] = static_cast<char>('0' + i / 10);
    pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

// Writes `value` (0 to 99; of another, its last two digits) as two digits at `at`.
void put_two_digits(char* at, int value) {
  std::memcpy(at, &kDigitPairs[2 * (static_cast<unsigned>(value) % 100)], 2);
}

// `value` with `decimals` decimals (0 to 4), as printf's "%.*f" gives it, except
// that a value whose digits are all zeros has no minus; a '+' in front when `plus` is
// set and no minus is.
std::string_view fixed(double value, int decimals, bool plus, char (&buffer)[32]) {
  // The digits of the magnitude first; the sign follows from them.
  char digits[32];
  std::size_t count = 0;
  // The usual value is far from a tie of its last decimal: its digits come from a
  // whole number. Near a tie, or when large, the exact conversion decides.
  static constexpr double kScales[] = {1.0, 10.0, 100.0, 1000.0, 10000.0};
  const double magnitude = std::fabs(value);
  const double scaled = magnitude * kScales[decimals];
  const double rounded = std::nearbyint(scaled);
  if (scaled < 1e9 && std::fabs(std::fabs(scaled - rounded) - 0.5) > 1e-6) {
    auto units = static_cast<long>(rounded);
    char reversed[16];
    int length = 0;
    for (; length <= decimals || units > 0; ++length, units /= 10) {
      reversed[length] = static_cast<char>('0' + units % 10);
    }
    for (int i = length - 1; i >= 0; --i) {
      digits[count++] = reversed[i];
      if (i == decimals && decimals > 0) digits[count++] = '.';
    }
  } else {
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, magnitude,
                                            std::chars_format::fixed, decimals);
    if (error != std::errc()) return {};
    count = static_cast<std::size_t>(end - digits);
  }
  const std::string_view text(digits, count);
  const bool minus = std::signbit(value) && text.find_first_not_of("0.") != std::string_view::npos;
  char* first = buffer;
  if (minus) *first++ = '-';
  if (plus && !minus) *first++ = '+';
  if (count + 1 >= sizeof buffer) return {};
  first = std::copy(text.begin(), text.end(), first);
  return {buffer, static_cast<std::size_t>(first - buffer)};
}

// Writes `text` right-aligned in the columns first..last; leaves them blank when it
// is empty or does not fit.
bool put_right_aligned(std::string& line, std::size_t first, std::size_t last,
                       std::string_view text) {
  const std::size_t width = last - first + 1;
  if (text.empty() || text.size() > width) return false;
  std::copy(text.begin(), text.end(),
            line.begin() + static_cast<std::ptrdiff_t>(last - text.size()));
  return true;
}

// put_fixed's way for a value near a tie or large, kept out of its line so that the usual
// value's path stays short.
[[gnu::noinline]] bool put_fixed_exactly(std::string& line, std::size_t first, std::size_t last,
                                         double value, int decimals, bool plus, bool wraps) {
  char buffer[32];
  std::string_view text = fixed(value, decimals, plus, buffer);
  if (wraps && text == "24.0000") text = "0.0000";
  return put_right_aligned(line, first, last, text);
}

// How put_fixed wrote its value.
enum class Written {
  kNothing,  // it does not fit: the columns stay blank
  kUnits,    // from its whole number of units, given back
  kExactly,  // near a tie or large, by the exact conversion
};

// fixed(value, decimals, plus) written right-aligned in the columns first..last, or
// nothing when it does not fit. The usual value's digits are written straight from its
// whole number of units, set in `units`; `wrap` units (24 h) are written as 0.
template <int decimals>
[[gnu::always_inline]] inline Written put_fixed(std::string& line, std::size_t first,
                                                std::size_t last, double value, bool plus,
                                                unsigned long& units, long wrap = -1) {
  static constexpr double kScales[] = {1.0, 10.0, 100.0, 1000.0, 10000.0};
  const double scaled = std::fabs(value) * kScales[decimals];
  // Below 10^9 a double's spacing is under 1.2e-7, so adding 0.5 and truncating gives
  // the nearest whole number wherever the value is not within 1e-6 of a tie (nearbyint's,
  // without its call); within it, or beyond, fixed() decides.
  const double rounded = scaled < 1e9 ? static_cast<double>(static_cast<long>(scaled + 0.5)) : 0.0;
  if (!(scaled < 1e9 && std::fabs(std::fabs(scaled - rounded) - 0.5) > 1e-6)) {
    return put_fixed_exactly(line, first, last, value, decimals, plus, wrap >= 0)
               ? Written::kExactly
               : Written::kNothing;
  }
  units = static_cast<unsigned long>(rounded);
  if (static_cast<long>(units) == wrap) units = 0;
  const bool minus = std::signbit(value) && units != 0;
  static constexpr unsigned long kPowers[] = {1, 10, 100, 1000, 10000};
  unsigned long whole = units / kPowers[decimals];
  unsigned long fraction = units % kPowers[decimals];
  // The usual value has three whole digits at most: told by comparing, not dividing.
  std::size_t whole_digits = whole < 10 ? 1 : whole < 100 ? 2 : 3;
  for (unsigned long more = whole / 1000; more > 0; more /= 10) ++whole_digits;
  const std::size_t length = whole_digits +
                             (decimals > 0 ? static_cast<std::size_t>(decimals) + 1 : 0) +
                             (minus || plus ? 1 : 0);
  if (length > last - first + 1) return Written::kNothing;
  // Written from the last byte back, two digits at a time, through one pointer.
  char* at = line.data() + last;
  for (int i = 0; i + 1 < decimals; i += 2, fraction /= 100) {
    at -= 2;
    put_two_digits(at, static_cast<int>(fraction % 100));
  }
  if (decimals % 2 != 0) *--at = static_cast<char>('0' + fraction);
  if (decimals > 0) *--at = '.';
  for (; whole >= 100; whole /= 100) {
    at -= 2;
    put_two_digits(at, static_cast<int>(whole % 100));
  }
  if (whole >= 10) {
    at -= 2;
    put_two_digits(at, static_cast<int>(whole));
  } else {
    *--at = static_cast<char>('0' + whole);
  }
  if (minus || plus) *--at = minus ? '-' : '+';
  return Written::kUnits;
}

// How the fixed-column line's two positions were written.
struct WrittenPosition {
  Written ra = Written::kNothing;
  Written dec = Written::kNothing;
  unsigned long ra_units = 0;
  unsigned long dec_units = 0;
};

// write_fixed_column_line's work, telling how it wrote the positions.
[[gnu::always_inline]] inline WrittenPosition write_line(const TableRow& row, std::string& line) {
  // The line is blanked by one copy of a known size, which the compiler writes out, and
  // is sized only when it is not yet: the usual line is the last one reused.
  static constexpr std::array<char, kLineBytes> kBlankLine = [] {
    std::array<char, kLineBytes> blanks{};
    blanks.fill(' ');
    return blanks;
  }();
  line.resize(kLineBytes);
  char* const bytes = line.data();
  std::memcpy(bytes, kBlankLine.data(), kLineBytes);
  put_two_digits(bytes, row.year / 100);
  put_two_digits(bytes + 2, row.year % 100);
  put_two_digits(bytes + 5, row.month);
  put_two_digits(bytes + 8, row.day);
  put_two_digits(bytes + 11, row.hour);
  WrittenPosition written;
  if (row.ra_hours && *row.ra_hours >= 0.0 && *row.ra_hours <= 24.0) {
    written.ra = put_fixed<4>(line, 20, 27, *row.ra_hours, false, written.ra_units, 240000);
  }
  if (row.dec_degrees && std::fabs(*row.dec_degrees) <= 90.0) {
    written.dec = put_fixed<4>(line, 29, 37, *row.dec_degrees, true, written.dec_units);
  }
  unsigned long units = 0;
  if (row.elongation_degrees) put_fixed<1>(line, 56, 61, *row.elongation_degrees, false, units);
  if (row.magnitude &&
      put_fixed<1>(line, 70, 73, *row.magnitude, false, units) == Written::kNothing) {
    put_fixed<0>(line, 70, 73, *row.magnitude, false, units);
  }
  return written;
}

// The value numeric_prefix reads in a position's text: of one written from its units
// (at most 10^7, so exact in a Single) the one division read_four_decimal_field makes,
// +0 for zero; of any other, the text read.
Single position_value(Written written, unsigned long units, bool negative, std::string_view text) {
  if (written == Written::kUnits && units < 10000000) {
    if (units == 0) return 0.0f;
    const Single magnitude = static_cast<Single>(units) / Single{10000};
    return negative ? -magnitude : magnitude;
  }
  try {
    return four_decimal_or_numeric_prefix(text);
  } catch (const Failure&) {
    throw DataLineFailure("right ascension or declination too large to read");
  }
}

// A month, day or hour as its two written digits read.
int written_two_digits(int value) { return static_cast<int>(static_cast<unsigned>(value) % 100); }

}  // namespace

JulianDateReading read_julian_date(std::string_view text, TableRow& row) {
  const std::size_t point = std::min(text.find('.'), text.size());
  const long days = decimal_digits_value(text.substr(0, point));
  const std::optional<double> fraction =
      point == text.size() ? std::optional<double>(0.0) : parse_decimal(text.substr(point));
  if (days < 0 || !fraction) return JulianDateReading::kUnreadable;
  // Whole days and seconds from the midnight before; the fraction is below 1, so the
  // seconds are below a day and a half.
  double midnight = static_cast<double>(days) - 0.5;
  long seconds = std::lround((*fraction + 0.5) * 86400.0);
  if (seconds >= 86400) {
    seconds -= 86400;
    midnight += 1.0;
  }
  int year = 0, month = 0, day = 0;
  double day_fraction = 0.0;
  if (eraJd2cal(midnight, 0.0, &year, &month, &day, &day_fraction) != 0 || year < 0 ||
      year > 9999) {
    return JulianDateReading::kOutsideCalendar;
  }
  row.year = year;
  row.month = month;
  row.day = day;
  row.hour = static_cast<int>(seconds / 3600);
  return JulianDateReading::kRead;
}

void write_fixed_column_line(const TableRow& row, std::string& line) { write_line(row, line); }

void make_ephemeris_row(const TableRow& row, RowDates dates, std::string& line,
                        EphemerisRow& made) {
  const WrittenPosition written = write_line(row, line);
  const char* const bytes = line.data();
  // The columns of the line as row_from_fixed_columns cuts a line of full width.
  made.year_text = {bytes, 4};
  made.month_text = {bytes + 5, 2};
  made.day_text = {bytes + 8, 2};
  made.hour_text = {bytes + 11, 2};
  made.ra_text = {bytes + 19, 8};
  made.dec_text = {bytes + 28, 9};
  made.column56_text = {bytes + 55, 6};
  made.column70_text = {bytes + 69, 4};
  made.year = static_cast<Single>(row.year);
  made.ra_hours = position_value(written.ra, written.ra_units, false, made.ra_text);
  made.dec_degrees = position_value(written.dec, written.dec_units,
                                    std::signbit(row.dec_degrees.value_or(0.0)), made.dec_text);
  made.date.reset();
  if (dates == RowDates::kSkipped) return;
  made.date = calendar_hour(row.year, written_two_digits(row.month), written_two_digits(row.day),
                            written_two_digits(row.hour));
  if (!made.date && dates == RowDates::kRequired) {
    throw DataLineFailure("the date \"" + std::string(made.year_text) + " " +
                          std::string(made.month_text) + " " + std::string(made.day_text) + " " +
                          std::string(made.hour_text) +
                          "\" (year, month, day, hour) is not a date");
  }
}

namespace {

constexpr std::size_t kMaxReasonBytes = 1000;
constexpr std::string_view kCutMark = " ...";

bool is_folded(unsigned char byte) { return byte <= ' ' || byte == 127; }

// `text` with every run of blanks and control bytes made one blank and the ends trimmed.
std::string folded(std::string_view text) {
  std::string result;
  bool blank_pending = false;
  for (const char c : text) {
    if (is_folded(static_cast<unsigned char>(c))) {
      blank_pending = !result.empty();
      continue;
    }
    if (blank_pending) result += ' ';
    blank_pending = false;
    result += c;
  }
  return result;
}

// `text` (folded) cut to at most kMaxReasonBytes at the last blank within them, or, for
// one word that long, at the last whole UTF-8 character; true when it was cut.
bool cut_at_word(std::string& text) {
  if (text.size() <= kMaxReasonBytes) return false;
  std::size_t end = text.rfind(' ', kMaxReasonBytes);
  if (end == std::string::npos || end == 0) {
    end = kMaxReasonBytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  }
  text.resize(end);
  return true;
}

// Where the last line of `text` that holds more than blanks starts, and that line.
std::string_view last_line(std::string_view text, std::size_t& first) {
  std::size_t end = text.size();
  while (end > 0 && is_folded(static_cast<unsigned char>(text[end - 1]))) --end;
  const std::size_t start = end == 0 ? std::string_view::npos : text.find_last_of("\r\n", end - 1);
  first = start == std::string_view::npos ? 0 : start + 1;
  return text.substr(first, end - first);
}

bool holds_text(std::string_view text) {
  for (const char c : text) {
    if (!is_folded(static_cast<unsigned char>(c))) return true;
  }
  return false;
}

}  // namespace

std::string one_line_reason(std::string_view text) {
  std::string reason = folded(text);
  if (!cut_at_word(reason)) return reason;
  reason += kCutMark;
  // A service ends its message with what to do about it: that line stays.
  std::size_t hint_first = 0;
  const std::string_view hint = last_line(text, hint_first);
  if (holds_text(text.substr(0, hint_first))) {
    std::string hint_text = folded(hint);
    if (cut_at_word(hint_text)) hint_text += kCutMark;
    reason += ' ';
    reason += hint_text;
  }
  return reason;
}

bool reads_as_message(std::string_view line) {
  static constexpr std::array<std::string_view, 20> kWords = {
      "error",    "cannot",    "no ephemeris", "no matches", "not found",
      "unknown",  "ambiguous", "multiple",     "exceeds",    "invalid",
      "illegal",  "too many",  "insufficient", "no such",    "not allowed",
      "no tlist", "prior to",  "after a.d.",   "no object",  "no current"};
  for (const std::string_view word : kWords) {
    if (find_ignoring_ascii_case(line, word) != std::string_view::npos) return true;
  }
  return false;
}

}  // namespace quillmap
