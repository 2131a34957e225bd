#include "services/horizons_table.h"

#include <algorithm>
#include <cstring>
#include <istream>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "base/failure_and_stop.h"
#include "listing/numbered_lines.h"
#include "listing/table_row.h"
#include "services/json_answer_bytes.h"

namespace quillmap {

// The answer of the Horizons API read by the events of nlohmann's SAX parser over the
// file in blocks: no document is built, and only the text of "result" is kept, which is
// decoded as it passes and never reaches the parser.

namespace {

constexpr std::string_view kNotAnswer = "not a Horizons API answer";
constexpr std::string_view kApiSource = "NASA/JPL Horizons API";

// Keeps, of the parser's events, only what tells a Horizons API answer: the top-level
// members "signature" (its "source"), "error" and "result", whose text is taken out of
// `bytes` before the parser reads it. Stops the parse at a member of the wrong type, at
// a "result" that is not well-formed JSON, and past kMaxJsonDepth levels.
class AnswerMembers {
 public:
  using json = nlohmann::json;

  // With `stream`, the text of a "result" that follows the API's signature is left in
  // `bytes` to be read as it streams: the parse stops at it (streaming()).
  AnswerMembers(JsonAnswerBytes& bytes, bool stream) : bytes_(bytes), stream_(stream) {}

  bool null() { return scalar(); }
  bool boolean(bool) { return scalar(); }
  bool number_integer(json::number_integer_t) { return scalar(); }
  bool number_unsigned(json::number_unsigned_t) { return scalar(); }
  bool number_float(json::number_float_t, const json::string_t&) { return scalar(); }
  bool binary(json::binary_t&) { return scalar(); }
  bool string(json::string_t& text) {
    if (depth_ == 0) return not_an_answer();
    if (depth_ == 1) {
      if (key_ == "error")
        error_ = std::move(text);
      else if (key_ == "result")
        result_ = std::exchange(taken_result_, {});
      else if (key_ == "signature")
        return not_an_answer();
    } else if (depth_ == 2 && in_signature_ && signature_key_ == "source") {
      source_ = std::move(text);
    }
    return true;
  }
  bool start_object(std::size_t) {
    if (depth_ == 1 && key_ == "signature")
      in_signature_ = true;
    else if (depth_ == 1 && (key_ == "error" || key_ == "result"))
      return not_an_answer();
    return enter();
  }
  bool start_array(std::size_t) {
    if (depth_ == 0 || (depth_ == 1 && is_answer_key(key_))) return not_an_answer();
    return enter();
  }
  bool end_object() { return leave(); }
  bool end_array() { return leave(); }
  bool key(json::string_t& name) {
    if (depth_ == 1) {
      key_ = std::move(name);
      if (key_ == "result" && ++results_ == 1 && stream_ && !error_ && source_ == kApiSource) {
        // The API writes its signature first: its table is read as it streams.
        if (bytes_.open_string_value()) {
          streaming_ = true;
          return false;
        }
      }
      if (key_ == "result") {
        taken_result_.clear();
        if (bytes_.take_string_value(taken_result_) == JsonAnswerBytes::Taken::kMalformed) {
          return not_an_answer();
        }
      }
    }
    if (depth_ == 2 && in_signature_) signature_key_ = std::move(name);
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
    return not_an_answer();
  }
  // For the members after a result read as it streams: that the signature was read.
  void signature_read() { source_ = std::string(kApiSource); }

  bool streaming() const { return streaming_; }
  std::size_t results() const { return results_; }
  bool too_deep() const { return too_deep_; }
  bool not_answer() const { return not_answer_; }
  const std::optional<std::string>& error() const { return error_; }
  const std::optional<std::string>& source() const { return source_; }
  std::optional<std::vector<std::string>>& result() { return result_; }

 private:
  static bool is_answer_key(std::string_view key) {
    return key == "error" || key == "result" || key == "signature";
  }
  bool scalar() {
    if (depth_ == 0 || (depth_ == 1 && is_answer_key(key_))) return not_an_answer();
    return true;
  }
  bool not_an_answer() {
    not_answer_ = true;
    return false;
  }
  bool enter() {
    if (++depth_ > kMaxJsonDepth) {
      too_deep_ = true;
      return false;
    }
    return true;
  }
  bool leave() {
    if (--depth_ == 1) in_signature_ = false;
    return true;
  }

