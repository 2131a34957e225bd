#include "services/mpc_page_text.h"

#include <cstring>

#include "text/ascii_case.h"
#include "text/decimal_digits.h"
#include "text/words.h"

namespace quillmap {

namespace {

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

}  // namespace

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
  std::size_t i = 0;
  if (in_tag_) i = read_tag(line, 0);
  while (i < line.size()) {
    if (line[i] == '<') {
      i = read_tag(line, i);
      continue;
    }
    const std::size_t next = std::min(line.find('<', i), line.size());
    take_run(line.substr(i, next - i), in_pre_ ? table : page);
    i = next;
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
      if (tag_name_ == "pre") in_pre_ = true;
      if (tag_name_ == "/pre") in_pre_ = false;
      if (tag_name_ == "b") {
        in_bold_ = true;
        if (!in_pre_) bold_.clear();  // a row in bold is no object's name
      }
      if (tag_name_ == "/b") in_bold_ = false;
      return i + 1;
    }
    if (tag_name_done_) {
      // The rest of the tag up to its '>' (its attributes) is skipped whole.
      const std::size_t close = line.find('>', i);
      if (close == std::string_view::npos) return line.size();
      i = close - 1;
      continue;
    }
    if (is_blank(c) || tag_name_.size() >= 8) {
      tag_name_done_ = !tag_name_.empty() || !is_blank(c);
    } else {
      tag_name_ += ascii_lower(c);
    }
  }
  tag_name_done_ = tag_name_done_ || !tag_name_.empty();  // the line ends the name
  return i;
}

}  // namespace quillmap
