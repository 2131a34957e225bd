#include "services/mpc_table.h"

#include <array>
#include <cmath>
#include <utility>

#include "astronomy/calendar.h"
#include "base/failure_and_stop.h"
#include "text/ascii_case.h"
#include "text/decimal_digits.h"

namespace quillmap {

namespace {

constexpr std::string_view kNoTable = "the MPC page holds no ephemeris table";
constexpr std::string_view kNotMpc = "not an MPC ephemeris page";
constexpr const char* kCutShort = "table cut short";
constexpr const char* kNoDate = "row without a readable date";
constexpr const char* kDoesNotFit = "row that does not fit the MPC table";
// The bytes kept of the bold texts and of the tables' names, which a reason shows.
constexpr std::size_t kMaxNamesBytes = 2000;

// The service's titles and its table's heading, here once for the reader and its
// recognition.
constexpr std::array<std::string_view, 2> kTitles = {"Minor Planet Ephemeris Service",
                                                     "Minor Planet Ephemerides"};
constexpr std::string_view kHeading = "R.A. (J2000) Decl.";

bool holds_title(std::string_view line) {
  for (const std::string_view title : kTitles) {
    if (line.find(title) != std::string_view::npos) return true;
  }
  return false;
}

bool holds_heading(std::string_view line) { return line.find(kHeading) != std::string_view::npos; }

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// The 1-based column `column` of `line` is a blank, or lies past its end.
bool blank_at(std::string_view line, std::size_t column) {
  return column > line.size() || line[column - 1] == ' ';
}

// The digits of the 1-based columns first..last, or -1 when one is not a digit.
int digits_at(std::string_view line, std::size_t first, std::size_t last) {
  if (line.size() < last) return -1;
  return decimal_digits_value(line.substr(first - 1, last - first + 1));
}

// True for a line that begins "YYYY MM DD": a row, or the start of one, in a table.
bool begins_with_date(std::string_view line) {
  static constexpr std::string_view kPattern = "dddd dd dd";
  if (line.size() < kPattern.size()) return false;
  for (std::size_t i = 0; i < kPattern.size(); ++i) {
    if (kPattern[i] == 'd' ? !is_decimal_digit(line[i]) : line[i] != ' ') return false;
  }
  return true;
}

// True for "YYYY MM DD hhmmss" in columns 1-17 and a blank in 18.
bool has_row_date(std::string_view line) {
  static constexpr std::string_view kPattern = "dddd dd dd dddddd ";
  if (line.size() < kPattern.size()) return false;
  for (std::size_t i = 0; i < kPattern.size(); ++i) {
    if (kPattern[i] == 'd' ? !is_decimal_digit(line[i]) : line[i] != ' ') return false;
  }
  return true;
}

// One of the service's display options for the position, from column 19: the
// layout, the length of its right ascension, where its declination begins (both
// from column 19) and how far it moves the columns after it.
struct PositionForm {
  std::string_view layout;  // 'd' a digit, 'D' a digit or a blank, 's' a sign, ' ' a blank
  std::size_t ra_length;
  std::size_t dec_offset;
  std::size_t shift;
};

constexpr std::array<PositionForm, 4> kPositionForms = {{
    {"dd dd dd.d sdd dd dd", 10, 11, 0},     // sexagesimal, the service's default
    {"dd dd dd.dd sdd dd dd.d", 11, 12, 3},  // to 0.01 s and 0.1"
    {"dd dd.d sdd dd", 7, 8, 0},             // to 0.1 min and 1'
    {"  Dd.dddd  sDd.ddd  ", 9, 11, 0},      // decimal hours and degrees
}};

// True for `c` standing where `mark` of a layout is. Stars, the service's mark for a
// value it cannot print, stand for digits, signs and points.
bool fits_mark(char c, char mark) {
  switch (mark) {
    case 'd':
      return is_decimal_digit(c) || c == '*';
    case 'D':
      return is_decimal_digit(c) || c == '*' || c == ' ';
    case 's':
      return c == '+' || c == '-' || c == ' ' || c == '*';
    case '.':
      return c == '.' || c == '*';
    default:
      return c == mark;
  }
}

// The form of a position the service could not print: stars in columns 19-38.
constexpr PositionForm kStars = {"                    ", 10, 11, 0};

// True for columns 19-38 of `line` holding stars, points and blanks alone.
bool holds_stars(std::string_view line) {
  if (line.size() < 38 || (line.size() > 38 && line[38] != ' ')) return false;
  const std::string_view span = line.substr(18, 20);
  return span.find('*') != std::string_view::npos &&
         span.find_first_not_of("*. ") == std::string_view::npos;
}

// The form whose layout the line holds from column 19, followed by a blank or the end.
const PositionForm* position_form(std::string_view line) {
  if (holds_stars(line)) return &kStars;
  for (const PositionForm& form : kPositionForms) {
    const std::size_t end = 18 + form.layout.size();
    if (line.size() < end || (line.size() > end && line[end] != ' ')) continue;
    bool fits = true;
    for (std::size_t i = 0; i < form.layout.size() && fits; ++i) {
      fits = fits_mark(line[18 + i], form.layout[i]);
    }
    if (fits) return &form;
  }
  return nullptr;
}

// "D M" with M a decimal below 60, the sign of D applying to the whole.
std::optional<double> degrees_and_minutes(std::string_view whole, std::string_view minutes) {
  const bool negative = whole.front() == '-';
  if (whole.front() == '-' || whole.front() == '+') whole.remove_prefix(1);
  const long units = decimal_digits_value(whole);
  const std::optional<double> value = parse_decimal(minutes);
  if (units < 0 || !value || minutes.front() == '-' || minutes.front() == '+' || *value >= 60.0) {
    return std::nullopt;
  }
  const double magnitude = static_cast<double>(units) + *value / 60.0;
  return negative ? -magnitude : magnitude;
}

// The value of one coordinate as a form prints it: three words sexagesimal, two
// degrees (or hours) and minutes, one a decimal.
std::optional<double> coordinate_value(std::string_view text,
                                       std::vector<std::string_view>& words) {
  split_words(text, words);
  switch (words.size()) {
    case 3:
      return parse_sexagesimal(words);
    case 2:
      return degrees_and_minutes(words[0], words[1]);
    case 1:
      return parse_decimal(words[0]);
    default:
      return std::nullopt;
  }
}

// The position of a line laid out in `form`; a value that cannot be read, or lies
// off the sky, is left empty.
void read_position(std::string_view line, const PositionForm& form, TableRow& row,
                   std::vector<std::string_view>& words) {
  const std::string_view ra_text = line.substr(18, form.ra_length);
  const std::string_view dec_text =
      line.substr(18 + form.dec_offset, form.layout.size() - form.dec_offset);
  const std::string_view ra_first = trim_blanks(ra_text);
  const std::optional<double> ra = coordinate_value(ra_text, words);
  if (ra && *ra >= 0.0 && *ra < 24.0 && ra_first.front() != '+' && ra_first.front() != '-') {
    row.ra_hours = ra;
  }
  const std::optional<double> dec = coordinate_value(dec_text, words);
  if (dec && std::fabs(*dec) <= 90.0) row.dec_degrees = dec;
}

// The number in the 1-based columns first..last, when a blank (or the start) stands
// before them and, with `gap_after`, a blank (or the end) after them: the gap that
// separates the field from its neighbour. Nothing when it holds no number.
std::optional<double> field_number(std::string_view line, std::size_t first, std::size_t last,
                                   bool gap_after) {
  if (line.size() < first || !blank_at(line, first - 1)) return std::nullopt;
  if (gap_after && !blank_at(line, last + 1)) return std::nullopt;
  return parse_decimal(line.substr(first - 1, last - first + 1));
}

// `text` with the UTF-8 minus sign as '-' and the no-break space (UTF-8, or the byte
// 0xA0 of a Latin-1 page) as a blank, so each stands in one column.
void plain_signs_and_blanks(std::string& text) {
  std::size_t out = 0;
  char previous = ' ';
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::string_view rest = std::string_view(text).substr(i);
    const char c = text[i];
    if (rest.starts_with("\xE2\x88\x92")) {
      text[out++] = '-';
      i += 2;
    } else if (rest.starts_with("\xC2\xA0")) {
      text[out++] = ' ';
      i += 1;
    } else {
      // 0xA0 after a byte of a UTF-8 sequence is part of another character.
      const bool latin_no_break = c == '\xA0' && static_cast<unsigned char>(previous) < 0x80;
      text[out++] = latin_no_break ? ' ' : c;
    }
    previous = text[out - 1];
  }
  text.resize(out);
}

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

// `text` in lower case without its blanks, to compare names.
std::string name_key(std::string_view text) {
  std::string key;
  for (const char c : text) {
    if (!is_blank(c)) key += ascii_lower(c);
  }
  return key;
}

// True when `object` names the table titled `title` (as the page prints it in bold)
// with the designation `designation`.
bool names_table(std::string_view object, std::string_view title, std::string_view designation) {
  const std::string wanted = name_key(object);
  if (wanted.empty()) return false;
  if (wanted == name_key(designation) || wanted == name_key(title)) return true;
  std::string bare;  // the title without its parentheses, cut at '/' and ')'
  std::vector<std::string> parts(1);
  for (const char c : title) {
    if (c != '(' && c != ')') bare += c;
    if (c == '/' || c == ')') {
      parts.emplace_back();
    } else if (c != '(') {
      parts.back() += c;
    }
  }
  if (wanted == name_key(bare)) return true;
  for (const std::string& part : parts) {
    if (wanted == name_key(part)) return true;
  }
  return false;
}

// The first word of `text`.
std::string_view first_word(std::string_view text) {
  text = trim_blanks(text);
  std::size_t end = 0;
  while (end < text.size() && !is_blank(text[end])) ++end;
  return text.substr(0, end);
}

bool holds_digit(std::string_view text) {
  for (const char c : text) {
    if (is_decimal_digit(c)) return true;
  }
  return false;
}

}  // namespace

