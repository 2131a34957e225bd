#include "text/typographic_signs.h"

#include <array>
#include <cstddef>

namespace quillmap {
namespace {

struct FoldedSign {
  std::string_view utf8;
  char ascii;
};

constexpr std::array<FoldedSign, 12> kFoldedSigns{{
    {"\xE2\x88\x92", '-'},  // U+2212 MINUS SIGN
    {"\xE2\x80\x90", '-'},  // U+2010 HYPHEN
    {"\xE2\x80\x91", '-'},  // U+2011 NON-BREAKING HYPHEN
    {"\xE2\x80\x92", '-'},  // U+2012 FIGURE DASH
    {"\xE2\x80\x93", '-'},  // U+2013 EN DASH
    {"\xEF\xB9\xA3", '-'},  // U+FE63 SMALL HYPHEN-MINUS
    {"\xEF\xBC\x8D", '-'},  // U+FF0D FULLWIDTH HYPHEN-MINUS
    {"\xEF\xBC\x8B", '+'},  // U+FF0B FULLWIDTH PLUS SIGN
    {"\xC2\xA0", ' '},      // U+00A0 NO-BREAK SPACE
    {"\xE2\x80\x87", ' '},  // U+2007 FIGURE SPACE
    {"\xE2\x80\x89", ' '},  // U+2009 THIN SPACE
    {"\xE2\x80\xAF", ' '},  // U+202F NARROW NO-BREAK SPACE
}};

// The sign that starts at `at`, or nullptr.
const FoldedSign* sign_at(std::string_view text, std::size_t at) {
  const std::string_view rest = text.substr(at);
  for (const FoldedSign& sign : kFoldedSigns) {
    if (rest.starts_with(sign.utf8)) return &sign;
  }
  return nullptr;
}

// True when the byte 160 at `at` is a Latin-1 no-break space: no UTF-8 lead byte
// stands right before it (a byte 160 after one is a continuation byte).
bool latin1_no_break_space_at(std::string_view text, std::size_t at) {
  if (static_cast<unsigned char>(text[at]) != 0xA0) return false;
  if (at == 0) return true;
  const auto before = static_cast<unsigned char>(text[at - 1]);
  return before < 0x80;
}

}  // namespace

bool has_typographic_signs(std::string_view text) {
  for (std::size_t at = 0; at < text.size(); ++at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    // Every sign begins with one of these bytes, which no sign holds inside it.
    if ((byte == 0xE2 || byte == 0xEF || byte == 0xC2) && sign_at(text, at)) return true;
    if (latin1_no_break_space_at(text, at)) return true;
  }
  return false;
}

std::string fold_typographic_signs(std::string_view text) {
  std::string folded;
  folded.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    if (const FoldedSign* sign = sign_at(text, at)) {
      folded += sign->ascii;
      at += sign->utf8.size();
    } else if (latin1_no_break_space_at(text, at)) {
      folded += ' ';
      ++at;
    } else {
      folded += text[at];
      ++at;
    }
  }
  return folded;
}

std::string_view with_typographic_signs_folded(std::string_view text, std::string& folded) {
  if (!has_typographic_signs(text)) return text;
  folded = fold_typographic_signs(text);
  return folded;
}

}  // namespace quillmap
