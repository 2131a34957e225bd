#ifndef QUILLMAP_TEXT_ASCII_CASE_H_
#define QUILLMAP_TEXT_ASCII_CASE_H_

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace quillmap {

// Case in the ASCII letters alone: a-z and A-Z. Every other byte, those of a UTF-8 or
// Latin-1 letter included, has no case and stays as it is.

// `byte` in upper case when it is one of a-z.
inline char ascii_upper(char byte) {
  return byte >= 'a' && byte <= 'z' ? static_cast<char>(byte - 'a' + 'A') : byte;
}

// `byte` in lower case when it is one of A-Z.
inline char ascii_lower(char byte) {
  return byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte - 'A' + 'a') : byte;
}

// True when `a` and `b` are the same bytes but for the case of a-z.
inline bool equal_ignoring_ascii_case(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return ascii_upper(x) == ascii_upper(y); });
}

// Where `part` first stands in `text`, the case of a-z aside, or npos.
inline std::size_t find_ignoring_ascii_case(std::string_view text, std::string_view part) {
  for (std::size_t at = 0; at + part.size() <= text.size(); ++at) {
    if (equal_ignoring_ascii_case(text.substr(at, part.size()), part)) return at;
  }
  return std::string_view::npos;
}

// True when `part` stands in `text`, the case of a-z aside.
inline bool contains_ignoring_ascii_case(std::string_view text, std::string_view part) {
  return find_ignoring_ascii_case(text, part) != std::string_view::npos;
}

// True when `text` begins with `prefix`, the case of a-z aside.
inline bool starts_with_ignoring_ascii_case(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         equal_ignoring_ascii_case(text.substr(0, prefix.size()), prefix);
}

// True when `text` ends with `end`, the case of a-z aside.
inline bool ends_with_ignoring_ascii_case(std::string_view text, std::string_view end) {
  return text.size() >= end.size() &&
         equal_ignoring_ascii_case(text.substr(text.size() - end.size()), end);
}

}  // namespace quillmap

#endif  // QUILLMAP_TEXT_ASCII_CASE_H_
