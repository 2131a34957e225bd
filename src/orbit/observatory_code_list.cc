#include "orbit/observatory_code_list.h"

#include <array>
#include <charconv>
#include <cmath>
#include <utility>

#include "base/failure_and_stop.h"

namespace quillmap {

namespace {

constexpr std::string_view kHeading = "Code  Long.   cos      sin    Name";
constexpr std::string_view kEndOfList = "</pre>";

// The columns of one code's line (first byte, bytes).
constexpr std::pair<std::size_t, std::size_t> kLongitude{3, 10};
constexpr std::pair<std::size_t, std::size_t> kRhoCos{13, 8};
constexpr std::pair<std::size_t, std::size_t> kRhoSin{21, 9};
constexpr std::size_t kNameColumn = 30;

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

std::string_view column(std::string_view line, std::pair<std::size_t, std::size_t> field) {
  if (line.size() <= field.first) return {};
  return trimmed(line.substr(field.first, field.second));
}

bool is_code_character(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'); }

// The whole of `text` as a plain decimal (a sign allowed), or nothing.
bool read_number(std::string_view text, double& value) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

ObservatoryCode code_of_line(std::string_view line, std::size_t number) {
  const auto fail = [&](const std::string& why) -> ObservatoryCode {
    throw Failure("line " + std::to_string(number) + " of the observatory codes: " + why);
  };
  if (line.size() < 4 || !is_code_character(line[0]) || !is_code_character(line[1]) ||
      !is_code_character(line[2]) || line[3] != ' ') {
    return fail("no code of three letters or digits in columns 1-3");
  }
  ObservatoryCode code;
  code.code = line.substr(0, 3);
  code.name = column(line, {kNameColumn, std::string_view::npos});
  const std::array<std::string_view, 3> numbers = {column(line, kLongitude), column(line, kRhoCos),
                                                   column(line, kRhoSin)};
  if (numbers[0].empty() && numbers[1].empty() && numbers[2].empty()) return code;
  if (!read_number(numbers[0], code.longitude_deg) || !read_number(numbers[1], code.rho_cos_phi) ||
      !read_number(numbers[2], code.rho_sin_phi)) {
    return fail("a longitude, cos or sin that is no number");
  }
  if (code.longitude_deg < 0 || code.longitude_deg >= 360 || code.rho_cos_phi < 0 ||
      code.rho_cos_phi > 1.01 || std::abs(code.rho_sin_phi) > 1.01) {
    return fail("a longitude or parallax constant out of range");
  }
  code.on_earth = true;
  return code;
}

}  // namespace

std::vector<ObservatoryCode> read_observatory_code_list(std::string_view page) {
  std::vector<ObservatoryCode> codes;
  bool in_list = false;
  std::size_t number = 0;
  while (!page.empty()) {
    const std::size_t end = page.find('\n');
    std::string_view line = page.substr(0, end);
    page.remove_prefix(end == std::string_view::npos ? page.size() : end + 1);
    ++number;
    if (!in_list) {
      // The heading may follow the page's tags on its line.
      const std::size_t heading = line.find(kHeading);
      if (heading != std::string_view::npos) in_list = true;
      continue;
    }
    if (trimmed(line).starts_with(kEndOfList)) return codes;
    if (trimmed(line).empty()) continue;
    codes.push_back(code_of_line(line, number));
  }
  if (!in_list)
    throw Failure("the observatory codes: no heading \"" + std::string(kHeading) + "\"");
  return codes;
}

std::string unescaped_html_text(std::string_view name) {
  static constexpr std::array<std::pair<std::string_view, char>, 4> kReferences = {
      {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}}};
  std::string text;
  while (!name.empty()) {
    bool replaced = false;
    for (const auto& [reference, character] : kReferences) {
      if (name.starts_with(reference)) {
        text += character;
        name.remove_prefix(reference.size());
        replaced = true;
        break;
      }
    }
    if (!replaced) {
      text += name.front();
      name.remove_prefix(1);
    }
  }
  return text;
}

}  // namespace quillmap
