/*
 * Reads the dates and the step of an ephemeris window as a command line writes them. Both parsers
 * check the shape first, pass the digits to whole_number, and give nothing at the first misfit;
 * whether the date exists is left to calendar_hour.
 */
#include "elements/ephemeris_window.h"

#include <charconv>
#include <limits>

#include "text/decimal_digits.h"

namespace quillmap {

namespace {

// The whole number `text` holds as digits alone, or nothing.
std::optional<int> whole_number(std::string_view text) {
  int value = 0;
  // from_chars would take a minus sign, so the first character must be a digit; this refuses
  // "-1d".
  if (text.empty() || !is_decimal_digit(text.front())) return std::nullopt;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<CalendarHour> parse_window_date(std::string_view text) {
  // YYYY-MM-DD, then optionally THH.
  if (text.size() != 10 && text.size() != 13) return std::nullopt;
  // The length was checked first, so these positions exist.
  if (text[4] != '-' || text[7] != '-' || (text.size() == 13 && text[10] != 'T')) {
    return std::nullopt;
  }
  const std::optional<int> year = whole_number(text.substr(0, 4));
  const std::optional<int> month = whole_number(text.substr(5, 2));
  const std::optional<int> day = whole_number(text.substr(8, 2));
  const std::optional<int> hour = text.size() == 13 ? whole_number(text.substr(11, 2)) : 0;
  if (!year || !month || !day || !hour) return std::nullopt;
  return calendar_hour(*year, *month, *day, *hour);
}

std::optional<int> parse_window_step(std::string_view text) {
  if (text.size() < 2) return std::nullopt;
  const char unit = text.back();
  if (unit != 'd' && unit != 'h') return std::nullopt;
  const std::optional<int> count = whole_number(text.substr(0, text.size() - 1));
  const int per_unit = unit == 'd' ? 24 : 1;
  // Tested before multiplying, which could overflow. With a 32-bit int the most days are
  // 2147483647 / 24 = 89478485.
  if (!count || *count < 1 || *count > std::numeric_limits<int>::max() / per_unit) {
    return std::nullopt;
  }
  return *count * per_unit;
}

}  // namespace quillmap
