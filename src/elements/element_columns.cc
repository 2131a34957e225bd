/*
 * Reads fields of a fixed-column line by their column ranges; the number and digit tests both cut
 * their text through text_of, and a failed number is reported with the field's name and columns.
 */
#include "elements/element_columns.h"

#include <optional>

#include "base/failure_and_stop.h"
#include "elements/elements_values.h"
#include "listing/table_row.h"

namespace quillmap {

std::string_view text_of(std::string_view line, const ElementColumn& column) {
  return columns(line, column.first, column.last);
}

std::string columns_named(const ElementColumn& column) {
  return std::string(column.what) + " (columns " + std::to_string(column.first) + "-" +
         std::to_string(column.last) + ")";
}

double number_in(std::string_view line, const ElementColumn& column) {
  const std::optional<double> value = parse_real(text_of(line, column));
  if (!value) {
    throw LineFailure(columns_named(column) + " is no number: '" +
                      one_line_reason(text_of(line, column)) + "'");
  }
  return *value;
}

bool holds_digit(std::string_view line, const ElementColumn& column) {
  return text_of(line, column).find_first_of("0123456789") != std::string_view::npos;
}

bool blank_between(std::string_view line, std::span<const ElementColumn> laid_out) {
  for (std::size_t i = 1; i < laid_out.size(); ++i) {
    // The gap runs from just after one field to just before the next: fields 1-4 and 6-9 leave
    // column 5. With fewer than two fields there is no gap and the answer is true.
    if (!blank_columns(line, laid_out[i - 1].last + 1, laid_out[i].first - 1)) return false;
  }
  return true;
}

}  // namespace quillmap
