#include "batch/catalog_naming.h"

#include <algorithm>
#include <optional>

#include "designations/packed_forms.h"
#include "text/ascii_case.h"
#include "text/decimal_digits.h"
#include "text/words.h"

namespace quillmap {

namespace {

// `text` in capitals with every byte but letters, digits and '-' left out.
std::string kept_bytes(std::string_view text) {
  std::string name;
  for (const char c : text) {
    const char upper = ascii_upper(c);
    if (is_decimal_digit(upper) || (upper >= 'A' && upper <= 'Z') || upper == '-') name += upper;
  }
  return name;
}

// The printed designation before its parenthesis, or its number inside one for a
// numbered minor planet printed "(433) Eros".
std::string name_from_printed(std::string_view printed) {
  printed = trim_blanks(printed);
  if (printed.starts_with('(')) {
    const std::size_t close = printed.find(')');
    if (close != std::string_view::npos && is_all_decimal_digits(printed.substr(1, close - 1))) {
      std::string number(printed.substr(1, close - 1));
      if (number.size() < 5) number.insert(0, 5 - number.size(), '0');
      return number;
    }
  }
  // A numbered periodic comet, "1P/Halley": its number in four digits and its type.
  const std::size_t slash = printed.find('/');
  if (slash != std::string_view::npos && slash >= 2 && slash <= 5 &&
      is_all_decimal_digits(printed.substr(0, slash - 1))) {
    std::string number(printed.substr(0, slash - 1));
    number.insert(0, 4 - std::min<std::size_t>(4, number.size()), '0');
    return kept_bytes(number + printed[slash - 1]);
  }
  return kept_bytes(printed.substr(0, printed.find('(')));
}

// A comet line's columns 1-12: 1-4 the periodic number, 5 the type, 6-12 the packed
// provisional designation (a numbered comet's fragment: its letters at the end).
std::optional<std::string> comet_name(std::string_view columns) {
  if (columns.size() < 12) return std::nullopt;
  const std::string_view number = columns.substr(0, 4);
  const char type = columns[4];
  const std::string_view provisional = columns.substr(5, 7);
  if (is_all_decimal_digits(number)) {
    std::string name = std::string(number) + type;
    // A fragment: one or two lower-case letters at the end of the field ("b", "bt").
    const std::string_view fragment = trim_blanks(provisional);
    bool letters = !fragment.empty() && fragment.size() <= 2;
    for (const char c : fragment) letters = letters && c >= 'a' && c <= 'z';
    if (letters) name += "-" + std::string(fragment);
    return kept_bytes(name);
  }
  const std::optional<std::string> designation = unpack_comet_designation(provisional);
  if (!designation) return std::nullopt;
  return kept_bytes(std::string(1, type) + *designation);
}

// A minor planet line's columns 1-7: a packed number in 1-5, or a packed provisional
// designation in 1-7.
std::optional<std::string> minor_planet_name(std::string_view columns) {
  const std::string_view packed = trim_blanks(columns.substr(0, 7));
  if (packed.size() == 5) {
    if (const std::optional<long> number = unpack_number(packed)) {
      std::string digits = std::to_string(*number);
      if (digits.size() < 5) digits.insert(0, 5 - digits.size(), '0');
      return digits;
    }
  }
  if (packed.size() == 7) {
    if (const std::optional<std::string> designation = unpack_provisional_designation(packed)) {
      return kept_bytes(*designation);
    }
  }
  return std::nullopt;
}

}  // namespace

std::string catalog_name_of(const FileObject& object) {
  if (!object.packed_columns.empty()) {
    const std::optional<std::string> name =
        object.comet ? comet_name(object.packed_columns) : minor_planet_name(object.packed_columns);
    if (name && !name->empty()) return *name;
  }
  return name_from_printed(object.named.elements.designation);
}

}  // namespace quillmap
