#include "services/mpc_table.h"

#include <array>
#include <cmath>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "astronomy/calendar.h"
#include "base/failure_and_stop.h"
#include "designations/object_names.h"
#include "text/decimal_digits.h"
#include "text/digit_shape.h"
#include "text/short_decimal.h"
#include "text/typographic_signs.h"
#include "text/words.h"

namespace quillmap {

namespace {

constexpr std::string_view kNoTable = "the MPC page holds no ephemeris table";
constexpr std::string_view kNotMpc = "not an MPC ephemeris page";
constexpr const char* kCutShort = "table cut short";
constexpr const char* kNoDate = "row without a readable date";
constexpr const char* kDoesNotFit = "row that does not fit the MPC table";
// The bytes kept of the tables' names, which a reason shows.
constexpr std::size_t kMaxNamesBytes = 2000;

// The services' titles and their tables' headings, here once for the reader and its
// recognition. The NEO Confirmation Page and the Possible Comet Confirmation Page
// answer with the same page, whose heading names the elongation "Elong."; the
// ephemeris service's names it "El.".
constexpr std::array<std::string_view, 4> kTitles = {
    "Minor Planet Ephemeris Service", "Minor Planet Ephemerides", "NEO Confirmation Page",
    "Possible Comet Confirmation Page"};
constexpr std::string_view kHeading = "R.A. (J2000) Decl.";
constexpr std::string_view kConfirmationHeading = "Decl.  Elong.";
// The line a confirmation page puts between an object's designation and its table.
constexpr std::string_view kObservationsLine = "Get the observations or orbits.";

bool holds_title(std::string_view line) {
  for (const std::string_view title : kTitles) {
    if (line.find(title) != std::string_view::npos) return true;
  }
  return false;
}

bool holds_heading(std::string_view line) { return line.find(kHeading) != std::string_view::npos; }

// The 1-based column `column` of `line` is a blank, or lies past its end.
bool blank_at(std::string_view line, std::size_t column) {
  return column > line.size() || line[column - 1] == ' ';
}

// The value of the two digits at `at`, or -1 when one is not a digit.
int two_digits_at(const char* at) {
  const unsigned tens = static_cast<unsigned char>(at[0]) - unsigned{'0'};
  const unsigned units = static_cast<unsigned char>(at[1]) - unsigned{'0'};
  return tens <= 9 && units <= 9 ? static_cast<int>(tens * 10 + units) : -1;
}

// True for a line that begins "YYYY MM DD": a row, or the start of one, in a table.
// Read on every line of a table, as has_row_date on every row: their digits tested
// four and two at a time.
bool begins_with_date(std::string_view line) {
  const char* const at = line.data();
  return line.size() >= 10 && four_digits_value(at) >= 0 && at[4] == ' ' &&
         two_digits_at(at + 5) >= 0 && at[7] == ' ' && two_digits_at(at + 8) >= 0;
}

// True for "YYYY MM DD hhmmss" in columns 1-17 and a blank in 18: a row of the
// ephemeris service.
bool has_row_date(std::string_view line) {
  const char* const at = line.data();
  return line.size() >= 18 && begins_with_date(line) && at[10] == ' ' &&
         four_digits_value(at + 11) >= 0 && two_digits_at(at + 15) >= 0 && at[17] == ' ';
}

// True for "YYYY MM DD hhmm" or "YYYY MM DD hh  " in columns 1-15, a blank in 16 and a
// blank or '*' in 17: a row of the confirmation pages, whose hourly steps leave the
// minutes blank.
bool has_confirmation_date(std::string_view line) {
  if (line.size() < 17 || !begins_with_digit_shape(line, "dddd dd dd dd")) return false;
  const bool minutes = is_decimal_digit(line[13]) && is_decimal_digit(line[14]);
  const bool no_minutes = line[13] == ' ' && line[14] == ' ';
  return (minutes || no_minutes) && line[15] == ' ' && (line[16] == ' ' || line[16] == '*');
}

// One of the services' display options for the position: the layout, the column
// where it begins, the length of its right ascension, where its declination begins
// (both from that column) and how far it moves the columns after it.
struct PositionForm {
  std::string_view layout;  // 'd' a digit, 'D' a digit or a blank, 's' a sign, ' ' a blank
  std::size_t start;        // 1-based
  std::size_t ra_length;
  std::size_t dec_offset;
  std::size_t shift;
  // Each coordinate "dd dd dd" with any decimals of its seconds after them, its
  // declination after a sign: read at its places (read_fixed_sexagesimal).
  bool sexagesimal = false;
};

// The ephemeris service's forms, from column 19.
constexpr std::array<PositionForm, 4> kPositionForms = {{
    {"dd dd dd.d sdd dd dd", 19, 10, 11, 0, true},     // sexagesimal, the service's default
    {"dd dd dd.dd sdd dd dd.d", 19, 11, 12, 3, true},  // to 0.01 s and 0.1"
    {"dd dd.d sdd dd", 19, 7, 8, 0},                   // to 0.1 min and 1'
    {"  Dd.dddd  sDd.ddd  ", 19, 9, 11, 0},            // decimal hours and degrees
}};

// The confirmation pages' forms: sexagesimal from column 19, as the ephemeris
// service's default, or decimal hours in columns 18-24 and degrees in 26-32.
constexpr std::array<PositionForm, 2> kConfirmationForms = {{
    {"dd dd dd.d sdd dd dd", 19, 10, 11, 0, true},
    {"Dd.dddd sdd.ddd", 18, 7, 8, 0},
}};

// The columns of the fields after a confirmation page's sexagesimal position.
constexpr std::size_t kConfirmationElongation = 40;  // to 44
constexpr std::size_t kConfirmationMagnitude = 47;   // to 50

// Where a layout has 'd' a byte fits that is a digit, 'D' a digit or a blank, 's' '+',
// '-' or a blank, '.' a point; stars, the service's mark for a value it cannot print,
// stand for digits, signs and points; any other mark stands for itself. The marks
// that each byte fits, one bit a mark of kMarks, and the bit of each mark: a layout is
// matched by two look-ups a byte.
constexpr std::string_view kMarks = "dDs. ";
constexpr std::array<std::uint8_t, 256> kFittedMarks = [] {
  std::array<std::uint8_t, 256> fitted{};
  for (unsigned c = 0; c < 256; ++c) {
    const bool digit = c >= '0' && c <= '9';
    const bool star = c == '*';
    const bool blank = c == ' ';
    const bool sign = c == '+' || c == '-';
    fitted[c] = static_cast<std::uint8_t>(
        (digit || star ? 1 : 0) | (digit || star || blank ? 2 : 0) |
        (sign || blank || star ? 4 : 0) | (c == '.' || star ? 8 : 0) | (blank ? 16 : 0));
  }
  return fitted;
}();
constexpr std::array<std::uint8_t, 256> kMarkBits = [] {
  std::array<std::uint8_t, 256> bits{};
  for (std::size_t m = 0; m < kMarks.size(); ++m) {
    bits[static_cast<unsigned char>(kMarks[m])] = static_cast<std::uint8_t>(1u << m);
  }
  return bits;
}();

// True for `text` fitting `layout` (of the same length), mark for mark.
bool fits_layout(const char* text, std::string_view layout) {
  for (std::size_t i = 0; i < layout.size(); ++i) {
    const std::uint8_t bit = kMarkBits[static_cast<unsigned char>(layout[i])];
    if (bit == 0 ? text[i] != layout[i]
                 : (kFittedMarks[static_cast<unsigned char>(text[i])] & bit) == 0) {
      return false;
    }
  }
  return true;
}

// True for columns 19-38 holding the service's default form "dd dd dd.d sdd dd dd" in
// digits, after a blank and followed by a blank or the end: the position of nearly
// every row, told without the layouts' look-ups (the first form of either layout, so
// position_form gives it as they would; a star is left to them).
bool holds_usual_position(std::string_view line) {
  if (line.size() < 38 || (line.size() > 38 && line[38] != ' ')) return false;
  const char* const p = line.data() + 18;
  // A byte is a digit when it less '0' is at most 9 as an unsigned number; 1 for one
  // that is not, the thirteen or'ed with no branch.
  const auto not_digit = [p](std::size_t i) {
    return static_cast<unsigned>(
        static_cast<unsigned>(static_cast<unsigned char>(p[i]) - unsigned{'0'}) > 9);
  };
  const unsigned other = not_digit(0) | not_digit(1) | not_digit(3) | not_digit(4) | not_digit(6) |
                         not_digit(7) | not_digit(9) | not_digit(12) | not_digit(13) |
                         not_digit(15) | not_digit(16) | not_digit(18) | not_digit(19);
  const char sign = p[11];
  return other == 0 && p[-1] == ' ' && p[2] == ' ' && p[5] == ' ' && p[8] == '.' && p[10] == ' ' &&
         p[14] == ' ' && p[17] == ' ' && (sign == '+' || sign == '-' || sign == ' ');
}

// The form of a position the service could not print: stars in columns 19-38.
constexpr PositionForm kStars = {"                    ", 19, 10, 11, 0};

// True for columns 19-38 of `line` holding stars, points and blanks alone.
bool holds_stars(std::string_view line) {
  if (line.size() < 38 || (line.size() > 38 && line[38] != ' ')) return false;
  const std::string_view span = line.substr(18, 20);
  return span.find('*') != std::string_view::npos &&
         span.find_first_not_of("*. ") == std::string_view::npos;
}

// The form among `forms` whose layout the line holds from its column, after a blank
// (past column 18) and followed by a blank or the end.
template <std::size_t N>
const PositionForm* position_form(std::string_view line, const std::array<PositionForm, N>& forms) {
  if (forms[0].start == 19 && holds_usual_position(line)) return &forms[0];
  if (holds_stars(line)) return &kStars;
  for (const PositionForm& form : forms) {
    const std::size_t begin = form.start - 1;
    const std::size_t end = begin + form.layout.size();
    if (line.size() < end || (line.size() > end && line[end] != ' ')) continue;
    if (form.start > 18 && line[begin - 1] != ' ') continue;
    if (fits_layout(line.data() + begin, form.layout)) return &form;
  }
  return nullptr;
}

// The two layouts of a row: the ephemeris service's and the confirmation pages'.
enum class RowLayout { kEphemeris, kConfirmation };

// The date and the position form of a row laid out in `layout`, or nullptr.
const PositionForm* row_form(std::string_view line, RowLayout layout) {
  if (layout == RowLayout::kEphemeris) {
    return has_row_date(line) ? position_form(line, kPositionForms) : nullptr;
  }
  return has_confirmation_date(line) ? position_form(line, kConfirmationForms) : nullptr;
}

// The layout of a line laid out as a row of either, or nothing.
std::optional<RowLayout> row_layout(std::string_view line) {
  for (const RowLayout layout : {RowLayout::kEphemeris, RowLayout::kConfirmation}) {
    if (row_form(line, layout)) return layout;
  }
  return std::nullopt;
}

// `line` without the blanks before its date: a row pasted with a leading blank is read
// in the columns counted from its date.
std::string_view without_leading_blanks(std::string_view line) {
  std::size_t lead = 0;
  while (lead < line.size() && line[lead] == ' ') ++lead;
  if (lead == 0 || lead == line.size() || !is_decimal_digit(line[lead])) return line;
  return line.substr(lead);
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

// The value of `text` laid out "dd dd dd", any decimals of the seconds after it, read
// at its places, the same as parse_sexagesimal gives for its three words; nothing
// where a byte is no digit (a star), which the general way reads.
std::optional<double> read_fixed_sexagesimal(std::string_view text) {
  const int units = two_digits_at(text.data());
  const int minutes = two_digits_at(text.data() + 3);
  int whole_seconds = two_digits_at(text.data() + 6);
  if (units < 0 || minutes < 0 || whole_seconds < 0) return std::nullopt;
  // The seconds as short_decimal reads them: their digits as one whole number over the
  // power of ten of their decimals.
  std::uint64_t digits = static_cast<std::uint64_t>(whole_seconds);
  std::size_t decimals = 0;
  if (text.size() > 8) {
    if (text[8] != '.' || text.size() > 8 + 1 + 6) return std::nullopt;
    for (std::size_t i = 9; i < text.size(); ++i) {
      const unsigned digit = static_cast<unsigned char>(text[i]) - unsigned{'0'};
      if (digit > 9) return std::nullopt;
      digits = digits * 10 + digit;
      ++decimals;
    }
    if (decimals == 0) return std::nullopt;
  }
  static constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6};
  const double seconds = static_cast<double>(digits) / kPowers[decimals];
  if (minutes >= 60 || seconds >= 60.0) return std::nullopt;
  return static_cast<double>(units) + static_cast<double>(minutes) / 60.0 + seconds / 3600.0;
}

// The position of a line laid out in a form read at its places (PositionForm::
// sexagesimal), its digits all digits and its sign a sign or a blank; false for any
// other, which read_position reads by its words.
bool read_fixed_position(std::string_view line, const PositionForm& form, TableRow& row) {
  const std::string_view ra_text = line.substr(form.start - 1, form.ra_length);
  const std::string_view signed_dec =
      line.substr(form.start - 1 + form.dec_offset, form.layout.size() - form.dec_offset);
  const char sign = signed_dec.front();
  if (sign != '+' && sign != '-' && sign != ' ') return false;
  const std::optional<double> ra = read_fixed_sexagesimal(ra_text);
  const std::optional<double> dec = read_fixed_sexagesimal(signed_dec.substr(1));
  if (!ra || !dec) return false;
  if (*ra < 24.0) row.ra_hours = ra;
  if (*dec <= 90.0) row.dec_degrees = sign == '-' ? -*dec : *dec;
  return true;
}

// The position of a line laid out in `form`; a value that cannot be read, or lies
// off the sky, is left empty.
void read_position(std::string_view line, const PositionForm& form, TableRow& row,
                   std::vector<std::string_view>& words) {
  if (form.sexagesimal && read_fixed_position(line, form, row)) return;
  const std::string_view ra_text = line.substr(form.start - 1, form.ra_length);
  const std::string_view dec_text =
      line.substr(form.start - 1 + form.dec_offset, form.layout.size() - form.dec_offset);
  const std::string_view ra_first = trim_blanks(ra_text);
  const std::optional<double> ra = coordinate_value(ra_text, words);
  if (ra && *ra >= 0.0 && *ra < 24.0 && ra_first.front() != '+' && ra_first.front() != '-') {
    row.ra_hours = ra;
  }
  const std::optional<double> dec = coordinate_value(dec_text, words);
  if (dec && std::fabs(*dec) <= 90.0) row.dec_degrees = dec;
}

// The number the MPC printed as `text`, or none where it printed none (blanks, stars,
// "N/A"); a LineFailure naming the field for a damaged one ("14e.6").
std::optional<double> printed_number(std::string_view text, const char* name) {
  // A plain short number between blanks, the usual field, read at once.
  std::size_t first = 0, end = text.size();
  while (first < end && is_blank(text[first])) ++first;
  while (end > first && is_blank(text[end - 1])) --end;
  if (const std::optional<double> value = short_decimal(text.substr(first, end - first))) {
    return value;
  }
  if (const std::optional<double> value = parse_decimal(text)) return value;
  const std::string_view printed = trim_blanks(text);
  if (printed.empty() || printed.find_first_not_of('*') == std::string_view::npos ||
      printed == "N/A") {
    return std::nullopt;
  }
  throw LineFailure(std::string("row whose ") + name + " is no number");
}

// The number in the 1-based columns first..last, when a blank (or the start) stands
// before them and, with `gap_after`, a blank (or the end) after them: the gap that
// separates the field from its neighbour. Nothing when it holds none (printed_number).
std::optional<double> field_number(std::string_view line, std::size_t first, std::size_t last,
                                   bool gap_after, const char* name) {
  if (line.size() < first || !blank_at(line, first - 1)) return std::nullopt;
  if (gap_after && !blank_at(line, last + 1)) return std::nullopt;
  return printed_number(line.substr(first - 1, last - first + 1), name);
}

// The elongation and V of a confirmation page's row laid out in `form`: sexagesimal
// (or stars), in their columns, each with a blank on either side; decimal, the two
// words after the declination.
void read_confirmation_fields(std::string_view text, const PositionForm& form, TableRow& row,
                              std::vector<std::string_view>& words) {
  if (form.start == 19) {
    row.elongation_degrees = field_number(text, kConfirmationElongation,
                                          kConfirmationElongation + 4, true, "elongation");
    row.magnitude =
        field_number(text, kConfirmationMagnitude, kConfirmationMagnitude + 3, true, "magnitude");
    return;
  }
  split_words(text.substr(form.start - 1 + form.layout.size()), words);
  if (!words.empty()) row.elongation_degrees = printed_number(words[0], "elongation");
  if (words.size() > 1) row.magnitude = printed_number(words[1], "magnitude");
}

// The first word of `text`.
std::string_view first_word(std::string_view text) {
  text = trim_blanks(text);
  std::size_t end = 0;
  while (end < text.size() && !is_blank(text[end])) ++end;
  return text.substr(0, end);
}

// True when `text` holds a byte that is no printable ASCII: a control byte, DEL, or one
// above 127 (a typographic sign's, a Latin-1 letter). Eight bytes at a time: a byte is
// one when its high bit is set, when its low seven bits plus 0x60 leave the high bit
// clear (below 0x20), or when they plus 1 set it (0x7F); no sum carries into the next.
bool holds_unusual_byte(std::string_view text) {
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  constexpr std::uint64_t kHigh = 0x80 * kOnes;
  const auto unusual = [](std::uint64_t word) {
    const std::uint64_t low = word & ~kHigh;
    return ((word | ~(low + 0x60 * kOnes) | (low + kOnes)) & kHigh) != 0;
  };
  const char* at = text.data();
  std::size_t left = text.size();
#if defined(__SSE2__)
  // Sixteen at a time: as signed bytes, those above 127 are below ' ' too.
  for (; left >= 16; at += 16, left -= 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    const __m128i below = _mm_cmplt_epi8(bytes, _mm_set1_epi8(' '));
    const __m128i del = _mm_cmpeq_epi8(bytes, _mm_set1_epi8(127));
    if (_mm_movemask_epi8(_mm_or_si128(below, del)) != 0) return true;
  }
#endif
  for (; left >= 8; at += 8, left -= 8) {
    std::uint64_t word;
    std::memcpy(&word, at, sizeof word);
    if (unusual(word)) return true;
  }
  std::uint64_t word = 0x41 * kOnes;  // the bytes after the end: 'A's
  std::memcpy(&word, at, left);
  return unusual(word);
}

bool holds_digit(std::string_view text) {
  for (const char c : text) {
    if (is_decimal_digit(c)) return true;
  }
  return false;
}

}  // namespace

bool is_mpc_row(std::string_view line) {
  line = without_leading_blanks(line);
  const std::optional<RowLayout> layout = row_layout(line);
  if (!layout) return false;
  const PositionForm* const form = row_form(line, *layout);
  // A row whose position the MPC printed as stars is still one of its rows, by its date.
  if (form == &kStars) return true;
  TableRow row;
  std::vector<std::string_view> words;
  read_position(line, *form, row, words);
  return row.ra_hours && row.dec_degrees;
}

namespace {

Recognition recognise_folded_line(std::string_view line) {
  if (holds_title(line)) return Recognition::kSignature;
  if (holds_heading(line)) {
    return line.find(kConfirmationHeading) != std::string_view::npos ? Recognition::kSignature
                                                                     : Recognition::kHeading;
  }
  if (line.find(kObservationsLine) != std::string_view::npos) return Recognition::kSignature;
  return is_mpc_row(line) ? Recognition::kRow : Recognition::kNothing;
}

}  // namespace

Recognition recognise_mpc_line(std::string_view line, unsigned& /*memory*/) {
  if (has_typographic_signs(line)) return recognise_folded_line(fold_typographic_signs(line));
  return recognise_folded_line(line);
}

MpcTable::MpcTable(std::unique_ptr<NumberedLines> lines, std::optional<std::string> object)
    : lines_(std::move(lines)), object_(std::move(object)) {}

MpcTable::~MpcTable() = default;

const TableRow* MpcTable::next_row() {
  for (;;) {
    if (const TableRow* held = held_.next(line_number_)) {
      rows_given_ = true;
      return held;
    }
    if (page_ended_) return nullptr;
    bool read = false;
    try {
      read = read_row();
    } catch (const LineFailure& failure) {
      line_number_ = lines_->number();
      if (held_.empty()) throw;
      // The rows held before it are given first.
      held_.release(HeldFailure{failure.what(), line_number_});
      page_ended_ = true;
      continue;
    }
    if (!read) {
      page_ended_ = true;
      finish_page();
      held_.release();
      continue;
    }
    if (rows_ == Rows::kHeld) {
      held_.hold(row_, lines_->number());
      // A table this long is given as it is read: a second one after it then fails
      // the page with its records already given.
      if (!held_.holding()) rows_ = Rows::kGiven;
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
    if (!title_seen_ && holds_title(*line)) title_seen_ = true;
    const std::string_view text = without_leading_blanks(table_text_);
    const bool ended = lines_->last_line_ended();
    if (holds_heading(text)) {
      begin_table(text);
      continue;
    }
    if (!begins_with_date(text)) {
      if (!*html_) note_page_text(table_text_);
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
      // Without a heading the table begins at its first line laid out as a row, in
      // that row's layout.
      const std::optional<RowLayout> layout = row_layout(text);
      if (!layout) continue;
      begin_table(std::nullopt, *layout == RowLayout::kConfirmation);
    }
    if (rows_ == Rows::kSkipped) continue;
    if (!ended) fail_at_line(kCutShort);
    read_row_fields(text);
    row_line_ = line_number_;
    return true;
  }
}

void MpcTable::take_line(std::string_view line) {
  if (*html_) {
    page_text_.split_line(line, table_text_, outside_text_);
    if (!outside_text_.empty()) note_page_text(outside_text_);
  } else {
    // A line of text is noted once it is known to be no row (read_row).
    table_text_.assign(line);
  }
  // A line of printable ASCII, a row's as the services write it, is looked at no further.
  unusual_bytes_ = holds_unusual_byte(table_text_);
  if (unusual_bytes_ && has_typographic_signs(table_text_)) {
    table_text_ = fold_typographic_signs(table_text_);
  }
}

void MpcTable::begin_table(std::optional<std::string_view> heading, bool confirmation) {
  if (heading) confirmation = heading->find(kConfirmationHeading) != std::string_view::npos;
  const std::string title = one_line_reason(page_text_.bold_text());
  Table table;
  table.named = !title.empty() || !designation_.empty();
  table.name = !title.empty()          ? title
               : !designation_.empty() ? designation_
                                       : "the table at line " + std::to_string(lines_->number());
  if (object_) {
    ObjectNames names;
    names.add_printed(title);
    names.add_printed(designation_);
    table.matches = names.answers_to(*object_);
  }
  page_text_.clear_bold_text();
  designation_.clear();
  table_has_heading_ = heading.has_value();
  confirmation_ = confirmation;
  const bool first = table_count_ == 0;
  ++table_count_;
  if (first) first_table_ = table;
  // The names a reason shows; one_line_reason cuts the reason short anyway.
  if (table_names_.size() < kMaxNamesBytes) {
    table_names_ += (first ? "" : ", ") + table.name;
  }
  if (!object_) {
    rows_ = first ? Rows::kHeld : Rows::kSkipped;  // several: the page is refused at its end
    if (first) held_.start();
    return;
  }
  if (!chosen_ && !first) {
    // A table held as the only one, unnamed, is not the only one.
    held_.drop();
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
    held_.start();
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
    held_.drop();
    throw Failure(one_line_reason("the MPC page holds several objects: " + names +
                                  "; choose one with --object"));
  }
  const bool only_unnamed = table_count_ == 1 && !first_table_.named;
  if (object_ && !chosen_ && !only_unnamed) {
    held_.drop();
    throw Failure(one_line_reason("the MPC page holds no object named \"" + *object_ +
                                  "\"; it holds " + names));
  }
  if (*html_ && page_text_.in_pre() && rows_ != Rows::kSkipped) {
    held_.release(HeldFailure{kCutShort, lines_->number()});
  }
}

void MpcTable::read_row_fields(std::string_view text) {
  if (unusual_bytes_) {
    for (const char c : text) {
      const auto byte = static_cast<unsigned char>(c);
      if (byte < ' ' || byte == 127) fail_at_line(kDoesNotFit);
    }
  }
  const RowLayout layout = confirmation_ ? RowLayout::kConfirmation : RowLayout::kEphemeris;
  if (confirmation_ ? !has_confirmation_date(text) : !has_row_date(text)) {
    if (text.size() < 18) fail_at_line(kCutShort);
    fail_at_line(kNoDate);
  }
  TableRow& row = row_;
  row = TableRow{};
  // The digits of the date, tested above.
  const char* const date = text.data();
  row.year = four_digits_value(date);
  row.month = two_digits_at(date + 5);
  row.day = two_digits_at(date + 8);
  row.hour = two_digits_at(date + 11);
  // The confirmation pages leave the minutes of their hourly steps blank, and print
  // no seconds.
  const bool minutes = !confirmation_ || text[13] != ' ';
  if (!calendar_hour(row.year, row.month, row.day, row.hour) ||
      (minutes && two_digits_at(date + 13) >= 60) ||
      (!confirmation_ && two_digits_at(date + 15) >= 60)) {
    fail_at_line(kNoDate);
  }
  // The date is the layout's, told above.
  const PositionForm* const form = layout == RowLayout::kEphemeris
                                       ? position_form(text, kPositionForms)
                                       : position_form(text, kConfirmationForms);
  if (!form)
    fail_at_line(text.size() <= 18 + kPositionForms[1].layout.size() ? kCutShort : kDoesNotFit);
  read_position(text, *form, row, words_);
  if (confirmation_) {
    // A row under a heading reaches at least to the end of V's columns.
    if (table_has_heading_ && form->start == 19 && text.size() < kConfirmationMagnitude + 3) {
      fail_at_line(kCutShort);
    }
    read_confirmation_fields(text, *form, row, words_);
    return;
  }
  // A row under a heading reaches at least to the end of the magnitude's columns.
  const std::size_t shift = form->shift;
  if (table_has_heading_ && text.size() < 73 + shift) fail_at_line(kCutShort);
  row.elongation_degrees = field_number(text, 57 + shift, 61 + shift, true, "elongation");
  row.magnitude = field_number(text, 70 + shift, 73 + shift, false, "magnitude");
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
