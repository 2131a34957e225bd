/*
 * Converts fixed-width packed dates, numbers and designations to their values, and numbers and
 * designations back again. The unpackers check the exact length before indexing, then decode
 * through shared helpers that return -1 for a bad character. The designation packers first split
 * the printed text, then have one helper build the six leading characters and append the seventh
 * themselves. Text that does not fit gives nullopt, or an empty string from the number packer; no
 * state is kept between calls.
 */
#include "designations/packed_forms.h"

#include <erfa.h>

namespace quillmap {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_upper(char c) { return c >= 'A' && c <= 'Z'; }

// The value of one base-62 digit: 0-9, then A-Z for 10-35 and a-z for 36-61; -1 for none.
int base62_digit(char c) {
  if (is_digit(c)) return c - '0';
  if (is_upper(c)) return c - 'A' + 10;
  if (c >= 'a' && c <= 'z') return c - 'a' + 36;
  return -1;
}

// Inverse of base62_digit for 0 to 61: 41 gives 'a' + 5, 'f'. The range is not checked here, so
// callers bound the value first.
char base62_char(int value) {
  if (value < 10) return static_cast<char>('0' + value);
  if (value < 36) return static_cast<char>('A' + value - 10);
  return static_cast<char>('a' + value - 36);
}

// The year of a century letter and two digits ("K20" 2020), or -1.
int packed_year(std::string_view three) {
  int century = 0;
  switch (three[0]) {
    case 'I':
      century = 18;
      break;
    case 'J':
      century = 19;
      break;
    case 'K':
      century = 20;
      break;
    default:
      return -1;
  }
  if (!is_digit(three[1]) || !is_digit(three[2])) return -1;
  return century * 100 + (three[1] - '0') * 10 + (three[2] - '0');
}

// A half-month letter (A-Y without I), or a designation's second letter (A-Z without I).
bool is_half_month(char c) { return is_upper(c) && c != 'I' && c != 'Z'; }
bool is_second_letter(char c) { return is_upper(c) && c != 'I'; }

// The cycle count of two characters: "00"-"99", then "A0" 100 ... "z9" 619; -1 for none.
int cycle_count(char tens, char units) {
  const int high = base62_digit(tens);
  if (high < 0 || !is_digit(units)) return -1;
  return high * 10 + (units - '0');
}

// The year, half-month letter and what follows it in a printed designation
// "YYYY L...", or nothing when it does not begin so or the year has no century letter.
struct PrintedDesignation {
  int year;
  char half_month;
  // A view into the parsed text, valid only as long as that text is.
  std::string_view rest;
};

std::optional<PrintedDesignation> printed_designation(std::string_view text) {
  // Six characters just hold the year, blank and letter; rest is then empty, so callers must allow
  // for that before reading its first character.
  if (text.size() < 6 || text[4] != ' ') return std::nullopt;
  int year = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    if (!is_digit(text[i])) return std::nullopt;
    year = year * 10 + (text[i] - '0');
  }
  if (year < 1800 || year > 2099 || !is_half_month(text[5])) return std::nullopt;
  return PrintedDesignation{year, text[5], text.substr(6)};
}

// The packed year, half-month and cycle count ("J95X" and "00"), or empty for a count
// outside 0 to 619.
std::string packed_head(const PrintedDesignation& designation, int count) {
  if (count < 0 || count > 619) return {};
  std::string packed;
  // printed_designation has held the year to 1800-2099, so the offset is 0 to 2: 1995 gives 19 -
  // 18 = 1, 'J'.
  packed += static_cast<char>('I' + (designation.year / 100 - 18));
  packed += static_cast<char>('0' + designation.year / 10 % 10);
  packed += static_cast<char>('0' + designation.year % 10);
  packed += designation.half_month;
  // Only the tens go in base 62: 418 splits into 41 and 8, written "f8".
  packed += base62_char(count / 10);
  packed += static_cast<char>('0' + count % 10);
  return packed;
}

