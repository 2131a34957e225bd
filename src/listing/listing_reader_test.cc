#include "listing/listing_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/failure_and_stop.h"
#include "testing/memory_file_system.h"

namespace {

// Every line of `contents`, read through a reader whose blocks are `block_bytes`
// long and a file that hands out `file_block_bytes` at a time.
std::vector<std::string> lines_of(const std::string& contents, std::size_t block_bytes = 7,
                                  std::size_t file_block_bytes = 5) {
  MemoryFileSystem files(file_block_bytes);
  files.add_file("L.TXT", contents);
  const auto file = files.open_for_reading("L.TXT");
  ListingReader reader(*file, block_bytes);
  std::vector<std::string> lines;
  while (!reader.at_end()) lines.emplace_back(reader.read_line());
  return lines;
}

using Lines = std::vector<std::string>;

}  // namespace

TEST(ListingReader, CutsTheBytesIntoLines) {
  struct Case {
    const char* what;
    std::string contents;
    Lines lines;
  } cases[] = {
      {"CR LF", "ab\r\ncd\r\n", {"ab", "cd"}},
      {"CR alone", "ab\rcd\r", {"ab", "cd"}},
      {"no terminator at the end", "ab\r\ncd", {"ab", "cd"}},
      {"LF alone is an ordinary byte", "ab\ncd\n", {"ab\ncd\n"}},
      {"LF CR", "ab\n\rcd", {"ab\n", "cd"}},
      {"only one LF belongs to the CR", "ab\r\n\ncd", {"ab", "\ncd"}},
      {"empty lines", "\r\n\r\r\n", {"", "", ""}},
      {"byte 26 ends the data",
       std::string("ab\r\n\x1a"
                   "cd\r\n"),
       {"ab"}},
      {"byte 26 inside a line",
       std::string("ab\x1a"
                   "cd"),
       {"ab"}},
      {"byte 26 after CR", std::string("ab\r\x1a\n"), {"ab"}},
      {"only byte 26", std::string("\x1a"), {}},
      {"empty file", "", {}},
      {"only CRs", "\r\r\r", {"", "", ""}},
      {"bytes 0 and 255",
       std::string("\0\xff\r\n\xff\0", 6),
       {std::string("\0\xff", 2), std::string("\xff\0", 2)}},
  };
  for (const Case& c : cases) {
    // Small blocks put the block boundaries everywhere, also between CR and LF.
    for (std::size_t block : {1, 2, 3, 7, 64}) {
      EXPECT_EQ(lines_of(c.contents, block, block + 1), c.lines) << c.what << ", block " << block;
    }
  }
}

TEST(ListingReader, AcceptsTheLongestLineAndFailsOneByteLonger) {
  const std::string longest(ListingReader::kMaxLineBytes, 'x');
  for (std::size_t block : {std::size_t{1000}, ListingReader::kDefaultBlockBytes}) {
    EXPECT_EQ(lines_of(longest + "\r\nab", block, 4096), (Lines{longest, "ab"}));
    EXPECT_EQ(lines_of(longest, block, 4096), (Lines{longest}));
    EXPECT_THROW(lines_of(longest + "x\r\nab", block, 4096), Failure) << "block " << block;
    EXPECT_THROW(lines_of(longest + "x", block, 4096), Failure) << "block " << block;
  }
}

TEST(ListingReader, FailsAnOverlongLineWithoutReadingTheRestOfTheFile) {
  MemoryFileSystem files(4096);
  files.add_file("L.TXT", std::string(10'000'000, '\0'));
  const auto file = files.open_for_reading("L.TXT");
  ListingReader reader(*file);
  ASSERT_FALSE(reader.at_end());
  EXPECT_THROW(reader.read_line(), Failure);
  EXPECT_LT(files.read_calls("L.TXT"), 30);
}

TEST(ListingReader, HandsOnALineEndingABlockBeforeReadingTheNextBlock) {
  MemoryFileSystem files(3);
  files.add_file("L.TXT", "ab\r\ncd");
  const auto file = files.open_for_reading("L.TXT");
  ListingReader reader(*file, 3);
  ASSERT_FALSE(reader.at_end());
  EXPECT_EQ(reader.read_line(), "ab");
  EXPECT_EQ(files.read_calls("L.TXT"), 1);
  ASSERT_FALSE(reader.at_end());
  EXPECT_EQ(reader.read_line(), "cd");
  EXPECT_TRUE(reader.at_end());
}

TEST(ListingReader, PassesOnAFailedRead) {
  MemoryFileSystem files(4);
  files.add_file("L.TXT", "abcdefgh\r\n");
  files.set_faults("L.TXT", {.fail_read_call = 2});
  const auto file = files.open_for_reading("L.TXT");
  ListingReader reader(*file, 4);
  ASSERT_FALSE(reader.at_end());
  EXPECT_THROW(reader.read_line(), Failure);
}
