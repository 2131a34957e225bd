#ifndef QUILLMAP_LISTING_LISTING_READER_H_
#define QUILLMAP_LISTING_LISTING_READER_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"

// An ephemeris listing as a sequence of lines. A carriage return ends a line, and a
// line feed right after it belongs to the line end; any other line feed is an
// ordinary byte. The byte 26 ends the data: nothing from it on is read as a line.
// The last line needs no terminator. The file is read in large blocks, so memory
// stays the same however long the listing is.
class ListingReader {
 public:
  static constexpr std::size_t kMaxLineBytes = 32750;
  static constexpr std::size_t kDefaultBlockBytes = 64 * 1024;

  explicit ListingReader(InputFile& file, std::size_t block_bytes = kDefaultBlockBytes);

  // True when no bytes remain to be read or the next unread byte is 26.
  // Throws Failure when the file cannot be read.
  bool at_end();

  // The next line, without its terminator; valid until the next call. Call only
  // after at_end() returned false. Throws Failure when the file cannot be read or
  // the line is longer than kMaxLineBytes.
  std::string_view read_line();

 private:
  // True when an unread byte is in the block, reading the next block if needed.
  bool fill_block();
  // Adds `piece` to the line being collected across blocks.
  void collect(std::string_view piece);

  InputFile& file_;
  std::vector<char> block_;
  std::size_t position_ = 0;  // next unread byte in block_
  std::size_t filled_ = 0;    // bytes of block_ holding data
  bool end_of_file_ = false;
  bool line_feed_may_follow_ = false;  // the last line ended with a CR at the end of a block
  std::string long_line_;              // a line that spans blocks
};

#endif  // QUILLMAP_LISTING_LISTING_READER_H_
