#include "services/miriade_table.h"

#include <expat.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "base/failure_and_stop.h"
#include "text/ascii_case.h"
#include "text/decimal_digits.h"

namespace quillmap {

namespace {

// The bytes read from the file at a time.
constexpr std::size_t kBlockBytes = 64 * 1024;
// Bounds that keep memory flat: expat holds one token (a tag, a comment) whole, so a
// token longer than this is refused; elements nest no deeper than a VOTable needs;
// a cell keeps no more text than any of its values has.
constexpr std::size_t kMaxTokenBytes = 1 << 20;
constexpr int kMaxDepth = 32;
constexpr std::size_t kMaxCellBytes = 256;
constexpr std::size_t kMaxMessageBytes = 4096;
// expat's separator between a namespace and an element's local name.
constexpr char kNamespaceSeparator = '|';

std::string_view local_name(const XML_Char* name) {
  const std::string_view whole(name);
  const std::size_t separator = whole.rfind(kNamespaceSeparator);
  return separator == std::string_view::npos ? whole : whole.substr(separator + 1);
}

// The value of the attribute `name` (without a namespace) of a start tag, or "".
std::string_view attribute(const XML_Char** attributes, std::string_view name) {
  for (const XML_Char** a = attributes; *a != nullptr; a += 2) {
    if (name == *a) return a[1];
  }
  return {};
}

// True when the UCD `ucd` has `word` as its first atom and no atom but meta.main beside
// it: "pos.eq.ra" and "pos.eq.ra;meta.main", not the rate "pos.eq.ra;arith.rate".
bool ucd_is(std::string_view ucd, std::string_view word) {
  bool first = true;
  while (!ucd.empty()) {
    const std::size_t end = std::min(ucd.find(';'), ucd.size());
    const std::string_view atom = trim_blanks(ucd.substr(0, end));
    ucd.remove_prefix(std::min(end + 1, ucd.size()));
    if (first ? !equal_ignoring_ascii_case(atom, word)
              : !equal_ignoring_ascii_case(atom, "meta.main")) {
      return false;
    }
    first = false;
  }
  return !first;
}

bool starts_with_ignoring_case(std::string_view text, std::string_view prefix) {
  return equal_ignoring_ascii_case(trim_blanks(text).substr(0, prefix.size()), prefix);
}

bool contains(std::string_view text, std::string_view part) {
  return find_ignoring_ascii_case(text, part) != std::string_view::npos;
}

// An angle in one cell: three words of "h m s" or "d m s", or a decimal of degrees.
std::optional<double> read_angle(std::string_view cell, bool sexagesimal,
                                 std::vector<std::string_view>& words) {
  if (!sexagesimal) return parse_decimal(cell);
  split_words(cell, words);
  return parse_sexagesimal(words);
}

// One FIELD of the table, as its attributes name it.
struct MiriadeField {
  std::string id, name, ucd, unit, ref;
};

// A COOSYS of the answer.
struct MiriadeFrame {
  std::string id, system, equinox;
};

}  // namespace

class MiriadeTable::Parser {
 public:
  Parser(InputFile& file, std::string peeked, std::optional<std::string> object)
      : file_(file), peeked_(std::move(peeked)), object_(std::move(object)) {
    xml_ = XML_ParserCreateNS(nullptr, kNamespaceSeparator);
    if (xml_ == nullptr) throw Failure("not enough memory");
    XML_SetUserData(xml_, this);
    XML_SetElementHandler(xml_, &Parser::on_start, &Parser::on_end);
    XML_SetCharacterDataHandler(xml_, &Parser::on_text);
    XML_SetDefaultHandlerExpand(xml_, &Parser::on_other);
  }
  ~Parser() { XML_ParserFree(xml_); }
  Parser(const Parser&) = delete;
  Parser& operator=(const Parser&) = delete;

  void read_header() {
    while (!rows_started_) {
      if (!run()) fail_without_table();
    }
  }

