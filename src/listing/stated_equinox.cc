#include "listing/stated_equinox.h"

#include <array>
#include <cstddef>

#include "text/ascii_case.h"

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_word_byte(char c) { return is_digit(c) || is_letter(c); }

// Where the word "equinox" ends in `line`, in any case, or npos.
std::size_t end_of_equinox_word(std::string_view line) {
  constexpr std::string_view kWord = "equinox";
  for (std::size_t at = 0; at + kWord.size() <= line.size(); ++at) {
    if (equal_ignoring_ascii_case(line.substr(at, kWord.size()), kWord)) return at + kWord.size();
  }
  return std::string_view::npos;
}

// True when `epoch` ("J2000") stands at `at` in `line` as a word of its own,
// optionally followed by ".0".
bool epoch_word_at(std::string_view line, std::size_t at, std::string_view epoch) {
  if (line.substr(at, epoch.size()) != epoch) return false;
  if (at > 0 && is_word_byte(line[at - 1])) return false;
  std::string_view rest = line.substr(at + epoch.size());
  if (rest.starts_with(".0")) rest.remove_prefix(2);
  if (rest.empty()) return true;
  if (is_word_byte(rest[0])) return false;
  return !(rest[0] == '.' && rest.size() > 1 && is_digit(rest[1]));
}

}  // namespace

std::optional<std::string_view> stated_equinox(std::string_view line) {
  constexpr std::array<std::string_view, 2> kEpochs = {"J2000", "B1950"};
  const std::size_t after = end_of_equinox_word(line);
  if (after == std::string_view::npos) return std::nullopt;
  for (std::size_t at = after; at < line.size(); ++at) {
    for (const std::string_view epoch : kEpochs) {
      if (epoch_word_at(line, at, epoch)) return epoch;
    }
  }
  return std::nullopt;
}
