#include "text/numeric_prefix.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "base/failure_and_stop.h"

namespace {

// Only this many significant digits take part in the value; later ones count as zeros.
constexpr int kSignificantDigits = 18;
// The exponent's digits are read up to this magnitude and held there.
constexpr std::int64_t kExponentLimit = 9999;
// Decimal exponents (of the leading digit) at which the value leaves the range the
// conversion handles: from 10^4932 on it is +-2^127, below 10^-4933 it is 0.
constexpr std::int64_t kHugeExponent = 4932;
// Any value of 10^39 or more is beyond the largest Single; any value below 10^-46 is
// below half the smallest subnormal (2^-150, about 7.0e-46) and so rounds to 0.
constexpr std::int64_t kOverflowExponent = 39;
constexpr std::int64_t kVanishingExponent = -47;

constexpr std::uint32_t kSignBit = 0x80000000u;
constexpr std::uint32_t kInfinityBits = 0x7F800000u;
constexpr std::uint32_t kTwoToThe127Bits = 0x7F000000u;

constexpr std::array<std::uint64_t, 19> kPowersOfTen = {
    1ull,
    10ull,
    100ull,
    1000ull,
    10000ull,
    100000ull,
    1000000ull,
    10000000ull,
    100000000ull,
    1000000000ull,
    10000000000ull,
    100000000000ull,
    1000000000000ull,
    10000000000000ull,
    100000000000000ull,
    1000000000000000ull,
    10000000000000000ull,
    100000000000000000ull,
    1000000000000000000ull,
};

// Powers of ten that a Single holds exactly (5^10 < 2^24).
constexpr std::array<Single, 11> kExactSinglePowersOfTen = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f,
                                                            1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
constexpr std::uint64_t kExactSingleSignificandLimit = std::uint64_t{1} << 24;

bool is_leading_space(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// The value of `c` as a digit of `base` (2, 8 or 16), or -1 when it is none.
int digit_value(char c, int base) {
  int value = -1;
  if (c >= '0' && c <= '9') {
    value = c - '0';
  } else if (c >= 'A' && c <= 'F') {
    value = c - 'A' + 10;
  } else if (c >= 'a' && c <= 'f') {
    value = c - 'a' + 10;
  }
  return value < base ? value : -1;
}

// The integer after "&": `text` starts at the byte that follows the "&".
Single ampersand_integer(std::string_view text) {
  int base = 8;
  std::size_t i = 0;
  if (!text.empty()) {
    switch (text[0]) {
      case 'B':
      case 'b':
        base = 2;
        i = 1;
        break;
      case 'H':
      case 'h':
        base = 16;
        i = 1;
        break;
      case 'O':
      case 'o':
      case 'Q':
      case 'q':
        i = 1;
        break;
      default:
        break;
    }
  }
  std::uint32_t value = 0;
  bool any_digit = false;
  bool too_large = false;
  for (; i < text.size(); ++i) {
    const int digit = digit_value(text[i], base);
    if (digit < 0) break;
    any_digit = true;
    value = value * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(digit);
    if (value > 0xFFFFu) {
      too_large = true;
      value = 0xFFFFu + 1;  // held, so that later digits cannot wrap it around
    }
  }
  if (!any_digit || too_large) return 0.0f;
  return static_cast<Single>(static_cast<std::int16_t>(static_cast<std::uint16_t>(value)));
}

// A decimal number as scanned: significand * 10^power, with the sign apart. The
// significand carries no trailing zeros and has `digit_count` digits; it is 0 when
// every digit read was a zero.
struct DecimalNumber {
  bool any_digit = false;
  bool negative = false;
  std::uint64_t significand = 0;
  int digit_count = 0;
  std::int64_t power = 0;
};

// Reads [sign] digits [. digits] [exponent] from the start of `text`.
DecimalNumber scan_decimal(std::string_view text) {
  DecimalNumber number;
  std::size_t i = 0;
  const std::size_t n = text.size();
  if (i < n && (text[i] == '+' || text[i] == '-')) {
    number.negative = text[i] == '-';
    ++i;
  }
  bool seen_point = false;
  int kept_digits = 0;          // significant digits kept, trailing zeros included
  std::int64_t held_zeros = 0;  // trailing zeros of the kept digits not yet in the significand
  for (; i < n; ++i) {
    const char c = text[i];
    if (c == '.') {
      if (seen_point) break;
      seen_point = true;
      continue;
    }
    const unsigned digit = static_cast<unsigned char>(c) - unsigned{'0'};
    if (digit > 9) break;
    number.any_digit = true;
    if (seen_point) --number.power;
    if (kept_digits == 0 && digit == 0) continue;  // a leading zero adds nothing
    if (kept_digits == kSignificantDigits) {
      ++number.power;  // a digit past the kept ones counts as a zero
      continue;
    }
    ++kept_digits;
    if (digit == 0) {
      ++held_zeros;
    } else {
      number.significand = number.significand * kPowersOfTen[held_zeros + 1] + digit;
      held_zeros = 0;
    }
  }
  number.power += held_zeros;
  number.digit_count = kept_digits - static_cast<int>(held_zeros);

  if (i < n && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    ++i;
    bool negative_exponent = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
      negative_exponent = text[i] == '-';
      ++i;
    }
    std::int64_t exponent = 0;
    for (; i < n; ++i) {
      const unsigned digit = static_cast<unsigned char>(text[i]) - unsigned{'0'};
      if (digit > 9) break;
      exponent = exponent * 10 + digit;
      if (exponent > kExponentLimit) exponent = kExponentLimit;
    }
    number.power += negative_exponent ? -exponent : exponent;
  }
  return number;
}

// A fixed-width unsigned integer, wide enough for every product and quotient the exact
// rounding below forms (at most about 240 bits).
class WideInteger {
 public:
  explicit WideInteger(std::uint64_t value) {
    limbs_[0] = static_cast<std::uint32_t>(value);
    limbs_[1] = static_cast<std::uint32_t>(value >> 32);
  }

