#include "chart/chart_text.h"

#include <charconv>
#include <cmath>
#include <utility>

namespace {

constexpr double kGlyphWidth = 0.6;
constexpr double kAscent = 0.8;
constexpr double kDescent = 0.25;

}  // namespace

double text_width(std::string_view text, double size) {
  int characters = 0;
  for (const char c : text) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++characters;  // not a continuation
  }
  return characters * kGlyphWidth * size;
}

Box ChartText::box() const {
  return {start.x, start.y - kAscent * size, start.x + text_width(text, size),
          start.y + kDescent * size};
}

ChartText text_at(std::string text, double left, double middle_y, double size, TextRole role) {
  const double baseline = middle_y + (kAscent - kDescent) / 2 * size;
  return {std::move(text), {left, baseline}, size, role};
}

std::string printable_ascii(std::string_view text) {
  std::string printable(text);
  for (char& c : printable) {
    if (c < 0x20 || c > 0x7E) c = '?';
  }
  return printable;
}

std::string fixed_number(double value, int decimals) {
  if (!std::isfinite(value)) return "0";
  char buffer[64];
  const auto [end, error] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  if (error != std::errc{}) return "0";
  std::string text(buffer, end);
  if (text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
  return text;
}