bool is_mpc_row(std::string_view line) {
  if (!has_row_date(line)) return false;
  const PositionForm* const form = position_form(line);
  if (!form) return false;
  TableRow row;
  std::vector<std::string_view> words;
  read_position(line, *form, row, words);
  return row.ra_hours && row.dec_degrees;
}

Recognition recognise_mpc_line(std::string_view line, unsigned& /*memory*/) {
  if (holds_title(line)) return Recognition::kSignature;
  if (holds_heading(line)) return Recognition::kHeading;
  return is_mpc_row(line) ? Recognition::kRow : Recognition::kNothing;
}

std::string decode_entities(std::string_view text) {
  constexpr std::size_t kLongestName = 10;
  std::string decoded;
  decoded.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&') {
      const std::size_t semicolon = text.find(';', i + 1);
      if (semicolon != std::string_view::npos && semicolon - i - 1 <= kLongestName) {
        const int byte = entity_byte(text.substr(i + 1, semicolon - i - 1));
        if (byte >= 0) {
          decoded += static_cast<char>(byte);
          i = semicolon;
          continue;
        }
      }
    }
    decoded += text[i];
  }
  return decoded;
}

MpcTable::MpcTable(std::unique_ptr<NumberedLines> lines, std::optional<std::string> object)
    : lines_(std::move(lines)), object_(std::move(object)) {}

