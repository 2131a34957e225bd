#ifndef QUILLMAP_ELEMENTS_ELEMENT_COLUMNS_H_
#define QUILLMAP_ELEMENTS_ELEMENT_COLUMNS_H_

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace quillmap {

// One field of a fixed-column line of orbital elements (the MPC's comet and minor-planet
// lines): its columns, from 1, both ends in, and its name in a reason. Each layout
// declares its fields once, for the rule that tells a line and for its reader.
struct ElementColumn {
  std::size_t first;
  std::size_t last;
  const char* what;
};

// The text of the field, as far as the line reaches.
std::string_view text_of(std::string_view line, const ElementColumn& column);

// The field as a reason names it: "perihelion distance (columns 31-39)".
std::string columns_named(const ElementColumn& column);

// The field's number (parse_real), or a LineFailure naming the field and its text:
// "perihelion distance (columns 31-39) is no number: '0.39l434'".
double number_in(std::string_view line, const ElementColumn& column);

// True when the field holds a digit somewhere.
bool holds_digit(std::string_view line, const ElementColumn& column);

// True when the columns between each two fields of `laid_out` (in their order on the
// line) hold only blanks.
bool blank_between(std::string_view line, std::span<const ElementColumn> laid_out);

}  // namespace quillmap

#endif  // QUILLMAP_ELEMENTS_ELEMENT_COLUMNS_H_