  void multiply(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (std::uint32_t& limb : limbs_) {
      const std::uint64_t product = std::uint64_t{limb} * factor + carry;
      limb = static_cast<std::uint32_t>(product);
      carry = product >> 32;
    }
  }

  void multiply_by_power_of_ten(std::int64_t count) {
    for (; count >= 9; count -= 9) multiply(1000000000u);
    multiply(static_cast<std::uint32_t>(kPowersOfTen[count]));
  }

  void shift_left(std::int64_t bits) {
    const std::size_t whole = static_cast<std::size_t>(bits / 32);
    const int part = static_cast<int>(bits % 32);
    for (std::size_t i = kLimbs; i-- > 0;) {
      std::uint32_t limb = i >= whole ? limbs_[i - whole] << part : 0;
      if (part != 0 && i >= whole + 1) limb |= limbs_[i - whole - 1] >> (32 - part);
      limbs_[i] = limb;
    }
  }

  void shift_right_one() {
    for (std::size_t i = 0; i < kLimbs; ++i) {
      const std::uint32_t high = i + 1 < kLimbs ? limbs_[i + 1] << 31 : 0;
      limbs_[i] = (limbs_[i] >> 1) | high;
    }
  }

  // Requires *this >= other.
  void subtract(const WideInteger& other) {
    std::uint64_t borrow = 0;
    for (std::size_t i = 0; i < kLimbs; ++i) {
      const std::uint64_t difference = std::uint64_t{limbs_[i]} - other.limbs_[i] - borrow;
      limbs_[i] = static_cast<std::uint32_t>(difference);
      borrow = (difference >> 32) & 1;
    }
  }

  int bit_length() const {
    for (std::size_t i = kLimbs; i-- > 0;) {
      if (limbs_[i] != 0) return static_cast<int>(32 * i) + std::bit_width(limbs_[i]);
    }
    return 0;
  }

  bool is_zero() const { return bit_length() == 0; }

  bool less_than(const WideInteger& other) const {
    for (std::size_t i = kLimbs; i-- > 0;) {
      if (limbs_[i] != other.limbs_[i]) return limbs_[i] < other.limbs_[i];
    }
    return false;
  }