// The whole number of a run of 1 to 3 digits, or -1.
int short_count(std::string_view digits) {
  // Three digits keep the value to 999, so it cannot overflow; the limit of 619 is left to
  // packed_head.
  if (digits.empty() || digits.size() > 3) return -1;
  int value = 0;
  for (const char c : digits) {
    if (!is_digit(c)) return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

std::optional<PackedDate> unpack_date(std::string_view packed) {
  if (packed.size() != 5) return std::nullopt;
  const int year = packed_year(packed.substr(0, 3));
  const int month = base62_digit(packed[3]);
  const int day = base62_digit(packed[4]);
  if (year < 0 || month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
  double zero_point, mjd;
  // The tests above pass any day up to 31; the nonzero status refuses one its month lacks, such as
  // 29 February 2023. The two Julian date parts are not used.
  if (eraCal2jd(year, month, day, &zero_point, &mjd) != 0) return std::nullopt;
  return PackedDate{year, month, day};
}

std::optional<long> unpack_number(std::string_view packed) {
  if (packed.size() != 5) return std::nullopt;
  // After '~' letters are allowed and are checked as they are decoded; otherwise these must be
  // digits, since the decimal sum below subtracts '0' unchecked.
  for (std::size_t i = 1; i < 5; ++i) {
    if (packed[0] != '~' && !is_digit(packed[i])) return std::nullopt;
  }
  if (packed[0] == '~') {
    long value = 0;
    for (std::size_t i = 1; i < 5; ++i) {
      const int digit = base62_digit(packed[i]);
      if (digit < 0) return std::nullopt;
      value = value * 62 + digit;
    }
    return 620000 + value;
  }
  const int leading = base62_digit(packed[0]);
  if (leading < 0) return std::nullopt;
  long rest = 0;
  for (std::size_t i = 1; i < 5; ++i) rest = rest * 10 + (packed[i] - '0');
  return leading * 10000L + rest;
}

std::string pack_number(long number) {
  constexpr long kLast = 620000L + 62L * 62 * 62 * 62 - 1;
  if (number < 0 || number > kLast) return {};
  std::string packed(5, '0');
  if (number >= 620000) {
    long value = number - 620000;
    packed[0] = '~';
    // Fills from the right through all four places, so small values keep their leading zeros: 62
    // leaves 0, then 1, giving "~0010".
    for (int i = 4; i >= 1; --i, value /= 62) packed[i] = base62_char(static_cast<int>(value % 62));
    return packed;
  }
  long rest = number % 10000;
  for (int i = 4; i >= 1; --i, rest /= 10) packed[i] = static_cast<char>('0' + rest % 10);
  packed[0] = base62_char(static_cast<int>(number / 10000));
  return packed;
}

std::optional<std::string> unpack_provisional_designation(std::string_view packed) {
  if (packed.size() != 7) return std::nullopt;
  const int year = packed_year(packed.substr(0, 3));
  const int count = cycle_count(packed[4], packed[5]);
  if (year < 0 || !is_half_month(packed[3]) || count < 0 || !is_second_letter(packed[6])) {
    return std::nullopt;
  }
  std::string designation = std::to_string(year) + ' ' + packed[3] + packed[6];
  if (count > 0) designation += std::to_string(count);
  return designation;
}

std::optional<std::string> unpack_comet_designation(std::string_view packed) {
  if (packed.size() != 7) return std::nullopt;
  // An upper-case last character is a second letter and marks the minor-planet form; a comet's own
  // form ends in '0' or a lower-case fragment letter.
  if (is_upper(packed[6])) return unpack_provisional_designation(packed);
  const int year = packed_year(packed.substr(0, 3));
  const int number = cycle_count(packed[4], packed[5]);
  const char fragment = packed[6];
  if (year < 0 || !is_half_month(packed[3]) || number < 1 ||
      !(fragment == '0' || (fragment >= 'a' && fragment <= 'z'))) {
    return std::nullopt;
  }
  std::string designation = std::to_string(year) + ' ' + packed[3] + std::to_string(number);
  if (fragment != '0') designation += std::string("-") + static_cast<char>(fragment - 'a' + 'A');
  return designation;
}

std::optional<std::string> pack_provisional_designation(std::string_view designation) {
  const std::optional<PrintedDesignation> printed = printed_designation(designation);
  if (!printed || printed->rest.empty() || !is_second_letter(printed->rest[0])) {
    return std::nullopt;
  }
  const std::string_view count_text = printed->rest.substr(1);
  // A missing count means 0; a malformed one becomes -1, which packed_head answers with an empty
  // string, as it does counts past 619.
  std::string packed = packed_head(*printed, count_text.empty() ? 0 : short_count(count_text));
  if (packed.empty()) return std::nullopt;
  return packed + printed->rest[0];
}

std::optional<std::string> pack_comet_designation(std::string_view designation) {
  const std::optional<PrintedDesignation> printed = printed_designation(designation);
  if (!printed) return std::nullopt;
  std::string_view number = printed->rest;
  char fragment = '0';
  if (const std::size_t dash = number.find('-'); dash != std::string_view::npos) {
    // Exactly one upper-case letter must follow the dash and end the text; testing the length
    // first keeps the index in range.
    if (dash + 2 != number.size() || !is_upper(number[dash + 1])) return std::nullopt;
    fragment = static_cast<char>(number[dash + 1] - 'A' + 'a');
    number = number.substr(0, dash);
  }
  const int count = short_count(number);
  // Refuses 0 and, as -1, anything but plain digits: "2019 LD2" stops here because "D2" is no
  // number.
  if (count < 1) return std::nullopt;
  std::string packed = packed_head(*printed, count);
  if (packed.empty()) return std::nullopt;
  return packed + fragment;
}

}  // namespace quillmap
