#include "services/horizons_table.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "astronomy/calendar.h"
#include "base/failure_and_stop.h"
#include "designations/object_names.h"
#include "text/decimal_digits.h"
#include "text/short_decimal.h"

namespace quillmap {

namespace {

constexpr std::string_view kNoTable = "the Horizons answer holds no ephemeris table ($$SOE)";
constexpr std::string_view kNotHorizons = "not a Horizons table: no $$SOE";
constexpr std::string_view kCutShort = "table cut short";
constexpr std::string_view kTargetLine = "Target body name:";
// The lines that tell a Horizons answer, here once for the reader and its recognition.
constexpr std::string_view kApiSource = "API SOURCE: NASA/JPL Horizons API";
constexpr std::string_view kEphemerisHeading = "Ephemeris / ";
constexpr Equinox kIcrf{Equinox::Kind::kJulian, 2000.0};

bool contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

bool is_blank(char c) { return c == ' '; }

// trim_blanks, inline for the fields of every row.
std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

bool is_star_row(std::string_view line) {
  line = trim_blanks(line);
  return !line.empty() && line.find_first_not_of('*') == std::string_view::npos;
}

// True when `text` holds a byte below 32 or 127, looked for eight bytes at a time: a word
// has a byte below n (n <= 128) exactly when (x - n..) & ~x & 80.. is not zero, and a
// byte 127 where x ^ 7F.. has a zero byte (Bit Twiddling Hacks, "hasless").
bool holds_control_byte(std::string_view text) {
  constexpr std::uint64_t kOnes = 0x0101010101010101;
  constexpr std::uint64_t kHigh = kOnes * 0x80;
  const auto has_less = [](std::uint64_t x, std::uint64_t n) {
    return ((x - kOnes * n) & ~x & kHigh) != 0;
  };
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + i, sizeof word);
    if (has_less(word, ' ') || has_less(word ^ (kOnes * 127), 1)) return true;
  }
  for (; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < ' ' || byte == 127) return true;
  }
  return false;
}

// What Horizons prints where it has no value: "n.a." or an overflow of stars ("**.*").
bool is_no_value(std::string_view word) {
  return word == "n.a." || (word.find('*') != std::string_view::npos &&
                            word.find_first_not_of("*.") == std::string_view::npos);
}

// True for the presence flags Horizons writes in the three bytes after the blank that
// follows a row's time: the Sun ('*' daylight, 'C' civil, 'N' nautical, 'A' astronomical
// twilight, a blank at night or for a geocentric table), the Moon or the body that
// interferes ('m', 'x', a blank), then the target's event ('r' rise, 't' transit, 's'
// set, 'e' greatest or least elevation, a blank). `flags` may be shorter than three.
bool are_presence_flags(std::string_view flags) {
  constexpr std::string_view kAllowed[] = {" *CNA", " mx", " rtse"};
  if (flags.size() > 3) return false;
  for (std::size_t i = 0; i < flags.size(); ++i) {
    if (kAllowed[i].find(flags[i]) == std::string_view::npos) return false;
  }
  return true;
}

// The month of an English abbreviation ("Jan" to "Dec"), told by its three bytes taken
// as one number; 0 for any other text.
int month_number(std::string_view name) {
  if (name.size() != 3) return 0;
  constexpr auto key = [](char a, char b, char c) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(a)) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b)) << 8 |
           static_cast<unsigned char>(c);
  };
  switch (key(name[0], name[1], name[2])) {
    case key('J', 'a', 'n'):
      return 1;
    case key('F', 'e', 'b'):
      return 2;
    case key('M', 'a', 'r'):
      return 3;
    case key('A', 'p', 'r'):
      return 4;
    case key('M', 'a', 'y'):
      return 5;
    case key('J', 'u', 'n'):
      return 6;
    case key('J', 'u', 'l'):
      return 7;
    case key('A', 'u', 'g'):
      return 8;
    case key('S', 'e', 'p'):
      return 9;
    case key('O', 'c', 't'):
      return 10;
    case key('N', 'o', 'v'):
      return 11;
    case key('D', 'e', 'c'):
      return 12;
    default:
      return 0;
  }
}

// The length of the date "YYYY-Mon-DD HH:MM", with ":SS" and ".f" to ".ffff" or not, at
// the start of `text`; 0 when it does not start so.
std::size_t calendar_date_length(std::string_view text) {
  if (text.size() < 17) return 0;
  for (const std::size_t i : {0, 1, 2, 3, 9, 10, 12, 13, 15, 16}) {
    if (!is_decimal_digit(text[i])) return 0;
  }
  if (text[4] != '-' || text[8] != '-' || text[11] != ' ' || text[14] != ':') return 0;
  if (month_number(text.substr(5, 3)) == 0) return 0;
  std::size_t length = 17;
  if (text.size() >= length + 3 && text[length] == ':' && is_decimal_digit(text[length + 1]) &&
      is_decimal_digit(text[length + 2])) {
    length += 3;
    if (text.size() > length + 1 && text[length] == '.' && is_decimal_digit(text[length + 1])) {
      std::size_t end = length + 1;
      while (end < text.size() && is_decimal_digit(text[end])) ++end;
      if (end - length - 1 > 4) return 0;
      length = end;
    }
  }
  return length;
}

enum class DateReading { kRead, kUnreadable, kNoDate };

