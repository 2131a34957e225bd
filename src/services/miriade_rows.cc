#include "services/miriade_rows.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <span>

#include "astronomy/calendar.h"
#include "text/decimal_digits.h"
#include "text/short_decimal.h"
#include "text/typographic_signs.h"

namespace quillmap {

namespace {

// The exponent at most written out: a Julian date's is 6.
constexpr int kMaxExponent = 20;

}  // namespace

namespace {

// Where the exponent's mark ('e' or 'E') of `text` stands, or its size: the first of
// either, each sought by memchr.
std::size_t exponent_mark(std::string_view text) {
  std::size_t mark = text.size();
  for (const char letter : {'e', 'E'}) {
    if (const void* found = std::memchr(text.data(), letter, mark)) {
      mark = static_cast<std::size_t>(static_cast<const char*>(found) - text.data());
    }
  }
  return mark;
}

}  // namespace

bool plain_julian_date(std::string_view text, std::string& plain) {
  const std::size_t mark = exponent_mark(text);
  if (mark == text.size()) {
    plain.assign(text);
    return true;
  }
  const std::string_view mantissa = text.substr(0, mark);
  std::string_view exponent_text = text.substr(mark + 1);
  bool negative = false;
  if (!exponent_text.empty() && (exponent_text.front() == '+' || exponent_text.front() == '-')) {
    negative = exponent_text.front() == '-';
    exponent_text.remove_prefix(1);
  }
  if (exponent_text.empty() || exponent_text.size() > 2) return false;
  int exponent = 0;
  for (const char c : exponent_text) {
    if (!is_decimal_digit(c)) return false;
    exponent = exponent * 10 + (c - '0');
  }
  if (exponent > kMaxExponent) return false;
  if (negative) exponent = -exponent;
  // The digits of the mantissa, gathered in `plain` itself, and where its point stands
  // among them.
  plain.clear();
  std::size_t point = std::string::npos;
  for (const char c : mantissa) {
    if (c == '.' && point == std::string::npos) {
      point = plain.size();
    } else if (is_decimal_digit(c)) {
      plain += c;
    } else {
      return false;
    }
  }
  if (plain.empty()) return false;
  if (point == std::string::npos) point = plain.size();
  long at = static_cast<long>(point) + exponent;
  if (at <= 0) {
    plain.insert(0, static_cast<std::size_t>(1 - at), '0');
    at = 1;
  }
  const auto place = static_cast<std::size_t>(at);
  if (place > plain.size()) plain.append(place - plain.size(), '0');
  if (place < plain.size()) plain.insert(place, 1, '.');
  return true;
}

namespace {

// The number of the `count` digits at `text`, or -1.
int digits_at(std::string_view text, std::size_t at, std::size_t count) {
  if (at + count > text.size()) return -1;
  return decimal_digits_value(text.substr(at, count));
}

// "YYYY-MM-DDTHH:MM:SS", the seconds with any decimals, or nothing after the minutes.
bool read_iso_date(std::string_view text, TableRow& row) {
  if (text.size() < 16 || text[4] != '-' || text[7] != '-' || (text[10] != 'T') ||
      text[13] != ':') {
    return false;
  }
  const int year = digits_at(text, 0, 4), month = digits_at(text, 5, 2);
  const int day = digits_at(text, 8, 2), hour = digits_at(text, 11, 2);
  const int minute = digits_at(text, 14, 2);
  if (year < 0 || month < 0 || day < 0 || hour < 0 || minute < 0 || minute > 59) return false;
  std::string_view seconds = text.substr(16);
  if (!seconds.empty()) {
    if (seconds.front() != ':') return false;
    seconds.remove_prefix(1);
    const std::optional<double> value = parse_decimal(seconds);
    if (!value || !is_decimal_digit(seconds.front()) || !(*value < 60.0)) return false;
  }
  if (!calendar_hour(year, month, day, hour)) return false;
  row.year = year;
  row.month = month;
  row.day = day;
  row.hour = hour;
  return true;
}

}  // namespace

JulianDateReading read_miriade_date(std::string_view text, TableRow& row, std::string& plain) {
  if (text.size() > 4 && text[4] == '-') {
    return read_iso_date(text, row) ? JulianDateReading::kRead : JulianDateReading::kUnreadable;
  }
  // A plain decimal, as Miriade wrote it before, is read where it stands.
  if (exponent_mark(text) == text.size()) return read_julian_date(text, row);
  if (!plain_julian_date(text, plain)) return JulianDateReading::kUnreadable;
  return read_julian_date(plain, row);
}

MiriadeRowCells::MiriadeRowCells(const MiriadeLayout& layout)
    : layout_(layout), cell_of_field_(layout.fields, nullptr) {
  cell_of_field_[layout.date] = &date_;
  cell_of_field_[layout.ra] = &ra_;
  cell_of_field_[layout.dec] = &dec_;
  if (layout.magnitude) cell_of_field_[*layout.magnitude] = &magnitude_;
  if (layout.elongation) cell_of_field_[*layout.elongation] = &elongation_;
}

void MiriadeRowCells::start_cell() {
  kept_ = count_ < cell_of_field_.size() ? cell_of_field_[count_] : nullptr;
  ++count_;
  if (kept_ != nullptr) {
    kept_->size = 0;
    kept_->too_long = false;
    kept_->high_byte = false;
  }
}

namespace {

// Copies the `Bytes` bytes at `from` to `to` as one word, or'ed into `seen`.
template <std::size_t Bytes>
void copy_word(const char* from, char* to, std::uint64_t& seen) {
  std::uint64_t word = 0;
  std::memcpy(&word, from, Bytes);
  std::memcpy(to, &word, Bytes);
  seen |= word;
}

}  // namespace

// A cell's text is a few bytes: copied a word at a time (the last word, or the two
// halves of a short text, overlapping), every byte read once and within the text,
// noting whether one is above 127.
void MiriadeRowCells::add_to_cell(std::string_view text) {
  Cell& cell = *kept_;
  const std::size_t size = text.size();
  if (cell.size + size > kMaxCellBytes) {
    cell.too_long = true;
    return;
  }
  const char* const from = text.data();
  char* const to = cell.bytes + cell.size;
  std::uint64_t seen = 0;
  if (size >= 8) {
    for (std::size_t at = 0; at + 8 <= size; at += 8) copy_word<8>(from + at, to + at, seen);
    copy_word<8>(from + size - 8, to + size - 8, seen);
  } else if (size >= 4) {
    copy_word<4>(from, to, seen);
    copy_word<4>(from + size - 4, to + size - 4, seen);
  } else {
    for (std::size_t at = 0; at < size; ++at) {
      to[at] = from[at];
      seen |= static_cast<unsigned char>(from[at]);
    }
  }
  cell.size += size;
  if ((seen & 0x8080808080808080u) != 0) cell.high_byte = true;
}

namespace {

// The value of a plain decimal (parse_decimal), a short one between blanks read at once.
std::optional<double> decimal_value(std::string_view text) {
  std::size_t first = 0, end = text.size();
  while (first < end && is_blank(text[first])) ++first;
  while (end > first && is_blank(text[end - 1])) --end;
  if (const std::optional<double> value = short_decimal(text.substr(first, end - first))) {
    return value;
  }
  return parse_decimal(text);
}

// parse_sexagesimal of the words of `text`, read in one pass where they are three words
// of digits as Miriade writes them ("+43 35 17.4235", "01 37  2.87184"): the same
// whole numbers, seconds (their digits over the power of ten of their decimals, as
// short_decimal reads them) and sums. False for any other text, or a value out of its
// range, which the general way reads.
bool read_plain_sexagesimal(std::string_view text, double& value) {
  static constexpr double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  const char* at = text.data();
  const char* const end = at + text.size();
  const auto digits_into = [&at, end](std::uint64_t& number) {
    const char* const first = at;
    for (; at != end && static_cast<unsigned>(*at - '0') <= 9; ++at) {
      number = number * 10 + static_cast<unsigned>(*at - '0');
    }
    return static_cast<std::size_t>(at - first);
  };
  while (at != end && *at == ' ') ++at;
  const bool negative = at != end && *at == '-';
  if (at != end && (*at == '+' || *at == '-')) ++at;
  std::uint64_t parts[3] = {0, 0, 0};
  std::size_t decimals = 0;
  for (std::size_t part = 0; part < 3; ++part) {
    if (part > 0) {
      if (at == end || *at != ' ') return false;
      while (at != end && *at == ' ') ++at;
    }
    std::size_t count = digits_into(parts[part]);
    if (part == 2 && at != end && *at == '.') {
      ++at;
      decimals = digits_into(parts[2]);
      count += decimals;
    }
    if (count == 0 || count > (part == 2 ? 15u : 9u)) return false;
  }
  while (at != end && *at == ' ') ++at;
  if (at != end || parts[1] >= 60) return false;
  const double seconds = static_cast<double>(parts[2]) / kPowers[decimals];
  if (seconds >= 60.0) return false;
  const double magnitude =
      static_cast<double>(parts[0]) + static_cast<double>(parts[1]) / 60.0 + seconds / 3600.0;
  value = negative ? -magnitude : magnitude;
  return true;
}

// The blank-separated words of `text` (split_words), into `words`: at most four, enough
// to tell three from more. Their number.
std::size_t first_words(std::string_view text, std::array<std::string_view, 4>& words) {
  std::size_t count = 0;
  std::size_t at = 0;
  while (count < words.size()) {
    while (at < text.size() && is_blank(text[at])) ++at;
    if (at == text.size()) break;
    const std::size_t begin = at;
    while (at < text.size() && !is_blank(text[at])) ++at;
    words[count++] = text.substr(begin, at - begin);
  }
  return count;
}

}  // namespace

// A cell copied from a page may carry U+2212 and the like where Miriade wrote '-': its
// text is read with them folded (fold_typographic_signs); a cell of ASCII, as Miriade
// writes them, as it stands.
std::string_view MiriadeRowCells::text_of(const Cell& cell) {
  if (!cell.high_byte) return cell.text();
  return with_typographic_signs_folded(cell.text(), folded_);
}

std::optional<double> MiriadeRowCells::value(std::size_t index) {
  const Cell& cell = *cell_of_field_[index];
  if (cell.too_long) return std::nullopt;
  return decimal_value(text_of(cell));
}

std::optional<double> MiriadeRowCells::angle(std::size_t index, AngleCells cells) {
  const Cell& cell = *cell_of_field_[index];
  if (cell.too_long) return std::nullopt;
  if (cells != AngleCells::kSexagesimal) return decimal_value(text_of(cell));
  const std::string_view text = text_of(cell);
  if (double value = 0.0; read_plain_sexagesimal(text, value)) return value;
  std::array<std::string_view, 4> words;
  const std::size_t count = first_words(text, words);
  return parse_sexagesimal(std::span<const std::string_view>(words.data(), count));
}

JulianDateReading MiriadeRowCells::read(TableRow& row) {
  row = TableRow{};
  if (date_.too_long) return JulianDateReading::kUnreadable;
  const JulianDateReading date = read_miriade_date(trim_blanks(date_.text()), row, plain_date_);
  if (date != JulianDateReading::kRead) return date;
  row.ra_hours = angle(layout_.ra, layout_.ra_cells);
  if (row.ra_hours && layout_.ra_cells == AngleCells::kDegrees) *row.ra_hours /= 15.0;
  if (row.ra_hours && !(*row.ra_hours >= 0.0 && *row.ra_hours < 24.0)) row.ra_hours.reset();
  row.dec_degrees = angle(layout_.dec, layout_.dec_cells);
  if (row.dec_degrees && !(std::fabs(*row.dec_degrees) <= 90.0)) row.dec_degrees.reset();
  if (layout_.magnitude) row.magnitude = value(*layout_.magnitude);
  if (layout_.elongation) row.elongation_degrees = value(*layout_.elongation);
  return JulianDateReading::kRead;
}

}  // namespace quillmap
