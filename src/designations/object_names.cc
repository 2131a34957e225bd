#include "designations/object_names.h"

#include <optional>
#include <utility>

#include "designations/packed_forms.h"
#include "text/decimal_digits.h"
#include "text/typographic_signs.h"
#include "text/words.h"

namespace quillmap {

namespace {

bool has_lower_case(std::string_view text) {
  for (const char c : text) {
    if (c >= 'a' && c <= 'z') return true;
  }
  return false;
}

bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The number of a run of digits, at most 12 of them read (no object has more).
long number_of(std::string_view digits) { return std::stol(std::string(digits.substr(0, 12))); }

// A periodic comet's number and type as printed ("1P", "0073P"), or nothing.
std::optional<std::pair<long, char>> periodic_number(std::string_view text) {
  if (text.size() < 2 || !is_all_decimal_digits(text.substr(0, text.size() - 1)))
    return std::nullopt;
  const char type = text.back();
  if (type != 'P' && type != 'D' && type != 'I') return std::nullopt;
  return std::pair{number_of(text.substr(0, text.size() - 1)), type};
}

}  // namespace

std::string name_key(std::string_view name) {
  std::string folded;
  name = with_typographic_signs_folded(name, folded);
  std::string key;
  key.reserve(name.size());
  for (const char c : name) {
    if (c == ' ' || c == '\t') continue;
    key += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return key;
}

void ObjectNames::add(std::string_view name) {
  std::string key = name_key(name);
  if (key.empty() || (key.size() == 1 && is_letter(key[0]))) return;
  if (shown_.empty()) shown_ = std::string(trim_blanks(name));
  for (const std::string& known : keys_) {
    if (known == key) return;
  }
  keys_.push_back(std::move(key));
}

// The packed forms of a provisional designation ("2024 AA") or of a comet's
// ("C/1995 O1", "P/2005 R1-B"), when `part` is one.
void ObjectNames::add_designation_packed(std::string_view part) {
  if (const std::optional<std::string> packed = pack_provisional_designation(part)) {
    add(*packed);
    return;
  }
  if (part.size() > 2 && part[1] == '/' &&
      std::string_view("CPDXIA").find(part[0]) != std::string_view::npos) {
    if (const std::optional<std::string> packed = pack_comet_designation(part.substr(2))) {
      add(part[0] + *packed);  // "CJ95O010"
      add(*packed);            // "J95O010"
    }
  }
}

void ObjectNames::add_part(std::string_view part, bool number_packed) {
  part = trim_blanks(part);
  if (part.empty()) return;
  add(part);
  if (is_all_decimal_digits(part)) {
    if (number_packed) add(pack_number(number_of(part)));
    return;
  }
  add_designation_packed(part);
  if (const std::optional<std::pair<long, char>> periodic = periodic_number(part)) {
    add(std::to_string(periodic->first) + periodic->second);  // "0073P" as "73P"
    if (periodic->first <= 9999) {
      std::string packed = std::to_string(periodic->first);
      add(std::string(4 - packed.size(), '0') + packed + periodic->second);  // "0001P"
    }
  }
  // "1 Ceres" is a number and a name; "2024 AA" is one provisional designation, whose
  // year is no number of the object: a name has a lower-case letter.
  const std::size_t blank = part.find(' ');
  if (blank != std::string_view::npos && is_all_decimal_digits(part.substr(0, blank)) &&
      has_lower_case(part.substr(blank + 1))) {
    add_part(part.substr(0, blank), true);
    add(part.substr(blank + 1));
    // As the MPC prints it: "(1) Ceres".
    add("(" + std::string(part.substr(0, blank)) + ")" + std::string(part.substr(blank + 1)));
  }
  const std::size_t slash = part.find('/');
  if (slash != std::string_view::npos) {
    const std::string_view before = trim_blanks(part.substr(0, slash));
    if (!before.empty() && is_decimal_digit(before[0])) add_part(before, true);
    add(part.substr(slash + 1));
  }
}

void ObjectNames::add_printed(std::string_view printed) {
  printed = trim_blanks(printed);
  if (printed.empty()) return;
  if (shown_.empty()) shown_ = std::string(printed);
  add(printed);
  const std::size_t open = printed.find('(');
  const std::size_t close = printed.find(')', open == std::string_view::npos ? 0 : open);
  if (open == std::string_view::npos || close == std::string_view::npos) {
    add_part(printed, true);
    return;
  }
  // "(1) Ceres" gives the MPC's number; "Mars (499)" a service's own, no minor planet's.
  const std::string_view before = printed.substr(0, open);
  const std::string_view inside = trim_blanks(printed.substr(open + 1, close - open - 1));
  const std::string_view after = trim_blanks(printed.substr(close + 1));
  add_part(inside, trim_blanks(before).empty());
  add_part(before, true);
  add_part(after, true);
  // "(433) Eros" is also asked for as its number and name, "433 Eros".
  if (trim_blanks(before).empty() && is_all_decimal_digits(inside) && !after.empty()) {
    add(std::string(inside) + " " + std::string(after));
  }
}

bool ObjectNames::answers_to(std::string_view asked) const {
  const std::string key = name_key(asked);
  for (const std::string& known : keys_) {
    if (known == key) return true;
  }
  return false;
}

}  // namespace quillmap
