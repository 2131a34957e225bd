#include "listing/listing_line.h"

#include "base/failure_and_stop.h"
#include "text/numeric_prefix.h"

namespace {

// The value of a year field of four digits, the usual case, or -1 for any other field.
// It is the value numeric_prefix reads there: every four-digit integer is a Single.
int four_digit_year(std::string_view field) {
  if (field.size() != 4) return -1;
  const auto digit = [field](std::size_t i) {
    return static_cast<unsigned>(static_cast<unsigned char>(field[i])) - unsigned{'0'};
  };
  const unsigned thousands = digit(0), hundreds = digit(1), tens = digit(2), units = digit(3);
  if (thousands > 9 || hundreds > 9 || tens > 9 || units > 9) return -1;
  return static_cast<int>(thousands * 1000 + hundreds * 100 + tens * 10 + units);
}

Single year_of(const ListingLine& line) {
  try {
    return numeric_prefix(line.year_text());
  } catch (const Failure&) {
    throw LineFailure("year too large to read");
  }
}

}  // namespace

bool is_data_line(const ListingLine& line) {
  if (const int year = four_digit_year(line.year_text()); year >= 0) {
    return year >= 2000 && year <= 2199;
  }
  const Single year_value = year_of(line);
  return !(year_value > 2199 || year_value < 2000);
}