  const TableRow* next_row() {
    row_ready_ = false;
    while (!row_ready_) {
      if (!run()) return nullptr;
    }
    return &row_;
  }

  std::uint64_t line_number() const { return line_; }

 private:
  // A failure found inside a handler, thrown once expat has returned.
  struct PendingFailure {
    std::string reason;
    bool of_a_line = false;
  };

  static Parser& of(void* user_data) { return *static_cast<Parser*>(user_data); }
  static void on_start(void* user_data, const XML_Char* name, const XML_Char** attributes) {
    of(user_data).start_element(local_name(name), attributes);
  }
  static void on_end(void* user_data, const XML_Char* name) {
    of(user_data).end_element(local_name(name));
  }
  static void on_text(void* user_data, const XML_Char* text, int length) {
    of(user_data).character_data(std::string_view(text, static_cast<std::size_t>(length)));
  }
  static void on_other(void* user_data, const XML_Char*, int) { of(user_data).note_event(); }

  std::uint64_t current_line() const { return XML_GetCurrentLineNumber(xml_); }

  void note_event() {
    const XML_Index at = XML_GetCurrentByteIndex(xml_);
    if (at >= 0) last_event_byte_ = static_cast<std::uint64_t>(at);
  }

  // Records the first failure and aborts the parse.
  void fail(std::string reason, bool of_a_line) {
    if (failure_) return;
    failure_ = PendingFailure{std::move(reason), of_a_line};
    XML_StopParser(xml_, XML_FALSE);
  }
  void fail_row(std::string reason) {
    line_ = row_line_;
    fail(std::move(reason), true);
  }
  // A failure at the current line: of a line once the rows have begun.
  void fail_here(std::string reason) {
    if (rows_started_) line_ = current_line();
    fail(std::move(reason), rows_started_);
  }

  // Parses on until a handler suspends the parse (the rows begin, a row is ready):
  // true; or to the end of the answer: false. Throws what the handlers found.
  bool run() {
    for (;;) {
      XML_ParsingStatus status;
      XML_GetParsingStatus(xml_, &status);
      if (status.parsing == XML_FINISHED) return false;
      XML_Status result;
      if (status.parsing == XML_SUSPENDED) {
        result = XML_ResumeParser(xml_);
      } else {
        if (fed_bytes_ - last_event_byte_ > kMaxTokenBytes) {
          throw Failure("an XML token (a tag, a comment or a declaration) over " +
                        std::to_string(kMaxTokenBytes) + " bytes at line " +
                        std::to_string(current_line()));
        }
        void* const buffer = XML_GetBuffer(xml_, static_cast<int>(kBlockBytes));
        if (buffer == nullptr) throw Failure("not enough memory");
        std::size_t count = 0;
        if (peeked_at_ < peeked_.size()) {
          count = std::min(kBlockBytes, peeked_.size() - peeked_at_);
          std::copy_n(peeked_.data() + peeked_at_, count, static_cast<char*>(buffer));
          peeked_at_ += count;
          if (peeked_at_ == peeked_.size()) {
            std::string().swap(peeked_);  // the peeked bytes are no longer needed
            peeked_at_ = 0;
          }
        } else {
          count = file_.read(static_cast<char*>(buffer), kBlockBytes);
        }
        fed_bytes_ += count;
        result = XML_ParseBuffer(xml_, static_cast<int>(count), count == 0 ? XML_TRUE : XML_FALSE);
      }
      if (failure_) throw_pending();
      if (result == XML_STATUS_ERROR) throw_xml_error();
      if (result == XML_STATUS_SUSPENDED) return true;
    }
  }

  [[noreturn]] void throw_pending() {
    const PendingFailure failure = *failure_;
    if (failure.of_a_line) throw LineFailure(failure.reason);
    throw Failure(failure.reason);
  }