// "YYYY-Mon-DD HH:MM", with ":SS" or ":SS.fff" after it or not, checked against the
// calendar: kNoDate for Feb 30 or 23:60.
DateReading read_calendar_date(std::string_view text, TableRow& row) {
  const std::size_t length = calendar_date_length(text);
  if (length == 0 || length != text.size()) return DateReading::kUnreadable;
  const int year = fixed_digits_value<4>(text.substr(0, 4));
  const int month = month_number(text.substr(5, 3));
  const int day = fixed_digits_value<2>(text.substr(9, 2));
  const int hour = fixed_digits_value<2>(text.substr(12, 2));
  const int minute = fixed_digits_value<2>(text.substr(15, 2));
  const int second = text.size() > 17 ? fixed_digits_value<2>(text.substr(18, 2)) : 0;
  if (minute > 59 || second > 59 || hour > 23 || !is_calendar_day(year, month, day)) {
    return DateReading::kNoDate;
  }
  row.year = year;
  row.month = month;
  row.day = day;
  row.hour = hour;
  return DateReading::kRead;
}

// Whether a row dated `reading` by its Julian date is in the catalog's calendar: false
// for a date outside it (the row is skipped); a date that does not read fails the row.
// Fails the row unless `flags` are presence flags with a blank (`after`) after them.
void check_presence_flags(std::string_view flags, char after) {
  if (!are_presence_flags(flags) || after != ' ') {
    throw LineFailure("row whose presence flags are none Horizons writes");
  }
}

bool julian_date_kept(JulianDateReading reading) {
  if (reading == JulianDateReading::kUnreadable) throw LineFailure("row without a readable date");
  return reading == JulianDateReading::kRead;
}

void check_date(DateReading reading) {
  if (reading == DateReading::kUnreadable) throw LineFailure("row without a readable date");
  if (reading == DateReading::kNoDate) throw LineFailure("row dated on a day or hour that is none");
}

std::optional<double> hours_from_hms(std::span<const std::string_view> parts) {
  if (parts.front().front() == '-' || parts.front().front() == '+') return std::nullopt;
  const std::optional<double> hours = parse_sexagesimal(parts);
  if (!hours || *hours >= 24.0) return std::nullopt;
  return hours;
}

std::optional<double> degrees_from_dms(std::span<const std::string_view> parts) {
  const std::optional<double> degrees = parse_sexagesimal(parts);
  if (!degrees || std::fabs(*degrees) > 90.0) return std::nullopt;
  return degrees;
}

std::optional<double> hours_from_degrees(std::optional<double> degrees) {
  if (!degrees || *degrees < 0.0 || *degrees >= 360.0) return std::nullopt;
  return *degrees / 15.0;
}

std::optional<double> declination_from_degrees(std::optional<double> degrees) {
  if (!degrees || std::fabs(*degrees) > 90.0) return std::nullopt;
  return degrees;
}

// The frame a position heading names: astrometric (ICRF, J2000, FK4/B1950) or
// apparent ("a-app", "a-appar", "a-apparent", "r-app").
struct Frame {
  Equinox equinox;
  bool astrometric;
};

std::optional<Frame> frame_of(std::string_view name) {
  if (contains(name, "FK4") || contains(name, "B1950")) {
    return Frame{{Equinox::Kind::kBesselian, 1950.0}, true};
  }
  if (contains(name, "ICRF") || contains(name, "J2000")) {
    return Frame{{Equinox::Kind::kJulian, 2000.0}, true};
  }
  if (contains(name, "-app")) return Frame{{Equinox::Kind::kOfDate, 0.0}, false};
  return std::nullopt;
}

struct NamedColumn {
  std::string name;
  HorizonsTable::Column column;
};

// The fields of a heading: named by its comma-separated names in CSV; in text each
// word's span runs from the end of the word before it to its own end.
std::vector<NamedColumn> heading_columns(std::string_view heading, bool csv) {
  std::vector<NamedColumn> columns;
  if (csv) {
    std::size_t index = 0;
    for (std::size_t start = 0; start <= heading.size(); ++index) {
      std::size_t comma = heading.find(',', start);
      if (comma == std::string_view::npos) comma = heading.size();
      columns.push_back(
          {std::string(trim_blanks(heading.substr(start, comma - start))), {index, 0}});
      start = comma + 1;
    }
    return columns;
  }
  std::size_t span_start = 0;
  std::size_t i = 0;
  while (i < heading.size()) {
    while (i < heading.size() && (heading[i] == ' ' || heading[i] == '\t')) ++i;
    const std::size_t word_start = i;
    while (i < heading.size() && heading[i] != ' ' && heading[i] != '\t') ++i;
    if (i == word_start) break;
    columns.push_back({std::string(heading.substr(word_start, i - word_start)), {span_start, i}});
    span_start = i;
  }
  return columns;
}

