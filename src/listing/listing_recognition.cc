#include "listing/listing_recognition.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "base/failure_and_stop.h"
#include "listing/fixed_column_row.h"
#include "text/decimal_digits.h"
#include "text/field_text.h"
#include "text/words.h"

namespace quillmap {

namespace {

// A byte a reason of one line does not show as it is.
bool is_control(char c) { return static_cast<unsigned char>(c) < ' ' || c == 127; }

// The length of the number at the head of `text` in the listing's plain form, [sign]
// digits with at most one point (one digit at least), then an optional exponent;
// 0 when `text` does not begin with one.
std::size_t number_length(std::string_view text) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < text.size() && is_decimal_digit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && is_decimal_digit(text[i])) ++i, ++digits;
  }
  if (digits == 0) return 0;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    const std::size_t exponent_start = j;
    while (j < text.size() && is_decimal_digit(text[j])) ++j;
    if (j > exponent_start) i = j;
  }
  return i;
}

struct PositionField {
  std::size_t first;   // 1-based column
  std::size_t length;  // columns
};

std::string columns_of(PositionField field) {
  return "columns " + std::to_string(field.first) + "-" +
         std::to_string(field.first + field.length - 1);
}

// Nothing when `field` of `line` is blank or holds one number; else what it holds.
std::optional<std::string> unlike_listing_field(std::string_view line, PositionField field) {
  const std::string_view text = field_text(line, field.first, field.length);
  std::size_t start = 0;
  while (start < text.size() && is_blank(text[start])) ++start;
  if (start == text.size()) return std::nullopt;
  std::size_t end = start;
  while (end < text.size() && !is_blank(text[end])) ++end;
  std::size_t rest = end;
  while (rest < text.size() && is_blank(text[rest])) ++rest;
  // The word as the line holds it, also past the field, where a number typed a column
  // late runs on.
  std::size_t word_end = field.first - 1 + end;
  if (rest == text.size()) {
    while (word_end < line.size() && !is_blank(line[word_end])) ++word_end;
  }
  const std::size_t shown_end = std::max(word_end, field.first - 1 + text.size());
  const std::string_view shown = line.substr(field.first - 1, shown_end - (field.first - 1));
  std::string quoted = " (\"";
  for (const char c : shown) quoted += is_control(c) ? '?' : c;
  quoted += "\")";
  if (start == 0 && !is_blank(line[field.first - 2])) {
    return "a word runs into " + columns_of(field) + " from column " +
           std::to_string(field.first - 1) + quoted;
  }
  if (rest != text.size()) return columns_of(field) + " hold several words" + quoted;
  const std::string_view word =
      line.substr(field.first - 1 + start, word_end - (field.first - 1 + start));
  if (number_length(word) != word.size()) return columns_of(field) + " hold no number" + quoted;
  return std::nullopt;
}

}  // namespace

std::optional<std::string> unlike_listing_position(std::string_view data_line) {
  for (const PositionField field : {PositionField{20, 8}, PositionField{29, 9}}) {
    if (std::optional<std::string> unlike = unlike_listing_field(data_line, field)) return unlike;
  }
  return std::nullopt;
}

ListingLine listing_line(std::string_view line, std::string& unlike) {
  try {
    if (!row_from_fixed_columns(line, RowDates::kSkipped)) return ListingLine::kNone;
  } catch (const Failure&) {
    return ListingLine::kUnreadable;
  }
  std::optional<std::string> unlike_position = unlike_listing_position(line);
  if (!unlike_position) return ListingLine::kRow;
  unlike = std::move(*unlike_position);
  return ListingLine::kUnlikeListing;
}

}  // namespace quillmap