  // Malformed XML, or an answer that ends inside an element.
  [[noreturn]] void throw_xml_error() {
    const XML_Error code = XML_GetErrorCode(xml_);
    const std::uint64_t line = current_line();
    const bool cut =
        depth_ > 0 && (code == XML_ERROR_NO_ELEMENTS || code == XML_ERROR_UNCLOSED_TOKEN ||
                       code == XML_ERROR_PARTIAL_CHAR || code == XML_ERROR_UNCLOSED_CDATA_SECTION);
    if (rows_started_) {
      line_ = cut && in_row_ ? row_line_ : line;
      throw LineFailure(cut ? std::string("table cut short")
                            : std::string("malformed XML: ") + XML_ErrorString(code));
    }
    const std::string where = " at line " + std::to_string(line);
    if (cut) throw Failure("answer cut short before its table" + where);
    if (!root_seen_) {
      throw Failure(std::string("not a Miriade answer: malformed XML") + where + ": " +
                    XML_ErrorString(code));
    }
    throw Failure(std::string("malformed XML") + where + ": " + XML_ErrorString(code));
  }

  [[noreturn]] void fail_without_table() {
    if (object_ && !targets_.empty()) {
      throw Failure("the answer holds no target named " + *object_ + " (it holds " +
                    list_of_targets() + ")");
    }
    throw Failure(root_seen_ ? "a VOTable without an ephemeris table"
                             : "not a Miriade answer: no XML element");
  }

  std::string list_of_targets() const {
    std::string list;
    for (const std::string& target : targets_) list += (list.empty() ? "" : ", ") + target;
    return list;
  }

  void start_element(std::string_view name, const XML_Char** attributes) {
    note_event();
    if (failure_) return;
    if (++depth_ > kMaxDepth) {
      return fail_here("XML nested deeper than " + std::to_string(kMaxDepth) +
                       " elements at line " + std::to_string(current_line()));
    }
    if (in_cell_) return fail_row("an element <" + std::string(name) + "> inside a cell");
    if (in_row_) {
      if (name != "TD") return fail_row("an element <" + std::string(name) + "> inside a row");
      in_cell_ = true;
      if (reading_rows_ && cell_count_ < cells_.size()) {
        cells_[cell_count_].clear();
        cell_too_long_[cell_count_] = false;
      }
      ++cell_count_;
      return;
    }
    if (in_rows_) {
      if (name != "TR") return fail_here("an element <" + std::string(name) + "> among the rows");
      in_row_ = true;
      row_line_ = current_line();
      cell_count_ = 0;
      return;
    }
    if (depth_ == 1) {
      if (name != "VOTABLE") {
        return fail(
            "not a Miriade answer: an XML document of <" + std::string(name) + ">, not a VOTable",
            false);
      }
      root_seen_ = true;
    } else if (name == "COOSYS") {
      frames_.push_back(MiriadeFrame{std::string(attribute(attributes, "ID")),
                                     std::string(attribute(attributes, "system")),
                                     std::string(attribute(attributes, "equinox"))});
    } else if (name == "INFO") {
      in_error_ = attribute(attributes, "name") == "QUERY_STATUS" &&
                  equal_ignoring_ascii_case(attribute(attributes, "value"), "ERROR");
      message_.clear();
    } else if (name == "TABLE") {
      start_table();
    } else if (name == "PARAM") {
      note_param(attribute(attributes, "name"), attribute(attributes, "value"));
    } else if (name == "FIELD" && in_table_) {
      fields_.push_back(MiriadeField{
          std::string(attribute(attributes, "ID")), std::string(attribute(attributes, "name")),
          std::string(attribute(attributes, "ucd")), std::string(attribute(attributes, "unit")),
          std::string(attribute(attributes, "ref"))});
    } else if (in_table_ && (name == "BINARY" || name == "BINARY2" || name == "FITS")) {
      fail_here("the table's rows are encoded as " + std::string(name) +
                ", not written out in TABLEDATA");
    } else if (name == "TABLEDATA" && in_table_) {
      start_rows();
    }
  }

