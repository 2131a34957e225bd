#ifndef QUILLMAP_TEXT_DIGIT_SHAPE_H_
#define QUILLMAP_TEXT_DIGIT_SHAPE_H_

#include <cstddef>
#include <string_view>

#include "text/decimal_digits.h"

namespace quillmap {

// True when `text` begins with the shape `shape` ("dddd-dd-ddTdd:dd"): a decimal digit
// for each 'd' of it, every other byte as it stands. What follows is not looked at.
inline bool begins_with_digit_shape(std::string_view text, std::string_view shape) {
  if (text.size() < shape.size()) return false;
  for (std::size_t i = 0; i < shape.size(); ++i) {
    if (shape[i] == 'd' ? !is_decimal_digit(text[i]) : text[i] != shape[i]) return false;
  }
  return true;
}

}  // namespace quillmap

#endif  // QUILLMAP_TEXT_DIGIT_SHAPE_H_
