#include "astronomy/equinox.h"

#include <cstddef>

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The value of `digits`, all of them decimal digits, as a whole number.
int whole_number(std::string_view digits) {
  int value = 0;
  for (const char c : digits) value = value * 10 + (c - '0');
  return value;
}

bool all_digits(std::string_view text) {
  for (const char c : text) {
    if (!is_digit(c)) return false;
  }
  return true;
}

// The year of "yyyy" or "yyyy.f" with one to three digits f, or nothing.
std::optional<double> epoch_year(std::string_view text) {
  constexpr std::size_t kYearDigits = 4;
  constexpr std::size_t kMaxFractionDigits = 3;
  const std::string_view year = text.substr(0, kYearDigits);
  if (year.size() != kYearDigits || !all_digits(year)) return std::nullopt;
  if (text.size() == kYearDigits) return whole_number(year);
  const std::string_view fraction = text.substr(kYearDigits + 1);
  if (text[kYearDigits] != '.' || fraction.empty() || fraction.size() > kMaxFractionDigits ||
      !all_digits(fraction)) {
    return std::nullopt;
  }
  int scale = 1;
  for (std::size_t i = 0; i < fraction.size(); ++i) scale *= 10;
  // One division of two exact whole numbers: the year is the nearest double to the
  // decimal as written.
  return static_cast<double>(whole_number(year) * scale + whole_number(fraction)) / scale;
}

}  // namespace

std::optional<Equinox> parse_equinox(std::string_view text) {
  if (text == "date") return Equinox{Equinox::Kind::kOfDate, 0.0};
  if (text.empty() || (text[0] != 'B' && text[0] != 'J')) return std::nullopt;
  const std::optional<double> year = epoch_year(text.substr(1));
  if (!year || *year < kEarliestEpoch || *year > kLatestEpoch) return std::nullopt;
  return Equinox{text[0] == 'B' ? Equinox::Kind::kBesselian : Equinox::Kind::kJulian, *year};
}

bool is_table_equinox(const Equinox& equinox) { return equinox == kTableEquinox; }
