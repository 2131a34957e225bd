#ifndef QUILLMAP_TEXT_WORDS_H_
#define QUILLMAP_TEXT_WORDS_H_

#include <string_view>
#include <vector>

namespace quillmap {

// Text cut at blanks and tabs.

// True for the bytes that part words: a blank or a tab.
inline bool is_blank(char c) { return c == ' ' || c == '\t'; }

// The blank-separated words of `text`, appended to `words` after clearing it.
void split_words(std::string_view text, std::vector<std::string_view>& words);

// True when `part` stands somewhere in `text`.
inline bool holds_part(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// `text` without the blanks and tabs around it.
std::string_view trim_blanks(std::string_view text);

}  // namespace quillmap

#endif  // QUILLMAP_TEXT_WORDS_H_