// The layout a heading gives, and the equinox of its positions; throws Failure when
// it names no date or no position.
HorizonsTable::Layout layout_of(std::string_view heading, bool csv, HorizonsTable::Angles angles,
                                std::optional<Equinox>& equinox) {
  HorizonsTable::Layout layout;
  layout.headed = true;
  layout.csv = csv;
  layout.angles = angles;
  std::vector<NamedColumn> columns = heading_columns(heading, csv);
  // The presence flags stand between the last date and the span of the field after it.
  std::size_t last_date = columns.size();
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (columns[i].name.starts_with("Date")) last_date = i;
  }
  if (!csv && last_date + 1 < columns.size()) {
    HorizonsTable::Column& next = columns[last_date + 1].column;
    const std::size_t first = next.first + 1;
    const std::size_t end = std::min(first + 3, next.end - 1);
    layout.flags = HorizonsTable::Column{first, end};
    next.first = end;
  }
  struct Pair {
    HorizonsTable::Column ra, dec;
    bool one_column;
    Frame frame;
  };
  std::optional<Pair> astrometric, apparent;
  std::optional<HorizonsTable::Column> t_mag;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const std::string_view name = columns[i].name;
    if (name.starts_with("Date")) {
      if (contains(name, "JD")) {
        if (!layout.julian_date) layout.julian_date = columns[i].column;
      } else if (!layout.calendar_date) {
        layout.calendar_date = columns[i].column;
      }
    } else if (name == "APmag") {
      if (!layout.magnitude) layout.magnitude = columns[i].column;
    } else if (name == "T-mag") {
      if (!t_mag) t_mag = columns[i].column;
    } else if (name == "S-O-T") {
      if (!layout.elongation) layout.elongation = columns[i].column;
    } else if (name.starts_with("R.A.")) {
      const std::optional<Frame> frame = frame_of(name);
      if (!frame) continue;
      std::optional<Pair> pair;
      if (contains(name, "DEC")) {
        pair = Pair{columns[i].column, columns[i].column, true, *frame};
      } else if (i + 1 < columns.size() && columns[i + 1].name.starts_with("DEC") &&
                 frame_of(columns[i + 1].name) &&
                 frame_of(columns[i + 1].name)->equinox == frame->equinox) {
        pair = Pair{columns[i].column, columns[i + 1].column, false, *frame};
      }
      if (!pair) continue;
      std::optional<Pair>& kept = frame->astrometric ? astrometric : apparent;
      if (!kept) kept = pair;
    }
  }
  if (!layout.magnitude) layout.magnitude = t_mag;
  const std::optional<Pair>& positions = astrometric ? astrometric : apparent;
  if (!layout.calendar_date && !layout.julian_date) {
    throw Failure("the Horizons table has no date column");
  }
  if (!positions) throw Failure("the Horizons table has no right ascension and declination");
  layout.right_ascension = positions->ra;
  layout.declination = positions->dec;
  layout.pair_in_one_column = positions->one_column;
  equinox = positions->frame.equinox;
  bool far = false;  // a CSV field past the 64th is read
  for (const std::optional<HorizonsTable::Column>& column :
       {layout.calendar_date, layout.julian_date, std::optional(layout.right_ascension),
        std::optional(layout.declination), layout.magnitude, layout.elongation}) {
    if (!column) continue;
    layout.row_end = std::max(layout.row_end, column->end);
    if (csv) layout.csv_fields_wanted |= column->first < 64 ? std::uint64_t{1} << column->first : 0;
    far |= column->first >= 64;
  }
  if (far) layout.csv_fields_wanted = 0;  // every field split
  if (csv) layout.row_end = columns.size();
  return layout;
}

// The commas of a line are found a block of bytes at a time: bit i of comma_bits(bytes)
// is set when bytes[i] is a comma. With SSE2 a block is sixteen bytes compared at once.
#if defined(__SSE2__)
constexpr std::size_t kBlockBytes = 16;
unsigned comma_bits(const char* bytes) {
  const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));  // NOLINT
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, _mm_set1_epi8(','))));
}
#else
constexpr std::size_t kBlockBytes = 8;
unsigned comma_bits(const char* bytes) {
  unsigned bits = 0;
  for (std::size_t i = 0; i < kBlockBytes; ++i) bits |= static_cast<unsigned>(bytes[i] == ',') << i;
  return bits;
}
#endif

// The number of commas in `text`.
std::size_t count_commas(std::string_view text) {
  std::size_t count = 0;
  std::size_t i = 0;
#if defined(__SSE2__)
  // Each block's equal bytes (-1) are taken from byte counters, summed every 255 blocks
  // so that none overflows.
  while (i + kBlockBytes <= text.size()) {
    __m128i counters = _mm_setzero_si128();
    for (int blocks = 0; blocks < 255 && i + kBlockBytes <= text.size();
         ++blocks, i += kBlockBytes) {
      const __m128i block =
          _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));  // NOLINT
      counters = _mm_sub_epi8(counters, _mm_cmpeq_epi8(block, _mm_set1_epi8(',')));
    }
    const __m128i sums = _mm_sad_epu8(counters, _mm_setzero_si128());
    count += static_cast<std::size_t>(_mm_cvtsi128_si32(sums)) +
             static_cast<std::size_t>(_mm_extract_epi16(sums, 4));
  }
#endif
  for (; i < text.size(); ++i) count += text[i] == ',' ? 1 : 0;
  return count;
}