MpcTable::~MpcTable() = default;

const TableRow* MpcTable::next_row() {
  for (;;) {
    if (give_held_ && !held_.empty()) {
      row_ = held_.front().row;
      line_number_ = held_.front().line;
      held_.pop_front();
      rows_given_ = true;
      return &row_;
    }
    if (pending_failure_) {
      line_number_ = pending_line_;
      const std::string reason = *std::exchange(pending_failure_, std::nullopt);
      throw LineFailure(reason);
    }
    if (page_ended_) return nullptr;
    bool read = false;
    try {
      read = read_row();
    } catch (const LineFailure& failure) {
      line_number_ = lines_->number();
      if (held_.empty()) throw;
      // The rows held before it are given first.
      pending_failure_ = failure.what();
      pending_line_ = line_number_;
      page_ended_ = true;
      give_held_ = true;
      continue;
    }
    if (!read) {
      page_ended_ = true;
      finish_page();
      give_held_ = true;
      continue;
    }
    if (rows_ == Rows::kHeld) {
      held_.push_back(HeldRow{row_, lines_->number()});
      // A table this long is given as it is read: a second one after it then fails
      // the page with its records already given.
      if (held_.size() >= kMaxHeldRows) {
        rows_ = Rows::kGiven;
        give_held_ = true;
      }
      continue;
    }
    line_number_ = lines_->number();
    rows_given_ = true;
    return &row_;
  }
}

