#ifndef QUILLMAP_TEXT_DECIMAL_DIGITS_H_
#define QUILLMAP_TEXT_DECIMAL_DIGITS_H_

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace quillmap {

// Whole numbers written as a fixed run of decimal digits: a year, a month, the digits of
// an epoch. Unlike numeric_prefix, nothing but digits is taken: no blank, sign or point.

// True for the bytes 0 to 9.
inline bool is_decimal_digit(char byte) { return byte >= '0' && byte <= '9'; }

// True for a text of one or more bytes 0 to 9 and nothing else.
inline bool is_all_decimal_digits(std::string_view text) {
  if (text.empty()) return false;
  for (const char byte : text) {
    if (!is_decimal_digit(byte)) return false;
  }
  return true;
}

// The value of the four bytes at `bytes` when each is a decimal digit, -1 otherwise.
// The four are tested and combined as one word: a byte is a digit when its high half
// is 3 and stays 3 when 6 is added; the digit values are then added in pairs, and the
// pairs. A year of every listing line and the decimals of its positions are read here.
inline int four_digits_value(const char* bytes) {
  std::uint32_t word;
  std::memcpy(&word, bytes, sizeof word);
  if ((word & 0xF0F0F0F0u) != 0x30303030u || ((word + 0x06060606u) & 0xF0F0F0F0u) != 0x30303030u) {
    return -1;
  }
  // The first digit in the lowest byte, as on a little-endian machine.
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap32(word);
  word &= 0x0F0F0F0Fu;
  word = (word * 10 + (word >> 8)) & 0x00FF00FFu;
  return static_cast<int>((word * 100 + (word >> 16)) & 0xFFFFu);
}

// The value of `text` when it is exactly `Digits` decimal digits (1 to 9), -1 for any
// other text. Every digit is tested and added in a loop of known length, which the
// compiler unrolls; four digits, the year of every listing line, as one word.
template <std::size_t Digits>
inline int fixed_digits_value(std::string_view text) {
  static_assert(Digits >= 1 && Digits <= 9, "the value must fit an int");
  if (text.size() != Digits) return -1;
  if constexpr (Digits == 4) return four_digits_value(text.data());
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

}  // namespace quillmap

#endif  // QUILLMAP_TEXT_DECIMAL_DIGITS_H_