// Splits `line` at commas into `fields` and returns how many fields it has. With
// `wanted` (bit i for field i, fields 0 to 63) only those fields are set, in `fields`
// sized to hold at least the highest (the others keep what they held), and past the
// highest the commas are only counted; without it, every field is given.
std::size_t split_at_commas(std::string_view line, std::vector<std::string_view>& fields,
                            std::uint64_t wanted = 0) {
  const char* const bytes = line.data();
  std::size_t start = 0;
  std::size_t i = 0;
  if (wanted == 0) {
    fields.clear();
    const auto field_ends = [&](std::size_t end) {
      fields.emplace_back(bytes + start, end - start);
      start = end + 1;
    };
    for (; i + kBlockBytes <= line.size(); i += kBlockBytes) {
      for (unsigned bits = comma_bits(bytes + i); bits != 0; bits &= bits - 1) {
        field_ends(i + static_cast<std::size_t>(std::countr_zero(bits)));
      }
    }
    for (; i < line.size(); ++i) {
      if (bytes[i] == ',') field_ends(i);
    }
    field_ends(line.size());
    return fields.size();
  }
  const auto last_wanted = static_cast<std::size_t>(std::bit_width(wanted)) - 1;
  if (fields.size() <= last_wanted) fields.resize(last_wanted + 1);
  std::size_t count = 0;
  // Ends field `count` before `end`; true when it was the last one wanted.
  const auto field_ends = [&](std::size_t end) {
    if ((wanted >> count & 1) != 0) fields[count] = std::string_view(bytes + start, end - start);
    start = end + 1;
    return count++ == last_wanted;
  };
  for (; i + kBlockBytes <= line.size(); i += kBlockBytes) {
    for (unsigned bits = comma_bits(bytes + i); bits != 0; bits &= bits - 1) {
      const std::size_t end = i + static_cast<std::size_t>(std::countr_zero(bits));
      if (field_ends(end)) return count + 1 + count_commas(line.substr(end + 1));
    }
  }
  for (; i < line.size(); ++i) {
    if (bytes[i] == ',' && field_ends(i)) return count + 1 + count_commas(line.substr(i + 1));
  }
  field_ends(line.size());
  return count;
}

// A Julian date as a row after its calendar date writes it ("2460310.791666667").
bool is_julian_date(std::string_view word) {
  const std::size_t point = word.find('.');
  return point != std::string_view::npos && point >= 7 &&
         decimal_digits_value(word.substr(0, point)) >= 0;
}

// True when `object` names the target printed `target` ("1 Ceres (A801 AA)"), by the
// names an object answers to (ObjectNames).
bool names_target(std::string_view object, std::string_view target) {
  ObjectNames names;
  names.add_printed(target);
  return names.answers_to(object);
}

// The object of a "Target body name:" line: the text before "{source:".
std::string target_name(std::string_view line) {
  line.remove_prefix(kTargetLine.size());
  return one_line_reason(line.substr(0, line.find("{source:")));
}

// A message of the service, collected from its first line to the next row of stars or
// the end: 4 KiB of it folded, and its last line, which one_line_reason keeps.
class MessageText {
 public:
  bool open() const { return open_; }
  bool empty() const { return text_.empty(); }
  // Starts the message, unless one was already closed.
  void start() { open_ = !closed_; }
  // Starts the message again, in place of one collected before.
  void restart() {
    text_.clear();
    last_line_.clear();
    last_kept_ = true;
    closed_ = false;
    open_ = true;
  }
  void close() {
    if (open_) closed_ = true;
    open_ = false;
  }
  void add(std::string_view line) {
    if (!open_) return;
    line = trim_blanks(line);
    if (line.empty()) return;
    last_line_.assign(line);
    if (text_.size() < kKeptBytes) {
      if (!text_.empty()) text_ += '\n';
      text_ += one_line_fold(line);
      last_kept_ = true;
    } else {
      last_kept_ = false;
    }
  }
  std::string reason() const {
    return one_line_reason(last_kept_ ? text_ : text_ + "\n" + last_line_);
  }

 private:
  static constexpr std::size_t kKeptBytes = 4096;
  static std::string one_line_fold(std::string_view line) {
    std::string folded;
    for (const char c : line) {
      const bool blank = static_cast<unsigned char>(c) <= ' ' || c == 127;
      if (blank && (folded.empty() || folded.back() == ' ')) continue;
      folded += blank ? ' ' : c;
    }
    return folded;
  }

  std::string text_;
  std::string last_line_;
  bool last_kept_ = true;
  bool open_ = false;
  bool closed_ = false;
};

}  // namespace

bool is_horizons_marker(std::string_view line, std::string_view marker) {
  if (!line.starts_with(marker)) return false;
  line.remove_prefix(marker.size());
  return line.find_first_not_of(" \t") == std::string_view::npos;
}

bool is_horizons_row(std::string_view line) {
  if (line.starts_with(' ') || line.starts_with('b')) line.remove_prefix(1);
  const std::size_t length = calendar_date_length(line);
  return length != 0 && (length == line.size() || line[length] == ' ' || line[length] == ',');
}

HorizonsTable::HorizonsTable(std::unique_ptr<NumberedLines> lines,
                             std::optional<std::string> object)
    : lines_(std::move(lines)), object_(std::move(object)) {
  bool found = read_header(true);
  while (found && !table_selected()) {
    skip_table();
    found = read_header(false);
  }
  if (found && marked_ && !layout_.headed) check_first_row();
  holding_ = found && marked_ && !object_;
  line_number_ = lines_->number();
  if (!found) {
    std::string held;
    for (const std::string& target : targets_) held += (held.empty() ? "" : "; ") + target;
    throw Failure("the answer holds no table of " + *object_ + ": it holds " + held);
  }
}

HorizonsTable::~HorizonsTable() = default;

bool HorizonsTable::table_selected() const {
  return !object_ || target_.empty() || names_target(*object_, target_);
}

