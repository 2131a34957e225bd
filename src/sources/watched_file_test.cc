#include "sources/watched_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "listing/listing_reader.h"
#include "testing/memory_file_system.h"

namespace quillmap {

namespace {

using NumberedLine = std::pair<std::uint64_t, std::string>;

std::vector<NumberedLine> reader_lines(const std::string& bytes) {
  MemoryFileSystem files;
  files.add_file("L.TXT", bytes);
  const auto file = files.open_for_reading("L.TXT");
  ListingReader reader(*file);
  std::vector<NumberedLine> lines;
  while (!reader.at_end()) lines.emplace_back(lines.size() + 1, std::string(reader.read_line()));
  return lines;
}

std::vector<NumberedLine> cut_lines(const std::string& bytes, std::size_t piece) {
  LineCutter cutter;
  std::vector<NumberedLine> lines;
  const auto keep = [&lines](std::string_view line, std::uint64_t number) {
    lines.emplace_back(number, std::string(line));
  };
  for (std::size_t at = 0; at < bytes.size(); at += piece) {
    cutter.cut(std::string_view(bytes).substr(at, piece), keep);
  }
  cutter.finish(keep);
  return lines;
}

// The watch must number the lines as the reader of the table numbers them, however the
// bytes come: every kind of line end, a byte-order mark whole or not, byte 26.
TEST(LineCutter, CutsAndNumbersTheLinesAsTheListingReaderDoes) {
  std::vector<std::string> cases = {
      "",
      "one",
      "one\n",
      "one\r\ntwo\rthree\n\rfour\r\r\n\n",
      "\xEF\xBB\xBF"
      "first\r\nsecond",
      "\xEF\xBB\xBF",
      "\xEF\xBB",
      "\xEF\xBB\n",
      "\r\n\xEF\xBB\xBF",
      "data\r\nend\x1a"
      "after\r\n",
      "data\r\n\x1a",
      "data\r\x1a\n",
  };
  // And bytes drawn at random from the ones that matter.
  std::mt19937 random(2027);
  const std::string alphabet = "ab\r\n\r\n\x1a\xEF\xBB\xBF ";
  for (int i = 0; i < 300; ++i) {
    std::string bytes;
    const std::size_t length = random() % 24;
    for (std::size_t j = 0; j < length; ++j) bytes += alphabet[random() % alphabet.size()];
    cases.push_back(bytes);
  }
  for (const std::string& bytes : cases) {
    const std::vector<NumberedLine> expected = reader_lines(bytes);
    for (const std::size_t piece : {1, 2, 3, 5, 4096}) {
      EXPECT_EQ(cut_lines(bytes, piece), expected) << testing::PrintToString(bytes) << piece;
    }
  }
}

}  // namespace

}  // namespace quillmap
