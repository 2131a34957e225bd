#include "services/miriade_table.h"

#include <expat.h>

#include <cstring>
#include <utility>
#include <variant>

#include "base/failure_and_stop.h"
#include "services/held_rows.h"
#include "services/miriade_header.h"
#include "services/miriade_rows.h"
#include "services/miriade_xml_feed.h"
#include "text/ascii_case.h"

namespace quillmap {

namespace {

// Elements nest no deeper than a VOTable needs; a service's message is kept to this.
constexpr int kMaxDepth = 32;
constexpr std::size_t kMaxMessageBytes = 4096;

// True for `written`, a name as expat gives it, whose local name is TR or TD (`second`
// 'R' or 'D'): it ends in them, after a ':' or nothing. Asked of every element of every
// row, before the local name is found.
bool is_row_element(const char* written, char second) {
  const std::size_t size = std::strlen(written);
  return size >= 2 && written[size - 2] == 'T' && written[size - 1] == second &&
         (size == 2 || written[size - 3] == ':');
}

}  // namespace

class MiriadeTable::Parser final {
 public:
  Parser(InputFile& file, std::string peeked, std::optional<std::string> object)
      : feed_(file, std::move(peeked), *this), object_(std::move(object)) {}

  // Reads the whole answer; throws what is found before the rows of its table.
  void read_answer() {
    bool whole = false;
    try {
      whole = feed_.run();
    } catch (const Failure& failure) {
      if (!rows_started_) throw;
      failure_ = HeldFailure{failure.reason(), line_, false};
    }
    if (!failure_ && !whole) note_xml_error();
    if (failure_ && !rows_started_) throw_failure();
    if (!rows_started_) fail_without_table();
    held_.release(failure_);
  }

  const TableRow* next_row() { return held_.next(line_); }

  std::uint64_t line_number() const { return line_; }

 private:
  // The feed calls the handlers of its events below.
  friend class MiriadeXmlFeed;

  [[noreturn]] void throw_failure() {
    const HeldFailure failure = *failure_;
    line_ = failure.line;
    if (failure.of_a_line) throw LineFailure(failure.reason);
    throw Failure(failure.reason);
  }

  // Records the first failure and ends the parse.
  void fail(std::string reason, bool of_a_line, std::uint64_t line) {
    if (failure_) return;
    failure_ = HeldFailure{std::move(reason), line, of_a_line};
    feed_.stop();
  }
  void fail_row(std::string reason) { fail(std::move(reason), true, row_line_); }
  // A failure at the current line: of a line once the rows have begun.
  void fail_here(std::string reason) { fail(std::move(reason), rows_started_, feed_.line()); }
  // A failure that no row may come before: the rows held are dropped.
  void fail_before_rows(std::string reason) {
    if (failure_) return;
    held_.drop();
    rows_started_ = false;
    fail(std::move(reason), false, 0);
  }

  // Malformed XML, or an answer that ends inside an element.
  void note_xml_error() {
    const std::uint64_t line = feed_.line();
    const bool cut = depth_ > 0 && feed_.ended_early();
    const std::string message(feed_.error_message());
    if (rows_started_) {
      failure_ = HeldFailure{cut ? std::string("table cut short") : "malformed XML: " + message,
                             cut && in_row_ ? row_line_ : line};
      return;
    }
    const std::string where = " at line " + std::to_string(line);
    if (cut) {
      failure_ = HeldFailure{"answer cut short before its table" + where, 0, false};
    } else if (!root_seen_) {
      failure_ =
          HeldFailure{"not a Miriade answer: malformed XML" + where + ": " + message, 0, false};
    } else {
      failure_ = HeldFailure{"malformed XML" + where + ": " + message, 0, false};
    }
  }

  [[noreturn]] void fail_without_table() {
    if (object_ && targets_.count() > 0) throw Failure(targets_.none_named(*object_));
    throw Failure(root_seen_ ? "a VOTable without an ephemeris table"
                             : "not a Miriade answer: no XML element");
  }