  void end_element(std::string_view name) {
    note_event();
    if (failure_) return;
    --depth_;
    if (in_cell_) {
      in_cell_ = false;
      return;
    }
    if (in_row_) {
      in_row_ = false;
      if (reading_rows_) end_row();
      return;
    }
    if (in_rows_) {  // </TABLEDATA>
      in_rows_ = false;
      return;
    }
    if (name == "INFO" && in_error_) {
      in_error_ = false;
      std::string_view message = trim_blanks(message_);
      if (message.starts_with("ERROR:>")) message.remove_prefix(7);
      std::string reason = one_line_reason(message);
      return fail_here(reason.empty() ? "Miriade reports an error without a message" : reason);
    }
    if (name == "TABLE") end_table();
  }

  void character_data(std::string_view text) {
    note_event();
    if (failure_) return;
    if (in_cell_ && reading_rows_ && cell_count_ <= cells_.size()) {
      const std::size_t cell = cell_count_ - 1;
      if (cells_[cell].size() + text.size() > kMaxCellBytes) {
        cell_too_long_[cell] = true;
      } else {
        cells_[cell] += text;
      }
    } else if (in_error_ && message_.size() < kMaxMessageBytes) {
      message_.append(text.substr(0, kMaxMessageBytes - message_.size()));
    }
  }

  void note_param(std::string_view name, std::string_view value) {
    if (name == "targetName") target_name_ = value;
    if (name == "targetNumber") target_number_ = value;
    if (name == "Time_Scale") time_scale_ = value;
    if (name == "frameType") frame_type_ = value;
    if (name == "Coordinates") coordinates_ = value;
    if ((name == "Coordinates" || name == "frameType" || contains(name, "plane")) &&
        contains(value, "ecliptic")) {
      ecliptic_stated_ = true;
    }
  }

  void start_table() {
    in_table_ = true;
    table_has_rows_ = false;
    fields_.clear();
    target_name_.clear();
    target_number_.clear();
  }

  // The end of a table: one without TABLEDATA is a table of no rows.
  void end_table() {
    in_table_ = false;
    if (!table_has_rows_) {
      start_rows();
      in_rows_ = false;
    }
    reading_rows_ = false;
  }

  std::string target() const {
    if (!target_name_.empty()) return target_name_;
    if (!target_number_.empty()) return target_number_;
    return "a target without a name";
  }

  bool selected() const {
    if (!object_) return true;
    const std::string numbered = target_number_ + " " + target_name_;
    return equal_ignoring_ascii_case(*object_, target_name_) ||
           equal_ignoring_ascii_case(*object_, target_number_) ||
           equal_ignoring_ascii_case(*object_, numbered);
  }

  // The start of a table's rows: the first table that is selected gives its rows; a
  // second one is refused.
  void start_rows() {
    in_rows_ = true;
    table_has_rows_ = true;
    targets_.push_back(target());
    if (!selected()) return;
    if (rows_started_) {
      return fail_here(object_ ? "the answer holds several tables for " + *object_
                               : "an answer of several targets (" + list_of_targets() +
                                     "): --object=NAME selects one");
    }
    if (std::optional<std::string> reason = lay_out()) return fail(std::move(*reason), false);
    cells_.assign(fields_.size(), std::string());
    cell_too_long_.assign(fields_.size(), false);
    rows_started_ = true;
    reading_rows_ = true;
    line_ = current_line();
    XML_StopParser(xml_, XML_TRUE);
  }

  // The index of the only field of `ucd`, or of the only one of them whose ref is `*ref`
  // where several are; nothing when there is none, or no one field.
  std::optional<std::size_t> field_of_ucd(std::string_view ucd, const std::string* ref) const {
    std::vector<std::size_t> found;
    for (std::size_t i = 0; i < fields_.size(); ++i) {
      if (ucd_is(fields_[i].ucd, ucd)) found.push_back(i);
    }
    if (found.size() > 1 && ref != nullptr) {
      std::erase_if(found, [&](std::size_t i) { return fields_[i].ref != *ref; });
    }
    if (found.size() != 1) return std::nullopt;
    return found.front();
  }