bool HorizonsTable::read_header(bool first_table) {
  bool csv = false;
  Angles angles = Angles::kUnknown;
  std::string heading;               // the last line that is neither blank nor stars
  MessageText message, first_text;   // why there is no table, if there is none
  bool answer_heading_seen = false;  // the file is an answer of Horizons
  target_.clear();
  for (;;) {
    const std::optional<std::string_view> line = lines_->next();
    if (!line) {
      if (!first_table) return false;
      if (!answer_heading_seen) throw Failure(std::string(kNotHorizons));
      if (!message.empty()) throw Failure(message.reason());
      if (!first_text.empty()) throw Failure(first_text.reason());
      throw Failure(std::string(kNoTable));
    }
    if (is_horizons_marker(*line, "$$SOE")) {
      marked_ = true;
      break;
    }
    if (is_horizons_row(*line)) {
      marked_ = false;
      first_row_.emplace(*line);
      break;
    }
    if (line->starts_with(kApiSource) || line->starts_with(kTargetLine)) {
      answer_heading_seen = true;
    }
    if (line->starts_with(kTargetLine)) target_ = target_name(*line);
    if (line->starts_with("Table format") && contains(*line, "Comma Separated")) csv = true;
    if (line->starts_with("RA format") && line->find(':') != std::string_view::npos) {
      const std::string_view format = trim_blanks(line->substr(line->find(':') + 1));
      angles = format.starts_with("DEG") ? Angles::kDegrees : Angles::kHms;
    }
    const std::string_view text = trim_blanks(*line);
    // A short answer is Horizons' message alone, after the API's lines and before
    // any row of stars; a longer one has its message after the object's page.
    if (is_star_row(text)) {
      message.close();
      first_text.close();
    } else if (!text.empty()) {
      heading.assign(*line);
      // The service's message comes last: a later one replaces a line of the object's page
      // that happened to read as one.
      if (!message.open() && reads_as_message(text)) message.restart();
      if (first_text.empty() && !text.starts_with("API ") && !text.starts_with(kEphemerisHeading) &&
          !text.starts_with(kTargetLine)) {
        first_text.start();
      }
    }
    message.add(text);
    first_text.add(text);
  }
  targets_.push_back(target_.empty() ? "an unnamed object" : target_);
  if (contains(heading, "Date_") || contains(heading, "R.A._")) {
    layout_ = layout_of(heading, csv || contains(heading, ","), angles, equinox_);
  } else {
    layout_ = Layout{};
    layout_.csv = csv;
    layout_.angles = angles;
    equinox_ = kIcrf;  // the first quantity of an observer table
  }
  return true;
}

void HorizonsTable::check_first_row() {
  while (const std::optional<std::string_view> line = lines_->next()) {
    if (trimmed(*line).empty() || contains(*line, "Cut-off")) continue;
    if (!is_horizons_marker(*line, "$$EOE") && !is_horizons_row(*line)) {
      throw Failure("not a Horizons observer table: its rows begin with no calendar date");
    }
    first_row_.emplace(*line);
    return;
  }
}

void HorizonsTable::skip_table() {
  first_row_.reset();
  while (const std::optional<std::string_view> line = lines_->next()) {
    if (is_horizons_marker(*line, "$$EOE")) return;
  }
}

void HorizonsTable::check_rest() {
  std::string next_target;
  while (const std::optional<std::string_view> line = lines_->next()) {
    if (line->starts_with(kTargetLine)) next_target = target_name(*line);
    if (is_horizons_marker(*line, "$$SOE")) {
      two_tables_ = true;
      throw LineFailure("the answer holds two tables, of " + targets_.front() + " and of " +
                        (next_target.empty() ? "an unnamed object" : next_target) +
                        ": name one with --object");
    }
  }
}

const TableRow* HorizonsTable::next_row() {
  for (;;) {
    if (give_held_ && !held_.empty()) {
      row_ = held_.front().row;
      line_number_ = held_.front().line;
      held_.pop_front();
      return &row_;
    }
    if (pending_failure_) {
      line_number_ = pending_line_;
      throw LineFailure(*std::exchange(pending_failure_, std::nullopt));
    }
    const TableRow* row = nullptr;
    try {
      row = read_next_row();
    } catch (const LineFailure& failure) {
      line_number_ = lines_->number();
      // A second table refuses the answer, the rows held with it; a row that fails the
      // table is thrown after the rows held before it.
      if (!holding_ || held_.empty() || two_tables_) throw;
      pending_failure_ = failure.what();
      pending_line_ = line_number_;
      holding_ = false;
      give_held_ = true;
      continue;
    } catch (...) {
      line_number_ = lines_->number();
      throw;
    }
    line_number_ = lines_->number();
    if (!holding_ || !row) {
      if (!held_.empty()) {  // the table ended: its held rows come first
        holding_ = false;
        give_held_ = true;
        continue;
      }
      return row;
    }
    held_.push_back(HeldRow{*row, line_number_});
    if (held_.size() >= kMaxHeldRows) {
      holding_ = false;
      give_held_ = true;
    }
  }
}