  // The elements of the rows, the most of an answer, are told first, inline; every
  // other event, out of line.
  void start_element(const char* written_name, const char** attributes) {
    if (failure_) return;
    if (++depth_ > kMaxDepth) return fail_too_deep();
    if (in_row_ && !in_cell_ && is_row_element(written_name, 'D')) {
      in_cell_ = true;
      if (reading_rows_) {
        cells_->start_cell();
        // The text of a cell the row reads, and only that, is handed on.
        if (cells_->keeping()) feed_.want_text(true);
      }
      return;
    }
    if (in_rows_ && !in_row_ && is_row_element(written_name, 'R')) {
      in_row_ = true;
      row_line_ = feed_.line();
      if (reading_rows_) cells_->start_row();
      return;
    }
    start_other_element(local_xml_name_of(written_name), attributes);
  }

  [[gnu::noinline]] void fail_too_deep() {
    fail_here("XML nested deeper than " + std::to_string(kMaxDepth) + " elements at line " +
              std::to_string(feed_.line()));
  }

  [[gnu::noinline]] void start_other_element(std::string_view name, const char** attributes) {
    if (in_cell_) return fail_row("an element <" + std::string(name) + "> inside a cell");
    if (in_row_) return fail_row("an element <" + std::string(name) + "> inside a row");
    if (in_rows_) return fail_here("an element <" + std::string(name) + "> among the rows");
    std::optional<std::string> reason;
    if (depth_ == 1) {
      if (name != "VOTABLE") {
        reason =
            "not a Miriade answer: an XML document of <" + std::string(name) + ">, not a VOTable";
      }
      root_seen_ = true;
    } else if (name == "COOSYS") {
      reason = header_.coosys(attributes);
    } else if (name == "GROUP") {
      reason = header_.start_group(attributes);
    } else if (name == "INFO") {
      in_error_ = xml_attribute(attributes, "name") == "QUERY_STATUS" &&
                  equal_ignoring_ascii_case(xml_attribute(attributes, "value"), "ERROR");
      message_.clear();
    } else if (name == "TABLE") {
      in_table_ = true;
      table_has_rows_ = false;
      header_.start_table();
    } else if (name == "PARAM") {
      header_.param(attributes);
    } else if (name == "FIELD" && in_table_) {
      reason = header_.field(attributes);
    } else if (in_table_ && (name == "BINARY" || name == "BINARY2" || name == "FITS")) {
      reason =
          "the table's rows are encoded as " + std::string(name) + ", not written out in TABLEDATA";
    } else if (name == "TABLEDATA" && in_table_) {
      start_rows();
      feed_.want_text(false);
    }
    if (reason) fail(std::move(*reason), false, feed_.line());
  }

  void end_element(const char* written_name) {
    if (failure_) return;
    --depth_;
    if (in_cell_) {
      in_cell_ = false;
      if (reading_rows_) {
        if (cells_->keeping()) feed_.want_text(false);
        cells_->end_cell();
      }
      return;
    }
    if (in_row_) {
      in_row_ = false;
      if (reading_rows_) end_row();
      return;
    }
    end_other_element(written_name);
  }

  [[gnu::noinline]] void end_other_element(const char* written_name) {
    if (in_rows_) {  // </TABLEDATA>
      in_rows_ = false;
      feed_.want_text(true);
      return;
    }
    const std::string_view name = local_xml_name_of(written_name);
    if (name == "GROUP") {
      header_.end_group();
    } else if (name == "INFO" && in_error_) {
      in_error_ = false;
      std::string_view message = trim_blanks(message_);
      if (message.starts_with("ERROR:>")) message.remove_prefix(7);
      std::string reason = one_line_reason(message);
      fail_here(reason.empty() ? "Miriade reports an error without a message" : reason);
    } else if (name == "TABLE") {
      end_table();
    }
  }

