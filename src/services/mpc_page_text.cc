#include "services/mpc_page_text.h"

#include <cstring>

#include "text/ascii_case.h"
#include "text/decimal_digits.h"
#include "text/words.h"

namespace quillmap {

namespace {

// The bytes of a tag's name read: more than the longest name that matters.
constexpr std::size_t kMaxTagName = 8;

// The byte an entity's name (between '&' and ';') stands for, or -1.
int entity_byte(std::string_view name) {
  if (name == "amp") return '&';
  if (name == "lt") return '<';
  if (name == "gt") return '>';
  if (name == "quot") return '"';
  if (name == "apos") return '\'';
  if (name == "nbsp") return ' ';
  if (name == "minus") return '-';
  if (name.size() < 2 || name[0] != '#') return -1;
  const bool hex = name[1] == 'x' || name[1] == 'X';
  const std::string_view digits = name.substr(hex ? 2 : 1);
  if (digits.empty() || digits.size() > 7) return -1;
  long value = 0;
  for (const char c : digits) {
    const char l = ascii_lower(c);
    int digit = -1;
    if (is_decimal_digit(l)) digit = l - '0';
    if (hex && l >= 'a' && l <= 'f') digit = l - 'a' + 10;
    if (digit < 0) return -1;
    value = value * (hex ? 16 : 10) + digit;
  }
  if (value == 0xA0) return ' ';
  if (value == 0x2212) return '-';
  return value > 255 ? '?' : static_cast<int>(value);
}

// The name of the tag whose text (between '<' and '>') is `inside`, as read_tag reads
// it byte by byte: the first run of bytes that are not blank, its first kMaxTagName
// bytes.
std::string_view tag_name_in(std::string_view inside) {
  std::size_t first = 0;
  while (first < inside.size() && is_blank(inside[first])) ++first;
  std::size_t last = first;
  while (last < inside.size() && !is_blank(inside[last]) && last - first < kMaxTagName) ++last;
  return inside.substr(first, last - first);
}

// True for `name` (as written) being `lower` (small letters) in any case.
bool is_tag(std::string_view name, std::string_view lower) {
  if (name.size() != lower.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (ascii_lower(name[i]) != lower[i]) return false;
  }
  return true;
}

}  // namespace

void MpcPageText::end_tag(std::string_view name) {
  if (name.size() > 4) return;
  if (is_tag(name, "pre")) in_pre_ = true;
  if (is_tag(name, "/pre")) in_pre_ = false;
  if (is_tag(name, "b")) {
    in_bold_ = true;
    if (!in_pre_) bold_.clear();  // a row in bold is no object's name
  }
  if (is_tag(name, "/b")) in_bold_ = false;
}

void append_decoded(std::string_view text, std::string& out) {
  constexpr std::size_t kLongestName = 10;
  while (!text.empty()) {
    const void* const found = std::memchr(text.data(), '&', text.size());
    const std::size_t amp =
        found ? static_cast<std::size_t>(static_cast<const char*>(found) - text.data())
              : text.size();
    out.append(text.data(), amp);
    if (amp == text.size()) return;
    text.remove_prefix(amp);
    const std::size_t semicolon = text.find(';', 1);
    if (semicolon != std::string_view::npos && semicolon - 1 <= kLongestName) {
      const int byte = entity_byte(text.substr(1, semicolon - 1));
      if (byte >= 0) {
        out += static_cast<char>(byte);
        text.remove_prefix(semicolon + 1);
        continue;
      }
    }
    out += '&';
    text.remove_prefix(1);
  }
}

std::string decode_entities(std::string_view text) {
  std::string decoded;
  decoded.reserve(text.size());
  append_decoded(text, decoded);
  return decoded;
}

void MpcPageText::split_line(std::string_view line, std::string& table, std::string& page) {
  table.clear();
  page.clear();
  const char* const begin = line.data();
  const char* const end = begin + line.size();
  const char* at = begin;
  if (in_tag_) at = begin + read_tag(line, 0);
  while (at != end) {
    if (*at == '<') {
      // A tag closed on its line, the usual case, is told from its name at once.
      const char* const close = static_cast<const char*>(
          std::memchr(at + 1, '>', static_cast<std::size_t>(end - at - 1)));
      if (close == nullptr) {
        at = begin + read_tag(line, static_cast<std::size_t>(at - begin));
        continue;
      }
      end_tag(tag_name_in(std::string_view(at + 1, static_cast<std::size_t>(close - at - 1))));
      at = close + 1;
      continue;
    }
    const void* const found = std::memchr(at, '<', static_cast<std::size_t>(end - at));
    const char* const next = found ? static_cast<const char*>(found) : end;
    take_run(std::string_view(at, static_cast<std::size_t>(next - at)), in_pre_ ? table : page);
    at = next;
  }
  if (in_bold_ && !in_pre_ && bold_.size() < kMaxBoldBytes) bold_ += ' ';
}

void MpcPageText::take_run(std::string_view run, std::string& out) {
  const std::size_t before = out.size();
  append_decoded(run, out);
  if (in_bold_ && !in_pre_ && bold_.size() < kMaxBoldBytes) {
    const std::string_view decoded = std::string_view(out).substr(before);
    bold_.append(decoded.substr(0, kMaxBoldBytes - bold_.size()));
  }
}

std::size_t MpcPageText::read_tag(std::string_view line, std::size_t i) {
  if (!in_tag_) {
    in_tag_ = true;
    tag_name_.clear();
    tag_name_done_ = false;
    ++i;  // the '<'
  }
  for (; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '>') {
      in_tag_ = false;
      end_tag(tag_name_);
      return i + 1;
    }
    if (tag_name_done_) {
      // The rest of the tag up to its '>' (its attributes) is skipped whole.
      const std::size_t close = line.find('>', i);
      if (close == std::string_view::npos) return line.size();
      i = close - 1;
      continue;
    }
    if (is_blank(c) || tag_name_.size() >= kMaxTagName) {
      tag_name_done_ = !tag_name_.empty() || !is_blank(c);
    } else {
      tag_name_ += ascii_lower(c);
    }
  }
  tag_name_done_ = tag_name_done_ || !tag_name_.empty();  // the line ends the name
  return i;
}

}  // namespace quillmap
