// Feeds arbitrary bytes, after an opening quote, to the decoding of a JSON answer's text
// as it passes (JsonAnswerBytes::take_string_value), in file reads of every size, and
// checks it against nlohmann's parser on the same bytes: the same text where the
// parser reads a string, a refusal where it refuses one, and the bytes after the string
// left as they were. The same bytes read as they stream (read_string_text), in calls of
// every room, give the same text or the same refusal.
// The first byte picks the read size, and the room of a streaming call.

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "services/json_answer_bytes.h"
#include "testing/memory_file_system.h"

using namespace quillmap;

namespace {

// What nlohmann's parser makes of the one value at the start of `text`, ignoring what
// follows it: the string, or nothing when it is no well-formed string.
struct FirstString : nlohmann::json_sax<nlohmann::json> {
  std::optional<std::string> text;
  bool null() override { return false; }
  bool boolean(bool) override { return false; }
  bool number_integer(number_integer_t) override { return false; }
  bool number_unsigned(number_unsigned_t) override { return false; }
  bool number_float(number_float_t, const string_t&) override { return false; }
  bool string(string_t& value) override {
    text = value;
    return true;
  }
  bool binary(binary_t&) override { return false; }
  bool start_object(std::size_t) override { return false; }
  bool key(string_t&) override { return false; }
  bool end_object() override { return false; }
  bool start_array(std::size_t) override { return false; }
  bool end_array() override { return false; }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    text.reset();
    return false;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::size_t read_bytes = 1 + data[0] % 64;
  std::string literal = "\"" + std::string(reinterpret_cast<const char*>(data) + 1, size - 1);
  // The answer's stream ends at a byte 26; the parser is given the same bytes.
  if (const std::size_t end = literal.find('\x1A'); end != std::string::npos) literal.resize(end);

  MemoryFileSystem files(read_bytes);
  files.add_file("A.JSON", ":" + literal);
  const auto file = files.open_for_reading("A.JSON");
  JsonAnswerBytes bytes(*file, "", std::size_t{1} << 30, "the answer");
  std::vector<std::string> blocks;
  const JsonAnswerBytes::Taken taken = bytes.take_string_value(blocks);

  FirstString expected;
  nlohmann::json::sax_parse(literal, &expected, nlohmann::json::input_format_t::json, false);

  // As it streams.
  MemoryFileSystem stream_files(read_bytes);
  stream_files.add_file("A.JSON", ":" + literal);
  const auto stream_file = stream_files.open_for_reading("A.JSON");
  JsonAnswerBytes stream(*stream_file, "", std::size_t{1} << 30, "the answer");
  if (!stream.open_string_value()) __builtin_trap();
  const std::size_t room = 4 + data[0] % 13;
  std::string streamed, buffer(room, '\0');
  bool refused = false;
  for (;;) {
    const std::optional<std::size_t> count = stream.read_string_text(buffer.data(), room);
    if (!count) {
      refused = true;
      break;
    }
    if (*count == 0) break;
    if (*count > room) __builtin_trap();
    streamed.append(buffer.data(), *count);
  }
  if (refused != !expected.text) __builtin_trap();
  if (expected.text && streamed != *expected.text) __builtin_trap();

  if (!expected.text) {
    if (taken != JsonAnswerBytes::Taken::kMalformed) __builtin_trap();
    return 0;
  }
  if (taken != JsonAnswerBytes::Taken::kText) __builtin_trap();
  std::string text;
  for (const std::string& block : blocks) text += block;
  if (text != *expected.text) __builtin_trap();
  // What follows is `:""`, then the bytes after the string, which must end `literal`.
  std::string rest;
  for (auto c = bytes.sbumpc(); c != std::streambuf::traits_type::eof(); c = bytes.sbumpc()) {
    rest.push_back(static_cast<char>(c));
  }
  if (!rest.starts_with(":\"\"")) __builtin_trap();
  rest.erase(0, 3);
  if (!literal.ends_with(rest)) __builtin_trap();
  const std::string taken_literal = literal.substr(0, literal.size() - rest.size());
  if (!nlohmann::json::accept(taken_literal)) __builtin_trap();
  return 0;
}