  void character_data(std::string_view text) {
    if (failure_) return;
    if (in_cell_) {
      if (reading_rows_) cells_->add_text(text);
    } else if (in_error_ && message_.size() < kMaxMessageBytes) {
      message_.append(text.substr(0, kMaxMessageBytes - message_.size()));
    }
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

  // The start of a table's rows: the table selected gives its rows; a second one
  // refuses the answer.
  void start_rows() {
    in_rows_ = true;
    table_has_rows_ = true;
    targets_.add(header_.target());
    if (object_ && !header_.target_names().answers_to(*object_)) return;
    if (rows_started_) return fail_before_rows(targets_.several_tables(object_));
    std::variant<MiriadeLayout, std::string> layout = header_.lay_out();
    if (std::string* const reason = std::get_if<std::string>(&layout)) {
      return fail(std::move(*reason), false, feed_.line());
    }
    cells_.emplace(std::get<MiriadeLayout>(layout));
    fields_ = std::get<MiriadeLayout>(layout).fields;
    rows_started_ = true;
    reading_rows_ = true;
    held_.start();
    line_ = feed_.line();
  }

  void end_row() {
    if (cells_->count() != fields_) {
      return fail_row("a row of " + std::to_string(cells_->count()) + " cells in a table of " +
                      std::to_string(fields_) + " fields");
    }
    TableRow row;
    const JulianDateReading date = cells_->read(row);
    if (date == JulianDateReading::kUnreadable) return fail_row("row without a readable date");
    if (date == JulianDateReading::kOutsideCalendar) return;  // beyond a listing's years
    if (held_.full()) {
      return fail_before_rows(miriade_too_many_rows());
    }
    held_.hold(row, row_line_);
  }

  MiriadeXmlFeed feed_;
  std::optional<std::string> object_;
  // The first failure found inside a handler or by the parse, thrown once the parse is
  // over (after the rows read before it, when the table's rows had begun).
  std::optional<HeldFailure> failure_;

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
  std::uint64_t row_line_ = 0;
  std::string message_;

  // What the header said, and the targets met.
  MiriadeHeader header_;
  MiriadeTargets targets_;

  // The rows of the table read, and where the reading of them stands.
  std::optional<MiriadeRowCells> cells_;
  std::size_t fields_ = 0;
  HeldRows held_{kMaxHeldRows};
  std::uint64_t line_ = 0;
};

MiriadeTable::MiriadeTable(InputFile& file, std::string peeked, std::optional<std::string> object)
    : parser_(std::make_unique<Parser>(file, std::move(peeked), std::move(object))) {
  parser_->read_answer();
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
  const std::string_view element = local_xml_name(name);
  ++signature.depth;
  if (signature.depth == 1 ? element != "VOTABLE" : element == "TABLE") {
    XML_StopParser(signature.xml, XML_FALSE);
    return;
  }
  const auto value = [attributes] { return xml_attribute(attributes, "value"); };
  if ((element == "INFO" && find_ignoring_ascii_case(value(), "IMCCE") != std::string_view::npos) ||
      (element == "PARAM" && xml_attribute(attributes, "name") == "Collection" &&
       value().starts_with("Miriade")) ||
      (element == "RESOURCE" && xml_attribute(attributes, "name").starts_with("Miriade"))) {
    signature.found = true;
    XML_StopParser(signature.xml, XML_FALSE);
  }
}

void on_signature_end(void* user_data, const XML_Char*) {
  --static_cast<Signature*>(user_data)->depth;
}

}  // namespace

bool is_miriade_answer(std::string_view first_bytes) {
  Signature signature{XML_ParserCreate(nullptr)};
  if (signature.xml == nullptr) return false;
  XML_SetUserData(signature.xml, &signature);
  XML_SetElementHandler(signature.xml, on_signature_start, on_signature_end);
  first_bytes = first_bytes.substr(0, kMiriadeSignatureBytes);
  XML_Parse(signature.xml, first_bytes.data(), static_cast<int>(first_bytes.size()), XML_FALSE);
  XML_ParserFree(signature.xml);
  return signature.found;
}

}  // namespace quillmap
