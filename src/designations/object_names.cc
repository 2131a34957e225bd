#include "designations/object_names.h"

#include <utility>

#include "base/failure_and_stop.h"
#include "designations/packed_forms.h"
#include "listing/table_row.h"

namespace quillmap {

namespace {

bool all_digits(std::string_view text) {
  if (text.empty()) return false;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

bool has_lower_case(std::string_view text) {
  for (const char c : text) {
    if (c >= 'a' && c <= 'z') return true;
  }
  return false;
}

// "A, B, C and 4 more": the names shown, and how many others there are.
std::string listed(const std::vector<std::string>& names, std::uint64_t total) {
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) text += i + 1 == names.size() && total == names.size() ? " and " : ", ";
    text += one_line_reason(names[i]);
  }
  if (total > names.size()) text += " and " + std::to_string(total - names.size()) + " more";
  return text;
}

}  // namespace

std::string name_key(std::string_view name) {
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
  if (key.empty()) return;
  if (shown_.empty()) shown_ = std::string(trim_blanks(name));
  for (const std::string& known : keys_) {
    if (known == key) return;
  }
  keys_.push_back(std::move(key));
}

void ObjectNames::add_part(std::string_view part) {
  part = trim_blanks(part);
  if (part.empty()) return;
  add(part);
  if (all_digits(part)) {
    add(pack_number(std::stol(std::string(part.substr(0, 12)))));
    return;
  }
  // "1 Ceres" is a number and a name; "2024 AA" is one provisional designation, whose
  // year is no number of the object: a name has a lower-case letter.
  const std::size_t blank = part.find(' ');
  if (blank != std::string_view::npos && all_digits(part.substr(0, blank)) &&
      has_lower_case(part.substr(blank + 1))) {
    add_part(part.substr(0, blank));
    add(part.substr(blank + 1));
    // As the MPC prints it: "(1) Ceres".
    add("(" + std::string(part.substr(0, blank)) + ")" + std::string(part.substr(blank + 1)));
  }
  const std::size_t slash = part.find('/');
  if (slash != std::string_view::npos) {
    const std::string_view before = trim_blanks(part.substr(0, slash));
    if (!before.empty() && before[0] >= '0' && before[0] <= '9') add(before);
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
    add_part(printed);
    return;
  }
  add_part(printed.substr(open + 1, close - open - 1));
  add_part(printed.substr(0, open));
  add_part(printed.substr(close + 1));
}

bool ObjectNames::answers_to(std::string_view asked) const {
  const std::string key = name_key(asked);
  for (const std::string& known : keys_) {
    if (known == key) return true;
  }
  return false;
}

ObjectChoice::ObjectChoice(std::optional<std::string> asked) : asked_(std::move(asked)) {}

void ObjectChoice::offer(NamedElements object) {
  ++offered_;
  if (first_offered_.size() < kNamedCandidates) first_offered_.push_back(object.names.shown());
  if (asked_ && !object.names.answers_to(*asked_)) return;
  ++matched_;
  if (first_matched_.size() < kNamedCandidates) first_matched_.push_back(object.names.shown());
  if (!chosen_) chosen_ = std::move(object);
}

NamedElements ObjectChoice::chosen() {
  if (offered_ == 0) throw Failure("no orbital elements in the file");
  if (!asked_ && offered_ > 1) {
    throw Failure("the file holds the elements of " + std::to_string(offered_) +
                  " objects; choose one with --object: " + listed(first_offered_, offered_));
  }
  if (matched_ == 0) {
    throw Failure("no object '" + one_line_reason(*asked_) + "' in the file; it holds " +
                  listed(first_offered_, offered_));
  }
  if (matched_ > 1) {
    throw Failure("'" + one_line_reason(*asked_) + "' names " + std::to_string(matched_) +
                  " objects in the file: " + listed(first_matched_, matched_) +
                  "; give one designation");
  }
  return std::move(*chosen_);
}

}  // namespace quillmap