  std::optional<std::size_t> field_named(std::initializer_list<std::string_view> names) const {
    for (const std::string_view name : names) {
      for (std::size_t i = 0; i < fields_.size(); ++i) {
        if (equal_ignoring_ascii_case(fields_[i].name, name)) return i;
      }
    }
    return std::nullopt;
  }

  bool any_field_with_ucd(std::string_view prefix) const {
    return std::any_of(fields_.begin(), fields_.end(), [prefix](const MiriadeField& field) {
      return starts_with_ignoring_case(field.ucd, prefix);
    });
  }

  // The COOSYS a field refers to; the only one when it refers to none.
  const MiriadeFrame* frame_of(const MiriadeField& field) const {
    for (const MiriadeFrame& frame : frames_) {
      if (!field.ref.empty() && frame.id == field.ref) return &frame;
    }
    return field.ref.empty() && frames_.size() == 1 ? &frames_.front() : nullptr;
  }

  static bool is_ecliptic(const MiriadeFrame* frame) {
    return frame != nullptr && starts_with_ignoring_case(frame->system, "ecl");
  }

  static bool is_equatorial_j2000(const MiriadeFrame* frame) {
    if (frame == nullptr) return false;
    if (equal_ignoring_ascii_case(frame->system, "ICRS")) return true;
    return equal_ignoring_ascii_case(frame->system, "eq_FK5") &&
           (frame->equinox.empty() || frame->equinox == "J2000" || frame->equinox == "J2000.0" ||
            frame->equinox == "2000" || frame->equinox == "2000.0");
  }

  // What the answer holds in place of equatorial RA and Dec.
  std::string without_equatorial_position() const {
    std::string holds = "coordinates";
    std::string ask = "spherical equatorial coordinates (-tcoor=1)";
    if (any_field_with_ucd("pos.cartesian")) {
      holds = "rectangular coordinates (X, Y, Z)";
    } else if (any_field_with_ucd("pos.az")) {
      holds = "local coordinates (azimuth, elevation)";
    } else if (any_field_with_ucd("pos.eq.ha")) {
      holds = "hour-angle coordinates (hour angle, declination)";
    } else if (!coordinates_.empty()) {
      holds = "coordinates '" + one_line_reason(coordinates_) + "'";
    }
    return "the answer holds " + holds + ", not equatorial RA and Dec: ask Miriade for " + ask;
  }

