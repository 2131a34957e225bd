#ifndef QUILLMAP_TEXT_DECIMAL_DIGITS_H_
#define QUILLMAP_TEXT_DECIMAL_DIGITS_H_

#include <cstddef>
#include <string_view>

// Whole numbers written as a fixed run of decimal digits: a year, a month, the digits of
// an epoch. Unlike numeric_prefix, nothing but digits is taken: no blank, sign or point.

// True for the bytes 0 to 9.
inline bool is_decimal_digit(char byte) { return byte >= '0' && byte <= '9'; }

// The value of `text` when it is exactly `Digits` decimal digits (1 to 9), -1 for any
// other text. Every digit is tested and added in a loop of known length, which the
// compiler unrolls: a year field of every listing line is read here.
template <std::size_t Digits>
inline int fixed_digits_value(std::string_view text) {
  static_assert(Digits >= 1 && Digits <= 9, "the value must fit an int");
  if (text.size() != Digits) return -1;
  unsigned value = 0;
  for (std::size_t i = 0; i < Digits; ++i) {
    const unsigned digit = static_cast<unsigned char>(text[i]) - unsigned{'0'};
    if (digit > 9) return -1;
    value = value * 10 + digit;
  }
  return static_cast<int>(value);
}

// The value of `text` when it is one to nine decimal digits, -1 for any other text, the
// empty one included.
inline int decimal_digits_value(std::string_view text) {
  if (text.empty() || text.size() > 9) return -1;
  int value = 0;
  for (const char c : text) {
    if (!is_decimal_digit(c)) return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

#endif  // QUILLMAP_TEXT_DECIMAL_DIGITS_H_