const TableRow* HorizonsTable::read_next_row() {
  while (!ended_) {
    std::optional<std::string_view> line;
    std::string first_row;
    if (first_row_) {
      first_row = std::move(*first_row_);
      first_row_.reset();
      line = first_row;
    } else {
      line = lines_->next();
    }
    if (!line) {
      if (marked_) throw LineFailure(std::string(kCutShort));
      ended_ = true;
      break;
    }
    // A row begins with its date (after a blank, or "b" for B.C.): no marker, Cut-off line
    // or footer does.
    const bool row_like =
        line->size() > 1 &&
        (is_decimal_digit((*line)[0]) ||
         (((*line)[0] == ' ' || (*line)[0] == 'b') && is_decimal_digit((*line)[1])));
    if (!row_like) {
      if (is_horizons_marker(*line, "$$EOE")) {
        ended_ = true;
        if (!object_) check_rest();
        break;
      }
      const std::string_view text = trim_blanks(*line);
      if (text.empty() || contains(*line, "Cut-off")) continue;
      // A footer, or the next table, before "$$EOE".
      if (is_star_row(text) || is_horizons_marker(*line, "$$SOE")) {
        throw LineFailure(std::string(kCutShort));
      }
    }
    // A last row without its line end.
    if (!lines_->last_line_ended()) throw LineFailure(std::string(kCutShort));
    if (read_row(*line)) return &row_;
  }
  return nullptr;
}

bool HorizonsTable::read_row(std::string_view line) {
  row_ = TableRow{};
  if (!layout_.headed) return read_row_by_shape(line);
  return layout_.csv ? read_csv_row(line) : read_text_row(line);
}

void HorizonsTable::tell_angles(Angles shown) {
  if (layout_.angles == Angles::kUnknown) layout_.angles = shown;
  if (layout_.angles == shown) return;
  throw LineFailure(shown == Angles::kDegrees
                        ? "row in degrees where the table is in hours, minutes and seconds"
                        : "row in hours, minutes and seconds where the table is in degrees");
}

