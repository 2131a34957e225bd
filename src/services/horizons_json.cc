#include "services/horizons_table.h"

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

// Keeps, of the parser's events, only what tells a Horizons API answer: the top-level
// members "signature" (its "source"), "error" and "result", whose text is taken out of
// `bytes` before the parser reads it. Stops the parse at a member of the wrong type, at
// a "result" that is not well-formed JSON, and past kMaxJsonDepth levels.
class AnswerMembers {
 public:
  using json = nlohmann::json;

  explicit AnswerMembers(JsonAnswerBytes& bytes) : bytes_(bytes) {}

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

}  // namespace

std::unique_ptr<TableReader> open_horizons_json(InputFile& file, std::string peeked,
                                                std::optional<std::string> object,
                                                std::size_t max_bytes) {
  JsonAnswerBytes bytes(file, std::move(peeked), max_bytes, "the Horizons API answer");
  AnswerMembers members(bytes);
  {
    std::istream stream(&bytes);
    nlohmann::json::sax_parse(stream, &members);
  }
  if (members.too_deep()) {
    throw Failure("the Horizons API answer nests deeper than " + std::to_string(kMaxJsonDepth) +
                  " levels");
  }
  if (members.not_answer()) throw Failure(std::string(kNotAnswer));
  if (members.error()) {
    const std::string reason = one_line_reason(*members.error());
    throw Failure(reason.empty() ? std::string(kNotAnswer) : reason);
  }
  if (members.source() != "NASA/JPL Horizons API" || !members.result()) {
    throw Failure(std::string(kNotAnswer));
  }
  return std::make_unique<HorizonsTable>(
      std::make_unique<NumberedLines>(std::move(*members.result())), std::move(object));
}

}  // namespace quillmap