  // Finds the fields of a row; the reason the table cannot be read, or nothing.
  std::optional<std::string> lay_out() {
    std::optional<std::size_t> date;
    for (std::size_t i = 0; i < fields_.size() && !date; ++i) {
      if ((equal_ignoring_ascii_case(fields_[i].name, "Date") || fields_[i].id == "epoch") &&
          ucd_is(fields_[i].ucd, "time.epoch")) {
        date = i;
      }
    }
    if (!date) return "a table without its Date field (time.epoch)";
    if (!time_scale_.empty() && !equal_ignoring_ascii_case(time_scale_, "UTC")) {
      return "dates in " + one_line_reason(time_scale_) +
             ", not UTC: ask Miriade for UTC (-tscale=UTC)";
    }
    const std::optional<std::size_t> ra = field_of_ucd("pos.eq.ra", nullptr);
    const std::optional<std::size_t> dec =
        field_of_ucd("pos.eq.dec", ra ? &fields_[*ra].ref : nullptr);
    const MiriadeFrame* const ra_frame = ra ? frame_of(fields_[*ra]) : nullptr;
    const MiriadeFrame* const dec_frame = dec ? frame_of(fields_[*dec]) : nullptr;
    if (ecliptic_stated_ || is_ecliptic(ra_frame) || is_ecliptic(dec_frame) ||
        any_field_with_ucd("pos.ecliptic")) {
      return std::string(
          "the answer holds ecliptic coordinates, not equatorial RA and Dec: ask Miriade for "
          "the equator as the reference plane (-rplane=1)");
    }
    if (!ra || !dec) return without_equatorial_position();
    if (!is_equatorial_j2000(ra_frame) || !is_equatorial_j2000(dec_frame)) {
      const MiriadeFrame* const other = is_equatorial_j2000(ra_frame) ? dec_frame : ra_frame;
      return other == nullptr
                 ? std::string("RA and Dec without their frame (a COOSYS)")
                 : "RA and Dec in the frame " + one_line_reason(other->system) + " " +
                       one_line_reason(other->equinox) +
                       ", not equatorial J2000: ask Miriade for astrometric J2000 (-teph=1)";
    }
    if (!frame_type_.empty() &&
        (!contains(frame_type_, "J2000") || contains(frame_type_, "date"))) {
      return "positions of the frame '" + one_line_reason(frame_type_) +
             "', not J2000: ask Miriade for astrometric J2000 (-teph=1)";
    }
    const std::optional<std::string> ra_unit = angle_unit(fields_[*ra], "h:m:s", ra_sexagesimal_);
    if (ra_unit) return ra_unit;
    const std::optional<std::string> dec_unit =
        angle_unit(fields_[*dec], "d:m:s", dec_sexagesimal_);
    if (dec_unit) return dec_unit;
    date_ = *date;
    ra_ = *ra;
    dec_ = *dec;
    magnitude_ = field_named({"Mv", "VMag"});
    if (!magnitude_) magnitude_ = field_of_ucd("phot.mag;em.opt.V", nullptr);
    elongation_ = field_named({"Elongation"});
    return std::nullopt;
  }

  // Whether an angle's unit is `sexagesimal` or degrees; the reason for any other.
  static std::optional<std::string> angle_unit(const MiriadeField& field,
                                               std::string_view sexagesimal, bool& is_sexagesimal) {
    is_sexagesimal = contains(field.unit, sexagesimal);
    if (is_sexagesimal || equal_ignoring_ascii_case(trim_blanks(field.unit), "deg")) {
      return std::nullopt;
    }
    return "the field " + one_line_reason(field.name) + " in the unit '" +
           one_line_reason(field.unit) + "', not " + std::string(sexagesimal) + " or deg";
  }

  std::optional<double> cell_value(std::size_t index) const {
    if (cell_too_long_[index]) return std::nullopt;
    return parse_decimal(cells_[index]);
  }

  std::optional<double> cell_angle(std::size_t index, bool sexagesimal) {
    if (cell_too_long_[index]) return std::nullopt;
    return read_angle(cells_[index], sexagesimal, words_);
  }

  void end_row() {
    if (cell_count_ != fields_.size()) {
      return fail_row("a row of " + std::to_string(cell_count_) + " cells in a table of " +
                      std::to_string(fields_.size()) + " fields");
    }
    line_ = row_line_;
    row_ = TableRow{};
    const JulianDateReading date = cell_too_long_[date_]
                                       ? JulianDateReading::kUnreadable
                                       : read_julian_date(trim_blanks(cells_[date_]), row_);
    if (date == JulianDateReading::kUnreadable) return fail_row("row without a readable date");
    if (date == JulianDateReading::kOutsideCalendar) return;  // beyond a listing's years
    row_.ra_hours = cell_angle(ra_, ra_sexagesimal_);
    if (row_.ra_hours && !ra_sexagesimal_) *row_.ra_hours /= 15.0;
    if (row_.ra_hours && !(*row_.ra_hours >= 0.0 && *row_.ra_hours < 24.0)) row_.ra_hours.reset();
    row_.dec_degrees = cell_angle(dec_, dec_sexagesimal_);
    if (row_.dec_degrees && !(std::fabs(*row_.dec_degrees) <= 90.0)) row_.dec_degrees.reset();
    if (magnitude_) row_.magnitude = cell_value(*magnitude_);
    if (elongation_) row_.elongation_degrees = cell_value(*elongation_);
    row_ready_ = true;
    XML_StopParser(xml_, XML_TRUE);
  }

