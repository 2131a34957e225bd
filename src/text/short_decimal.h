#ifndef QUILLMAP_TEXT_SHORT_DECIMAL_H_
#define QUILLMAP_TEXT_SHORT_DECIMAL_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace quillmap {

// The value of `text` when it is a short plain decimal: an optional sign, then at most 15
// digits with at most one point among them, at least one digit, nothing else (no blank).
// Nothing for any other text, which the caller reads the general way.
// The digits make a whole number below 10^15 and the decimals a power of ten up to
// 10^15, both exact doubles, so their one division is the correctly rounded value of the
// text, the double std::from_chars gives for it (W. D. Clinger, "How to read floating
// point numbers accurately", PLDI 1990, the fast path).
// Inline at every use, whatever their number: a call costs as much as a short text's
// digits (the chart's magnitude paid 14 instructions a record for it once it was outlined).
[[gnu::always_inline]] inline std::optional<double> short_decimal(std::string_view text) {
  static constexpr double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  const char* at = text.data();
  const char* const end = at + text.size();
  const bool negative = at != end && *at == '-';
  if (at != end && (*at == '-' || *at == '+')) ++at;
  // The digits before the point, then those after it; a text of more than 15 digits is
  // refused after the loops, so a wrapped sum is never used.
  std::uint64_t digits = 0;
  const char* const first_digit = at;
  for (; at != end && static_cast<unsigned>(*at - '0') <= 9; ++at) {
    digits = digits * 10 + static_cast<unsigned>(*at - '0');
  }
  std::size_t count = static_cast<std::size_t>(at - first_digit);
  std::size_t decimals = 0;
  if (at != end && *at == '.') {
    const char* const first_decimal = ++at;
    for (; at != end && static_cast<unsigned>(*at - '0') <= 9; ++at) {
      digits = digits * 10 + static_cast<unsigned>(*at - '0');
    }
    decimals = static_cast<std::size_t>(at - first_decimal);
    count += decimals;
  }
  if (at != end || count == 0 || count > 15) return std::nullopt;
  const double value = static_cast<double>(digits) / kPowers[decimals];
  return negative ? -value : value;
}

}  // namespace quillmap

#endif  // QUILLMAP_TEXT_SHORT_DECIMAL_H_