 private:
  static constexpr std::size_t kLimbs = 10;
  std::array<std::uint32_t, kLimbs> limbs_{};
};

// floor(numerator / denominator) for a quotient known to be below 2^32; leaves the
// remainder in `numerator`.
std::uint64_t divide_small_quotient(WideInteger& numerator, WideInteger denominator) {
  constexpr int kTopBit = 31;
  denominator.shift_left(kTopBit);
  std::uint64_t quotient = 0;
  for (int bit = kTopBit; bit >= 0; --bit) {
    if (!numerator.less_than(denominator)) {
      numerator.subtract(denominator);
      quotient |= std::uint64_t{1} << bit;
    }
    denominator.shift_right_one();
  }
  return quotient;
}

// The bits of the Single nearest to significand * 10^power (ties to even), for
// 0 < significand < 10^18 and a value between 10^-47 and 10^39. A result of
// kInfinityBits or more means the value is too large for a Single.
std::uint64_t nearest_single_bits(std::uint64_t significand, std::int64_t power) {
  WideInteger numerator(significand);
  WideInteger denominator(1);
  if (power >= 0) {
    numerator.multiply_by_power_of_ten(power);
  } else {
    denominator.multiply_by_power_of_ten(-power);
  }
  // floor(log2(value)) is this or one more.
  const std::int64_t low_log2 = numerator.bit_length() - denominator.bit_length() - 1;
  // Scale by 2^-scale so that the quotient holds two bits below the last bit the
  // Single keeps (at most 27 bits in all); subnormals keep their bits from 2^-149 on.
  constexpr std::int64_t kSmallestUnitLog2 = -149;
  constexpr int kSingleBits = 24;
  const std::int64_t scale =
      (low_log2 - (kSingleBits - 1) > kSmallestUnitLog2 ? low_log2 - (kSingleBits - 1)
                                                        : kSmallestUnitLog2) -
      2;
  if (scale < 0) {
    numerator.shift_left(-scale);
  } else {
    denominator.shift_left(scale);
  }
  const std::uint64_t quotient = divide_small_quotient(numerator, denominator);
  const bool inexact = !numerator.is_zero();

  // The weight of the last bit the Single keeps, and the bits of the quotient below it.
  const std::int64_t natural_unit = scale + std::bit_width(quotient) - kSingleBits;
  const std::int64_t unit = natural_unit > kSmallestUnitLog2 ? natural_unit : kSmallestUnitLog2;
  const int dropped = static_cast<int>(unit - scale);
  std::uint64_t kept = quotient >> dropped;
  const std::uint64_t half = std::uint64_t{1} << (dropped - 1);
  const std::uint64_t rest = quotient & ((half << 1) - 1);
  if (rest > half || (rest == half && (inexact || (kept & 1) != 0))) ++kept;
  // A normal Single's bits are (biased exponent << 23) + fraction, which is
  // ((unit + 149) << 23) + kept for its 24-bit significand `kept`; a subnormal's are
  // `kept` itself, with unit -149. A carry out of 24 bits moves into the exponent.
  return (static_cast<std::uint64_t>(unit - kSmallestUnitLog2) << (kSingleBits - 1)) + kept;
}

Single with_sign(std::uint64_t magnitude_bits, bool negative) {
  std::uint32_t bits = static_cast<std::uint32_t>(magnitude_bits);
  if (negative && bits != 0) bits |= kSignBit;
  return std::bit_cast<Single>(bits);
}

[[noreturn]] void fail_too_large() { throw Failure("number too large"); }

// Short decimals, the fields of every listing line and table row, take one float
// operation on exact operands; the rest go through exact integer arithmetic, after the
// magnitudes far outside the Singles are settled by their decimal exponent alone.
Single round_to_single(const DecimalNumber& number) {
  if (number.significand == 0) return 0.0f;
  if (number.significand < kExactSingleSignificandLimit && number.power >= -10 &&
      number.power <= 10) {
    // Both operands are exact, so one correctly rounded operation is the whole rounding.
    const Single significand = static_cast<Single>(number.significand);
    const Single scale = kExactSinglePowersOfTen[static_cast<std::size_t>(
        number.power < 0 ? -number.power : number.power)];
    const Single magnitude = number.power < 0 ? significand / scale : significand * scale;
    return number.negative ? -magnitude : magnitude;
  }
  const std::int64_t leading_exponent = number.power + number.digit_count - 1;
  if (leading_exponent >= kHugeExponent) return with_sign(kTwoToThe127Bits, number.negative);
  if (leading_exponent >= kOverflowExponent) fail_too_large();
  if (leading_exponent <= kVanishingExponent) return 0.0f;
  const std::uint64_t bits = nearest_single_bits(number.significand, number.power);
  if (bits >= kInfinityBits) fail_too_large();
  return with_sign(bits, number.negative);
}

// The common short form, [sign] at most 7 digits with at most one point and no
// exponent, as in every field of a listing line and a table row: its digits form a
// significand below 2^24 and its point a power of ten a Single holds exactly, so one
// division rounds it exactly. Sets `value` and returns true for such a text; returns
// false, having set nothing, for every other text.
bool read_short_decimal(std::string_view text, Single& value) {
  constexpr int kMostDigits = 7;
  std::size_t i = 0;
  const std::size_t n = text.size();
  const bool negative = i < n && text[i] == '-';
  if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
  std::uint32_t significand = 0;
  int digits = 0;
  int digits_before_point = -1;  // -1 until the point
  for (; i < n; ++i) {
    const unsigned digit = static_cast<unsigned char>(text[i]) - unsigned{'0'};
    if (digit <= 9) {
      significand = significand * 10 + digit;
      ++digits;
    } else if (text[i] == '.' && digits_before_point < 0) {
      digits_before_point = digits;
    } else {
      break;
    }
  }
  if (digits == 0 || digits > kMostDigits) return false;
  const int fraction_digits = digits_before_point < 0 ? 0 : digits - digits_before_point;
  if (i < n && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    return false;
  }
  const Single magnitude =
      fraction_digits > 0 ? static_cast<Single>(significand) /
                                kExactSinglePowersOfTen[static_cast<std::size_t>(fraction_digits)]
                          : static_cast<Single>(significand);
  value = negative ? -magnitude : magnitude;
  return true;
}

}  // namespace

Single numeric_prefix(std::string_view text) {
  std::size_t start = 0;
  while (start < text.size() && is_leading_space(text[start])) ++start;
  text.remove_prefix(start);
  if (!text.empty() && text[0] == '&') return ampersand_integer(text.substr(1));
  if (Single value; read_short_decimal(text, value)) return value == 0 ? 0.0f : value;
  const DecimalNumber number = scan_decimal(text);
  if (!number.any_digit) return 0.0f;
  return round_to_single(number);
}