  InputFile& file_;
  std::string peeked_;
  std::size_t peeked_at_ = 0;
  std::optional<std::string> object_;
  XML_Parser xml_ = nullptr;
  std::uint64_t fed_bytes_ = 0;
  std::uint64_t last_event_byte_ = 0;
  std::optional<PendingFailure> failure_;

  // Where the parse stands.
  int depth_ = 0;
  bool root_seen_ = false;
  bool in_table_ = false;
  bool table_has_rows_ = false;
  bool in_rows_ = false;       // inside TABLEDATA
  bool reading_rows_ = false;  // ... of the table whose rows are given
  bool rows_started_ = false;
  bool in_row_ = false;
  bool in_cell_ = false;
  bool in_error_ = false;
  bool row_ready_ = false;
  std::uint64_t line_ = 0;
  std::uint64_t row_line_ = 0;

  // What the header said.
  std::vector<MiriadeFrame> frames_;
  std::vector<MiriadeField> fields_;
  std::vector<std::string> targets_;
  std::string target_name_, target_number_, time_scale_, frame_type_, coordinates_;
  bool ecliptic_stated_ = false;
  std::string message_;

  // The layout of a row, and the row being read.
  std::size_t date_ = 0, ra_ = 0, dec_ = 0;
  bool ra_sexagesimal_ = true, dec_sexagesimal_ = true;
  std::optional<std::size_t> magnitude_, elongation_;
  std::vector<std::string> cells_;
  std::vector<bool> cell_too_long_;
  std::size_t cell_count_ = 0;
  std::vector<std::string_view> words_;
  TableRow row_;
};

MiriadeTable::MiriadeTable(InputFile& file, std::string peeked, std::optional<std::string> object)
    : parser_(std::make_unique<Parser>(file, std::move(peeked), std::move(object))) {
  parser_->read_header();
}

MiriadeTable::~MiriadeTable() = default;

const TableRow* MiriadeTable::next_row() { return parser_->next_row(); }

std::uint64_t MiriadeTable::line_number() const { return parser_->line_number(); }

namespace {

// What recognition has found so far in the first bytes.
struct Signature {
  XML_Parser xml;
  int depth = 0;
  bool found = false;
};

void on_signature_start(void* user_data, const XML_Char* name, const XML_Char** attributes) {
  Signature& signature = *static_cast<Signature*>(user_data);
  const std::string_view element = local_name(name);
  ++signature.depth;
  if (signature.depth == 1 ? element != "VOTABLE" : element == "TABLE") {
    XML_StopParser(signature.xml, XML_FALSE);
    return;
  }
  if ((element == "INFO" && contains(attribute(attributes, "value"), "IMCCE")) ||
      (element == "RESOURCE" && attribute(attributes, "name").starts_with("Miriade"))) {
    signature.found = true;
    XML_StopParser(signature.xml, XML_FALSE);
  }
}

void on_signature_end(void* user_data, const XML_Char*) {
  --static_cast<Signature*>(user_data)->depth;
}

}  // namespace

bool is_miriade_answer(std::string_view first_bytes) {
  Signature signature{XML_ParserCreateNS(nullptr, kNamespaceSeparator)};
  if (signature.xml == nullptr) return false;
  XML_SetUserData(signature.xml, &signature);
  XML_SetElementHandler(signature.xml, on_signature_start, on_signature_end);
  first_bytes = first_bytes.substr(0, kMiriadeSignatureBytes);
  XML_Parse(signature.xml, first_bytes.data(), static_cast<int>(first_bytes.size()), XML_FALSE);
  XML_ParserFree(signature.xml);
  return signature.found;
}

}  // namespace quillmap