bool MpcTable::read_row() {
  for (;;) {
    const std::optional<std::string_view> line = lines_->next();
    line_number_ = lines_->number();
    if (!line) return false;
    if (!html_) {
      if (trim_blanks(*line).empty()) continue;
      html_ = trim_blanks(*line).front() == '<';
    }
    take_line(*line);
    if (holds_title(*line)) title_seen_ = true;
    const std::string_view text = table_text_;
    const bool ended = lines_->last_line_ended();
    if (holds_heading(text)) {
      begin_table(true);
      continue;
    }
    if (!begins_with_date(text)) {
      const std::string_view trimmed = trim_blanks(text);
      // A last line cut off inside a row: "2018 0".
      if (!ended && table_count_ > 0 && !trimmed.empty() && is_decimal_digit(trimmed.front())) {
        fail_at_line(kCutShort);
      }
      if (holds_digit(first_word(trimmed))) designation_ = first_word(trimmed);
      continue;
    }
    designation_.clear();
    if (table_count_ == 0) {
      // Without a heading the table begins at its first line laid out as a row.
      if (!has_row_date(text) || !position_form(text)) continue;
      begin_table(false);
    }
    if (rows_ == Rows::kSkipped) continue;
    if (!ended) fail_at_line(kCutShort);
    read_row_fields(text);
    return true;
  }
}

void MpcTable::take_line(std::string_view line) {
  if (*html_) {
    strip_tags(line);
    note_page_text(decode_entities(page_text_));
    table_text_ = decode_entities(table_text_);
  } else {
    table_text_.assign(line);
    note_page_text(table_text_);
  }
  plain_signs_and_blanks(table_text_);
}

void MpcTable::begin_table(bool with_heading) {
  const std::string title = one_line_reason(decode_entities(bold_text_));
  Table table;
  table.named = !title.empty() || !designation_.empty();
  table.name = !title.empty()          ? title
               : !designation_.empty() ? designation_
                                       : "the table at line " + std::to_string(lines_->number());
  table.matches = object_ && names_table(*object_, title, designation_);
  bold_text_.clear();
  designation_.clear();
  table_has_heading_ = with_heading;
  const bool first = table_count_ == 0;
  ++table_count_;
  if (first) first_table_ = table;
  // The names a reason shows; one_line_reason cuts the reason short anyway.
  if (table_names_.size() < kMaxNamesBytes) {
    table_names_ += (first ? "" : ", ") + table.name;
  }
  if (!object_) {
    rows_ = first ? Rows::kHeld : Rows::kSkipped;  // several: the page is refused at its end
    return;
  }
  if (!chosen_ && !first) {
    // A table held as the only one, unnamed, is not the only one.
    held_.clear();
    if (rows_given_) {
      throw Failure(one_line_reason("the MPC page holds several tables, " + first_table_.name +
                                    " first, and its rows were given"));
    }
  }
  if (!chosen_ && table.matches) {
    chosen_ = true;
    rows_ = Rows::kGiven;
  } else if (!chosen_ && first && !table.named) {
    rows_ = Rows::kHeld;
  } else {
    rows_ = Rows::kSkipped;
  }
}