// The value of "dd dd dd" or "dd dd dd.f" (1 to 9 decimals), with a sign before it when
// `signed_text`, exactly as parse_sexagesimal() reads it: the seconds are the one division
// short_decimal makes. False, and nothing read, for any other text; nullopt for minutes
// or seconds of 60 or more.
bool read_two_digit_sexagesimal(std::string_view text, bool signed_text,
                                std::optional<double>& value) {
  bool negative = false;
  if (signed_text) {
    if (text.empty() || (text[0] != '+' && text[0] != '-')) return false;
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  if (text.size() < 8 || text.size() == 9 || text.size() > 18 || text[2] != ' ' || text[5] != ' ' ||
      (text.size() > 8 && text[8] != '.')) {
    return false;
  }
  const auto digit = [&](std::size_t i) { return static_cast<unsigned>(text[i] - '0'); };
  if (digit(0) > 9 || digit(1) > 9 || digit(3) > 9 || digit(4) > 9 || digit(6) > 9 ||
      digit(7) > 9) {
    return false;
  }
  std::uint64_t seconds_digits = digit(6) * 10 + digit(7);
  for (std::size_t i = 9; i < text.size(); ++i) {
    if (digit(i) > 9) return false;
    seconds_digits = seconds_digits * 10 + digit(i);
  }
  static constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
  const unsigned units = digit(0) * 10 + digit(1);
  const unsigned minutes = digit(3) * 10 + digit(4);
  const double seconds =
      static_cast<double>(seconds_digits) / kPowers[text.size() > 8 ? text.size() - 9 : 0];
  if (minutes >= 60 || seconds >= 60.0) {
    value.reset();
    return true;
  }
  const double magnitude =
      static_cast<double>(units) + static_cast<double>(minutes) / 60.0 + seconds / 3600.0;
  value = negative ? -magnitude : magnitude;
  return true;
}

// The position read from "hh mm ss.f" and "+dd mm ss.f", as read_angles reads three
// words each: none when either is off the sky.
void HorizonsTable::set_hms_position(std::optional<double> hours, std::optional<double> degrees) {
  row_.ra_hours = hours && *hours < 24.0 ? hours : std::nullopt;
  row_.dec_degrees = degrees && std::fabs(*degrees) <= 90.0 ? degrees : std::nullopt;
  tell_angles(Angles::kHms);
  if (!row_.ra_hours || !row_.dec_degrees) row_.ra_hours.reset(), row_.dec_degrees.reset();
}

// The right ascension and declination from their texts: in degrees one word each, else
// three; no position where Horizons prints none or the values are off the sky.
void HorizonsTable::read_angles(std::string_view ra, std::string_view dec) {
  // The usual "hh mm ss.fff" and "+dd mm ss.ff", read straight from their bytes.
  std::optional<double> hours, degrees;
  if (read_two_digit_sexagesimal(trimmed(ra), false, hours) &&
      read_two_digit_sexagesimal(trimmed(dec), true, degrees)) {
    set_hms_position(hours, degrees);
    return;
  }
  std::vector<std::string_view>& dec_words = dec_words_;
  split_words(dec, dec_words);
  split_words(ra, words_);
  if (words_.empty() || dec_words.empty()) {
    throw LineFailure("row without its right ascension or declination");
  }
  const auto no_value = [&] {
    return std::any_of(words_.begin(), words_.end(), is_no_value) ||
           std::any_of(dec_words.begin(), dec_words.end(), is_no_value);
  };
  if (words_.size() == 3 && dec_words.size() == 3) {
    row_.ra_hours = hours_from_hms(words_);
    row_.dec_degrees = degrees_from_dms(dec_words);
    // Told by the row unless it shows no value.
    if ((row_.ra_hours && row_.dec_degrees) || !no_value()) tell_angles(Angles::kHms);
  } else if (words_.size() == 1 && dec_words.size() == 1) {
    if (no_value()) return;
    tell_angles(Angles::kDegrees);
    row_.ra_hours = hours_from_degrees(parse_decimal(words_[0]));
    row_.dec_degrees = declination_from_degrees(parse_decimal(dec_words[0]));
  } else if (words_.size() <= 3 && dec_words.size() <= 3 && no_value()) {
    return;
  } else {
    throw LineFailure("row whose right ascension and declination do not fit their columns");
  }
  if (!row_.ra_hours || !row_.dec_degrees) row_.ra_hours.reset(), row_.dec_degrees.reset();
}

// The pair in one column by its grammar: "hh mm ss.f" and "sdd mm ss.f" (sexagesimal,
// the declination always signed: it begins at the first sign after the right ascension)
// or "ddd.f" and "sdd.f" (decimal, the declination's sign a blank when it is positive).
// No position where Horizons prints none for either ("n.a.", stars).
void HorizonsTable::read_pair(std::string_view pair) {
  // The usual pair, read straight from its bytes.
  if (const std::size_t sign = pair.find_first_of("+-"); sign != std::string_view::npos) {
    std::optional<double> hours, degrees;
    if (read_two_digit_sexagesimal(trimmed(pair.substr(0, sign)), false, hours) &&
        read_two_digit_sexagesimal(trimmed(pair.substr(sign)), true, degrees)) {
      set_hms_position(hours, degrees);
      return;
    }
  }
  split_words(pair, words_);
  if (words_.empty()) throw LineFailure("row without its right ascension or declination");
  if (words_.size() <= 6 && std::any_of(words_.begin(), words_.end(), is_no_value)) return;
  std::size_t declination = 0;
  for (std::size_t i = 1; i < words_.size() && declination == 0; ++i) {
    if (words_[i].front() == '+' || words_[i].front() == '-') declination = i;
  }
  if (declination == 0 && words_.size() == 2) declination = 1;
  if (!((declination == 1 && words_.size() == 2) || (declination == 3 && words_.size() == 6))) {
    throw LineFailure("row whose right ascension and declination do not fit their columns");
  }
  const char* const first = words_.front().data();
  const char* const middle_end = words_[declination - 1].data() + words_[declination - 1].size();
  const char* const second = words_[declination].data();
  const char* const last = words_.back().data() + words_.back().size();
  read_angles({first, static_cast<std::size_t>(middle_end - first)},
              {second, static_cast<std::size_t>(last - second)});
}

bool HorizonsTable::read_text_row(std::string_view line) {
  if (line.size() < layout_.row_end) throw LineFailure(std::string(kCutShort));
  if (holds_control_byte(line.substr(0, layout_.row_end))) {
    throw LineFailure("row holding a tab or control byte");
  }
  // Each value stands in its span with a blank before it, and ends where the span ends.
  const auto field = [&](const Column& column, const char* name) -> std::string_view {
    if ((column.first > 0 && !is_blank(line[column.first])) ||
        (column.end < line.size() && !is_blank(line[column.end]))) {
      throw LineFailure(std::string("row whose ") + name + " runs past its column");
    }
    return line.substr(column.first, column.end - column.first);
  };
  const auto number = [&](const std::optional<Column>& column,
                          const char* name) -> std::optional<double> {
    if (!column) return std::nullopt;
    split_words(field(*column, name), words_);
    if (words_.size() != 1) {
      throw LineFailure(std::string("row ") + (words_.empty() ? "without its " : "whose ") + name +
                        (words_.empty() ? "" : " does not fit its column"));
    }
    return parse_decimal(words_[0]);
  };

  if (layout_.calendar_date) {
    const std::string_view date = trim_blanks(field(*layout_.calendar_date, "date"));
    if (date.starts_with('b')) return false;  // B.C.
    check_date(read_calendar_date(date, row_));
  } else {
    split_words(field(*layout_.julian_date, "date"), words_);
    if (!julian_date_kept(words_.size() == 1 ? read_julian_date(words_[0], row_)
                                             : JulianDateReading::kUnreadable)) {
      return false;
    }
  }
  if (layout_.flags) {
    // The three flags, and the blank after them.
    const Column& flags = *layout_.flags;
    check_presence_flags(line.substr(flags.first, flags.end - flags.first),
                         flags.end < line.size() ? line[flags.end] : ' ');
  }
  if (layout_.pair_in_one_column) {
    read_pair(field(layout_.right_ascension, "right ascension and declination"));
  } else {
    read_angles(field(layout_.right_ascension, "right ascension"),
                field(layout_.declination, "declination"));
  }
  row_.magnitude = number(layout_.magnitude, "magnitude");
  row_.elongation_degrees = number(layout_.elongation, "elongation");
  return true;
}

bool HorizonsTable::read_usual_csv_row() {
  if (!layout_.calendar_date) return false;
  const auto text = [&](const Column& column) {
    std::string_view field = fields_[column.first];
    while (!field.empty() && field.front() == ' ') field.remove_prefix(1);
    while (!field.empty() && field.back() == ' ') field.remove_suffix(1);
    return field;
  };
  std::optional<double> hours, degrees;
  if (read_calendar_date(text(*layout_.calendar_date), row_) != DateReading::kRead ||
      !read_two_digit_sexagesimal(text(layout_.right_ascension), false, hours) ||
      !read_two_digit_sexagesimal(text(layout_.declination), true, degrees)) {
    return false;
  }
  if (layout_.magnitude && !(row_.magnitude = short_decimal(text(*layout_.magnitude)))) {
    return false;
  }
  if (layout_.elongation && !(row_.elongation_degrees = short_decimal(text(*layout_.elongation)))) {
    return false;
  }
  set_hms_position(hours, degrees);
  return true;
}

bool HorizonsTable::read_csv_row(std::string_view line) {
  const std::size_t fields = split_at_commas(line, fields_, layout_.csv_fields_wanted);
  if (fields < layout_.row_end) throw LineFailure(std::string(kCutShort));
  if (fields > layout_.row_end) throw LineFailure("row with more fields than its heading");
  if (read_usual_csv_row()) return true;
  row_ = TableRow{};
  const auto field = [&](const Column& column, const char* name) -> std::string_view {
    const std::string_view text = trimmed(fields_[column.first]);
    if (holds_control_byte(fields_[column.first])) {
      throw LineFailure("row holding a tab or control byte");
    }
    if (text.empty()) throw LineFailure(std::string("row without its ") + name);
    return text;
  };
  const auto number = [&](const std::optional<Column>& column,
                          const char* name) -> std::optional<double> {
    if (!column) return std::nullopt;
    return parse_decimal(field(*column, name));
  };
  if (layout_.calendar_date) {
    const std::string_view date = field(*layout_.calendar_date, "date");
    if (date.starts_with('b')) return false;  // B.C.
    check_date(read_calendar_date(date, row_));
  } else {
    if (!julian_date_kept(read_julian_date(field(*layout_.julian_date, "date"), row_))) {
      return false;
    }
  }
  read_angles(field(layout_.right_ascension, "right ascension"),
              field(layout_.declination, "declination"));
  row_.magnitude = number(layout_.magnitude, "magnitude");
  row_.elongation_degrees = number(layout_.elongation, "elongation");
  return true;
}

// A row without its heading, by the rule of a headed one: the date, a Julian date if one
// follows, the presence flags in the three bytes after the blank that follows the last
// date, then the right ascension and declination (two decimals or six sexagesimal
// words); the rest is not read.
bool HorizonsTable::read_row_by_shape(std::string_view line) {
  if (holds_control_byte(line)) throw LineFailure("row holding a tab or control byte");
  std::string_view rest = line;
  if (rest.starts_with(' ')) rest.remove_prefix(1);
  if (rest.starts_with('b')) return false;  // B.C.
  const std::size_t length = calendar_date_length(rest);
  if (length == 0 || (length < rest.size() && rest[length] != ' ' && rest[length] != ',')) {
    throw LineFailure("row without a readable date");
  }
  check_date(read_calendar_date(rest.substr(0, length), row_));
  rest.remove_prefix(length);
  const bool csv = rest.starts_with(',');
  if (layout_.csv && !csv) throw LineFailure("row in plain text where the table is CSV");
  if (csv) {
    // The flags stand in fields of their own, at most two, after the dates.
    split_at_commas(rest.substr(1), fields_);
    std::size_t i = 0;
    if (i < fields_.size() && is_julian_date(trim_blanks(fields_[i]))) ++i;
    for (std::size_t flags = 0; flags < 2 && i < fields_.size(); ++flags, ++i) {
      const std::string_view text = trim_blanks(fields_[i]);
      if (text.find_first_not_of("*CNAmxrtse") != std::string_view::npos) break;
    }
    if (i + 1 >= fields_.size()) {
      throw LineFailure("row without its right ascension or declination");
    }
    read_angles(fields_[i], fields_[i + 1]);
    return true;
  }
  // A Julian date after the calendar date: the flags follow it.
  if (rest.size() > 1) {
    const std::size_t end = rest.find(' ', 1);
    if (is_julian_date(rest.substr(1, end == std::string_view::npos ? end : end - 1))) {
      rest.remove_prefix(end == std::string_view::npos ? rest.size() : end);
    }
  }
  check_presence_flags(rest.substr(std::min<std::size_t>(1, rest.size()), 3),
                       rest.size() > 4 ? rest[4] : ' ');
  rest.remove_prefix(std::min<std::size_t>(4, rest.size()));
  split_words(rest, words_);
  if (!words_.empty() && is_no_value(words_.front())) return true;  // no position
  const std::size_t count =
      !words_.empty() && words_.front().find('.') != std::string_view::npos ? 2 : 6;
  if (words_.size() < count) throw LineFailure("row without its right ascension or declination");
  const char* const first = words_.front().data();
  const char* const last = words_[count - 1].data() + words_[count - 1].size();
  read_pair({first, static_cast<std::size_t>(last - first)});
  return true;
}

Recognition recognise_horizons_line(std::string_view line, unsigned& memory) {
  constexpr unsigned kEphemerisHeadingSeen = 1;
  if (is_horizons_marker(line, "$$SOE") || line.starts_with(kApiSource)) {
    return Recognition::kSignature;
  }
  if (line.starts_with(kEphemerisHeading)) memory |= kEphemerisHeadingSeen;
  if ((memory & kEphemerisHeadingSeen) && line.starts_with(kTargetLine)) {
    return Recognition::kSignature;
  }
  return is_horizons_row(line) ? Recognition::kRow : Recognition::kNothing;
}

}  // namespace quillmap
