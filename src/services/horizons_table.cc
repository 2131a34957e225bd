#include "services/horizons_table.h"

#include <utility>

#include "base/failure_and_stop.h"
#include "designations/object_names.h"
#include "services/horizons_layout.h"
#include "text/decimal_digits.h"
#include "text/words.h"

namespace quillmap {

namespace {

constexpr std::string_view kNoTable = "the Horizons answer holds no ephemeris table ($$SOE)";
constexpr std::string_view kNotHorizons = "not a Horizons table: no $$SOE";
constexpr std::string_view kCutShort = kHorizonsCutShort;
constexpr std::string_view kTargetLine = "Target body name:";
// The lines that tell a Horizons answer, here once for the reader and its recognition.
constexpr std::string_view kApiSource = "API SOURCE: NASA/JPL Horizons API";
constexpr std::string_view kEphemerisHeading = "Ephemeris / ";
constexpr Equinox kIcrf{Equinox::Kind::kJulian, 2000.0};

bool is_star_row(std::string_view line) {
  line = trim_blanks(line);
  return !line.empty() && line.find_first_not_of('*') == std::string_view::npos;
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
  const std::size_t length = horizons_date_length(line);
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
  if (found && marked_ && !reader_.layout().headed) check_first_row();
  if (found && marked_ && !object_) held_.start();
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
  HorizonsAngles angles = HorizonsAngles::kUnknown;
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
    if (line->starts_with("Table format") && holds_part(*line, "Comma Separated")) csv = true;
    if (line->starts_with("RA format") && line->find(':') != std::string_view::npos) {
      const std::string_view format = trim_blanks(line->substr(line->find(':') + 1));
      angles = format.starts_with("DEG") ? HorizonsAngles::kDegrees : HorizonsAngles::kHms;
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
  if (holds_part(heading, "Date_") || holds_part(heading, "R.A._")) {
    reader_.set_layout(horizons_layout(heading, csv || holds_part(heading, ","), angles, equinox_));
  } else {
    HorizonsLayout layout;
    layout.csv = csv;
    layout.angles = angles;
    reader_.set_layout(layout);
    equinox_ = kIcrf;  // the first quantity of an observer table
  }
  return true;
}

void HorizonsTable::check_first_row() {
  while (const std::optional<std::string_view> line = lines_->next()) {
    if (trim_blanks(*line).empty() || holds_part(*line, "Cut-off")) continue;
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
    if (const TableRow* held = held_.next(line_number_)) return held;
    const TableRow* row = nullptr;
    try {
      row = read_next_row();
    } catch (const LineFailure& failure) {
      line_number_ = lines_->number();
      // A second table refuses the answer, the rows held with it; a row that fails the
      // table is thrown after the rows held before it.
      if (!held_.holding() || held_.empty() || two_tables_) throw;
      held_.release(HeldFailure{failure.what(), line_number_});
      continue;
    } catch (...) {
      line_number_ = lines_->number();
      throw;
    }
    line_number_ = lines_->number();
    if (!held_.holding()) return row;
    if (!row) {  // the table ended: its held rows come first
      if (held_.empty()) return row;
      held_.release();
      continue;
    }
    held_.hold(*row, line_number_);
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
      if (text.empty() || holds_part(*line, "Cut-off")) continue;
      // A footer, or the next table, before "$$EOE".
      if (is_star_row(text) || is_horizons_marker(*line, "$$SOE")) {
        throw LineFailure(std::string(kCutShort));
      }
    }
    // A last row without its line end.
    if (!lines_->last_line_ended()) throw LineFailure(std::string(kCutShort));
    if (reader_.read(*line, row_)) return &row_;
  }
  return nullptr;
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