void MpcTable::finish_page() {
  if (table_count_ == 0) {
    if (!title_seen_) throw Failure(std::string(kNotMpc));
    throw Failure(message_.empty() ? std::string(kNoTable) : message_);
  }
  const std::string& names = table_names_;
  if (!object_ && table_count_ > 1) {
    held_.clear();
    throw Failure(one_line_reason("the MPC page holds several objects: " + names +
                                  "; choose one with --object"));
  }
  const bool only_unnamed = table_count_ == 1 && !first_table_.named;
  if (object_ && !chosen_ && !only_unnamed) {
    held_.clear();
    throw Failure(one_line_reason("the MPC page holds no object named \"" + *object_ +
                                  "\"; it holds " + names));
  }
  if (*html_ && in_pre_ && rows_ != Rows::kSkipped) {
    pending_failure_ = kCutShort;
    pending_line_ = lines_->number();
  }
}

void MpcTable::read_row_fields(std::string_view text) {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < ' ' || byte == 127) fail_at_line(kDoesNotFit);
  }
  if (!has_row_date(text)) {
    if (text.size() < 18) fail_at_line(kCutShort);
    fail_at_line(kNoDate);
  }
  TableRow& row = row_;
  row = TableRow{};
  row.year = digits_at(text, 1, 4);
  row.month = digits_at(text, 6, 7);
  row.day = digits_at(text, 9, 10);
  row.hour = digits_at(text, 12, 13);
  if (!calendar_hour(row.year, row.month, row.day, row.hour) || digits_at(text, 14, 15) >= 60 ||
      digits_at(text, 16, 17) >= 60) {
    fail_at_line(kNoDate);
  }
  const PositionForm* const form = position_form(text);
  if (!form)
    fail_at_line(text.size() <= 18 + kPositionForms[1].layout.size() ? kCutShort : kDoesNotFit);
  // A row under a heading reaches at least to the end of the magnitude's columns.
  const std::size_t shift = form->shift;
  if (table_has_heading_ && text.size() < 73 + shift) fail_at_line(kCutShort);
  read_position(text, *form, row, words_);
  row.elongation_degrees = field_number(text, 57 + shift, 61 + shift, true);
  row.magnitude = field_number(text, 70 + shift, 73 + shift, false);
}

void MpcTable::strip_tags(std::string_view line) {
  table_text_.clear();
  page_text_.clear();
  std::size_t i = 0;
  if (in_tag_) i = read_tag(line, 0);
  while (i < line.size()) {
    if (line[i] == '<') {
      i = read_tag(line, i);
      continue;
    }
    (in_pre_ ? table_text_ : page_text_) += line[i];
    if (in_bold_ && !in_pre_ && bold_text_.size() < kMaxNamesBytes) bold_text_ += line[i];
    ++i;
  }
  if (in_bold_ && bold_text_.size() < kMaxNamesBytes) bold_text_ += ' ';
}

std::size_t MpcTable::read_tag(std::string_view line, std::size_t i) {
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
        bold_text_.clear();
      }
      if (tag_name_ == "/b") in_bold_ = false;
      return i + 1;
    }
    if (tag_name_done_) continue;
    if (is_blank(c) || tag_name_.size() >= 8) {
      tag_name_done_ = !tag_name_.empty() || !is_blank(c);
    } else {
      tag_name_ += ascii_lower(c);
    }
  }
  tag_name_done_ = tag_name_done_ || !tag_name_.empty();  // the line ends the name
  return i;
}

void MpcTable::note_page_text(std::string_view text) {
  if (!message_.empty()) return;
  const std::string_view trimmed = trim_blanks(text);
  if (!reads_as_message(trimmed)) return;
  std::string reason = one_line_reason(trimmed);
  // The service adds its own trace to the message.
  if (const std::size_t debug = reason.find(" DEBUG ="); debug != std::string::npos) {
    reason.resize(debug);
  }
  message_ = std::move(reason);
}

void MpcTable::fail_at_line(const char* reason) {
  line_number_ = lines_->number();
  throw LineFailure(reason);
}

}  // namespace quillmap