  JsonAnswerBytes& bytes_;
  bool stream_;
  bool streaming_ = false;
  std::size_t results_ = 0;                // the "result" members met
  std::vector<std::string> taken_result_;  // the text of "result", taken from the stream
  std::size_t depth_ = 0;
  std::string key_;            // of the top-level member being read
  std::string signature_key_;  // of the member of "signature" being read
  bool in_signature_ = false;
  bool too_deep_ = false;
  bool not_answer_ = false;
  std::optional<std::string> error_, source_;
  std::optional<std::vector<std::string>> result_;  // in blocks
};

// Throws the Failure the members parsed tell, if any: too deep, no answer, the API's error.
void check_members(const AnswerMembers& members) {
  if (members.too_deep()) {
    throw Failure("the Horizons API answer nests deeper than " + std::to_string(kMaxJsonDepth) +
                  " levels");
  }
  if (members.not_answer()) throw Failure(std::string(kNotAnswer));
  if (members.error()) {
    const std::string reason = one_line_reason(*members.error());
    throw Failure(reason.empty() ? std::string(kNotAnswer) : reason);
  }
  if (members.source() != kApiSource) throw Failure(std::string(kNotAnswer));
}

// The text of a "result" as a file, decoded as it streams from the answer's bytes. At
// its end the rest of the answer is parsed as the members after it, and a rest that is
// no answer's, or holds the API's error, fails the read.
class StreamedResult final : public InputFile {
 public:
  explicit StreamedResult(std::unique_ptr<JsonAnswerBytes> bytes) : bytes_(std::move(bytes)) {}

  FileIdentity identity() const override { return FileIdentity{}; }

  std::size_t read(char* buffer, std::size_t capacity) override {
    // A character decodes to four bytes at most: a smaller read is given from a spare.
    if (capacity < 4) {
      if (spare_begin_ == spare_end_) {
        spare_begin_ = 0;
        spare_end_ = read_text(spare_, sizeof spare_);
      }
      const std::size_t count = std::min(capacity, spare_end_ - spare_begin_);
      std::memcpy(buffer, spare_ + spare_begin_, count);
      spare_begin_ += count;
      return count;
    }
    if (spare_begin_ != spare_end_) {
      const std::size_t count = std::min(capacity, spare_end_ - spare_begin_);
      std::memcpy(buffer, spare_ + spare_begin_, count);
      spare_begin_ += count;
      return count;
    }
    return read_text(buffer, capacity);
  }

  void close() override {}

  // Reads the text to its end, and the rest of the answer.
  void read_to_end() {
    char ignored[4096];
    while (read_text(ignored, sizeof ignored) != 0) {
    }
  }

 private:
  std::size_t read_text(char* buffer, std::size_t capacity) {
    if (ended_) return 0;
    const std::optional<std::size_t> count = bytes_->read_string_text(buffer, capacity);
    if (!count) throw Failure(std::string(kNotAnswer));
    if (*count != 0) return *count;
    ended_ = true;
    // The members after it, parsed as an object that begins with it read.
    bytes_->put_before_rest("{\"result\":\"\"");
    AnswerMembers members(*bytes_, false);
    members.signature_read();
    {
      std::istream stream(bytes_.get());
      nlohmann::json::sax_parse(stream, &members);
    }
    check_members(members);
    if (members.results() != 1) throw Failure(std::string(kNotAnswer));  // a second result
    return 0;
  }

  std::unique_ptr<JsonAnswerBytes> bytes_;
  bool ended_ = false;
  char spare_[4];
  std::size_t spare_begin_ = 0, spare_end_ = 0;
};

// The table of a result read as it streams; once the table has given its last row, the
// rest of the result and of the answer are read, so that an answer that is none fails
// however its table ends.
class StreamedAnswer final : public TableReader {
 public:
  StreamedAnswer(std::unique_ptr<JsonAnswerBytes> bytes, std::optional<std::string> object)
      : result_(std::make_unique<StreamedResult>(std::move(bytes))),
        table_(std::make_unique<HorizonsTable>(std::make_unique<NumberedLines>(*result_, ""),
                                               std::move(object))) {}

  const TableRow* next_row() override {
    const TableRow* row = table_->next_row();
    if (!row) result_->read_to_end();
    return row;
  }
  std::uint64_t line_number() const override { return table_->line_number(); }
  std::optional<Equinox> equinox() const override { return table_->equinox(); }
  bool in_own_table() const override { return table_->in_own_table(); }

 private:
  std::unique_ptr<StreamedResult> result_;  // outlives the table, which reads it
  std::unique_ptr<HorizonsTable> table_;
};

}  // namespace

std::unique_ptr<TableReader> open_horizons_json(InputFile& file, std::string peeked,
                                                std::optional<std::string> object,
                                                std::size_t max_bytes) {
  auto bytes = std::make_unique<JsonAnswerBytes>(file, std::move(peeked), max_bytes,
                                                 "the Horizons API answer");
  AnswerMembers members(*bytes, true);
  {
    std::istream stream(bytes.get());
    nlohmann::json::sax_parse(stream, &members);
  }
  if (members.streaming())
    return std::make_unique<StreamedAnswer>(std::move(bytes), std::move(object));
  check_members(members);
  if (!members.result()) throw Failure(std::string(kNotAnswer));
  return std::make_unique<HorizonsTable>(
      std::make_unique<NumberedLines>(std::move(*members.result())), std::move(object));
}

}  // namespace quillmap
