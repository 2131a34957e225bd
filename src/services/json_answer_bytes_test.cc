#include "services/json_answer_bytes.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "base/failure_and_stop.h"
#include "testing/memory_file_system.h"

namespace quillmap {

namespace {

struct Taking {
  JsonAnswerBytes::Taken taken = JsonAnswerBytes::Taken::kNone;
  std::string text;  // the blocks joined
  std::size_t blocks = 0;
  std::string rest;  // what the parser reads after the call
};

// Takes the string value at the start of `stream` (as after a member's key), read
// from a file handing out `block` bytes at a time with its first `peeked` bytes read.
Taking take(const std::string& stream, std::size_t block = 4096, std::size_t peeked = 0) {
  MemoryFileSystem files(block);
  peeked = std::min(peeked, stream.size());
  files.add_file("A.JSON", stream.substr(peeked));
  const auto file = files.open_for_reading("A.JSON");
  JsonAnswerBytes bytes(*file, stream.substr(0, peeked), std::size_t{1} << 30, "the answer");
  Taking taking;
  std::vector<std::string> blocks;
  taking.taken = bytes.take_string_value(blocks);
  for (const std::string& b : blocks) taking.text += b;
  taking.blocks = blocks.size();
  if (taking.taken == JsonAnswerBytes::Taken::kMalformed) return taking;
  for (auto c = bytes.sbumpc(); c != std::streambuf::traits_type::eof(); c = bytes.sbumpc()) {
    taking.rest.push_back(static_cast<char>(c));
  }
  return taking;
}

// The string value at the start of `stream` read as it streams, `capacity` bytes a call:
// its text, or nothing when it is malformed; `opened` false when it is no string.
struct Streaming {
  bool opened = false;
  std::size_t largest = 0;  // the most bytes one call gave
  std::optional<std::string> text;
  std::string rest;
};
Streaming stream_string(const std::string& stream, std::size_t block, std::size_t capacity) {
  MemoryFileSystem files(block);
  files.add_file("A.JSON", stream.substr(2));
  const auto file = files.open_for_reading("A.JSON");
  JsonAnswerBytes bytes(*file, stream.substr(0, 2), std::size_t{1} << 30, "the answer");
  Streaming streaming;
  streaming.opened = bytes.open_string_value();
  if (!streaming.opened) return streaming;
  std::string text, buffer(capacity, '\0');
  for (;;) {
    const std::optional<std::size_t> count = bytes.read_string_text(buffer.data(), capacity);
    if (!count) return streaming;
    if (*count == 0) break;
    streaming.largest = std::max(streaming.largest, *count);
    text.append(buffer.data(), *count);
  }
  streaming.text = text;
  for (auto c = bytes.sbumpc(); c != std::streambuf::traits_type::eof(); c = bytes.sbumpc()) {
    streaming.rest.push_back(static_cast<char>(c));
  }
  return streaming;
}

// Every string is decoded as nlohmann's parser decodes it, and refused where it refuses
// it, whatever the reads: taken whole or read as it streams, at any room a call.
TEST(JsonAnswerBytes, DecodesAStringAsTheJsonLibraryDoes) {
  const std::string strings[] = {
      R"("")",
      R"("$$SOE\n 2024-Jan-01 00:00, 19 46 09.09,\n$$EOE\n")",
      R"("\"\\\/\b\f\n\r\t")",
      R"("\u0041\u00e9\u20AC\ud83d\ude00\u0000 x")",
      "\"he$ll9\\ud83d\\ude00 \xC3\xA9\"",
      "\"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 \x7F\"",
      // Refused, each by the library too.
      R"("\x")",
      R"("\u12")",
      R"("\u12g4")",
      R"("\ud800")",
      R"("\ud800\u0041")",
      R"("\udc00\ud800")",
      "\"a\x01z\"",
      "\"tab\there\"",
      "\"\xC0\x80\"",
      "\"\xC3\"",
      "\"\xE0\x80\x80\"",
      "\"\xED\xA0\x80\"",
      "\"\xF4\x90\x80\x80\"",
      "\"\xF5\x80\x80\x80\"",
      "\"\x80\"",
  };
  for (const std::string& literal : strings) {
    SCOPED_TRACE(literal);
    const bool valid = nlohmann::json::accept(literal);
    for (const std::size_t block : {1, 2, 3, 7, 4096}) {
      const Taking taking = take(" :\t" + literal + " , \"next\": 1}", block, 2);
      if (!valid) {
        EXPECT_EQ(taking.taken, JsonAnswerBytes::Taken::kMalformed) << block;
        continue;
      }
      ASSERT_EQ(taking.taken, JsonAnswerBytes::Taken::kText) << block;
      EXPECT_EQ(taking.text, nlohmann::json::parse(literal).get<std::string>()) << block;
      EXPECT_EQ(taking.rest, ":\"\" , \"next\": 1}") << block;
    }
    for (const std::size_t block : {1, 2, 3, 5, 6, 7, 4096}) {
      for (const std::size_t capacity : {4, 5, 6, 7, 8, 9, 10, 11, 12, 4096}) {
        const Streaming streaming =
            stream_string(" :\t" + literal + " , \"next\": 1}", block, capacity);
        EXPECT_TRUE(streaming.opened);
        if (!valid) {
          EXPECT_FALSE(streaming.text) << block << " " << capacity;
          continue;
        }
        EXPECT_EQ(streaming.text, nlohmann::json::parse(literal).get<std::string>())
            << block << " " << capacity;
        EXPECT_LE(streaming.largest, capacity) << block;
        EXPECT_EQ(streaming.rest, " , \"next\": 1}") << block << " " << capacity;
      }
    }
  }
}

TEST(JsonAnswerBytes, LeavesAValueThatIsNoStringToTheParser) {
  const struct {
    std::string stream;
    std::string rest;
  } cases[] = {
      {": 42}", ":42}"},
      {" :\n[\"x\"]}", ":[\"x\"]}"},
      {": null}", ":null}"},
      {" , \"x\": \"y\"}", ", \"x\": \"y\"}"},  // no colon: the parser's error
      {"", ""},
  };
  for (const auto& c : cases) {
    for (const std::size_t block : {1, 4096}) {
      const Taking taking = take(c.stream, block);
      EXPECT_EQ(taking.taken, JsonAnswerBytes::Taken::kNone) << c.stream;
      EXPECT_EQ(taking.rest, c.rest) << c.stream;
      EXPECT_FALSE(stream_string("  " + c.stream, block, 4096).opened) << c.stream;
    }
  }
}

// A text of megabytes comes whole, in blocks, escapes across their bounds and the reads'.
TEST(JsonAnswerBytes, TakesALongTextInBlocks) {
  std::string text;
  for (int i = 0; text.size() < (3u << 20); ++i) {
    text += " 2024-Jan-01 00:00, 19 46 09.09, -27 49 55.2, \u00e9, \"" + std::to_string(i) + "\"\n";
  }
  const std::string literal = nlohmann::json(text).dump();
  for (const std::size_t block : {1000, 65536}) {
    const Taking taking = take(":" + literal + "}", block);
    ASSERT_EQ(taking.taken, JsonAnswerBytes::Taken::kText);
    EXPECT_EQ(taking.text, text);
    EXPECT_GE(taking.blocks, 3u);
    EXPECT_EQ(taking.rest, ":\"\"}");
  }
}

TEST(JsonAnswerBytes, StopsAtTheEndAByte26AndPastItsLimit) {
  for (const std::string cut : {":\"cut short", ":\"cut short\\", ":\"cut \\u00", ":\"cut \xC3"}) {
    EXPECT_EQ(take(cut).taken, JsonAnswerBytes::Taken::kMalformed) << cut;
  }
  EXPECT_EQ(take(":\"abc\x1A\"}").taken, JsonAnswerBytes::Taken::kMalformed);
  EXPECT_EQ(take("\xEF\xBB\xBF:\"abc\"}", 1).text, "abc");
  MemoryFileSystem files;
  files.add_file("A.JSON", ":\"" + std::string(5000, 'x') + "\"}");
  const auto file = files.open_for_reading("A.JSON");
  JsonAnswerBytes bytes(*file, "", 4096, "the answer");
  std::vector<std::string> blocks;
  try {
    bytes.take_string_value(blocks);
    ADD_FAILURE() << "taken past the limit";
  } catch (const Failure& failure) {
    EXPECT_EQ(std::string(failure.what()), "the answer is larger than 4096 bytes");
  }
}

}  // namespace

}  // namespace quillmap
