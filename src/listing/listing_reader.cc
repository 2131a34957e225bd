#include "listing/listing_reader.h"

#include <cstring>

#include "base/failure_and_stop.h"

namespace {

constexpr char kCarriageReturn = 13;
constexpr char kLineFeed = 10;
constexpr char kEndOfData = 26;

// The first carriage return or byte 26 in [start, stop), or stop. Two memchr
// scans, the second only over the line the first one found, cost far less per
// byte than one loop that tests both bytes.
const char* find_line_end(const char* start, const char* stop) {
  const void* carriage_return =
      std::memchr(start, kCarriageReturn, static_cast<std::size_t>(stop - start));
  const char* end = carriage_return ? static_cast<const char*>(carriage_return) : stop;
  const void* end_of_data = std::memchr(start, kEndOfData, static_cast<std::size_t>(end - start));
  return end_of_data ? static_cast<const char*>(end_of_data) : end;
}

[[noreturn]] void fail_too_long() {
  throw Failure("a line is longer than " + std::to_string(ListingReader::kMaxLineBytes) + " bytes");
}

}  // namespace

ListingReader::ListingReader(InputFile& file, std::size_t block_bytes)
    : file_(file), block_(block_bytes) {}

bool ListingReader::fill_block() {
  if (position_ < filled_) return true;
  if (end_of_file_) return false;
  filled_ = file_.read(block_.data(), block_.size());
  position_ = 0;
  end_of_file_ = filled_ == 0;
  return !end_of_file_;
}

bool ListingReader::at_end() {
  if (line_feed_may_follow_) {
    // The line feed is looked for only now, so a line that ends a block is handed
    // on without waiting for the next block (a pipe may be slow to deliver it).
    line_feed_may_follow_ = false;
    if (fill_block() && block_[position_] == kLineFeed) ++position_;
  }
  return !fill_block() || block_[position_] == kEndOfData;
}

void ListingReader::collect(std::string_view piece) {
  if (long_line_.size() + piece.size() > kMaxLineBytes) fail_too_long();
  long_line_.append(piece);
}

std::string_view ListingReader::read_line() {
  long_line_.clear();
  while (fill_block()) {
    const char* start = block_.data() + position_;
    const char* stop = block_.data() + filled_;
    const char* end = find_line_end(start, stop);
    const std::string_view piece(start, static_cast<std::size_t>(end - start));
    position_ += piece.size();
    if (end == stop) {
      collect(piece);
      continue;
    }
    if (*end == kCarriageReturn) {
      ++position_;
      if (position_ < filled_) {
        if (block_[position_] == kLineFeed) ++position_;
      } else {
        line_feed_may_follow_ = true;
      }
    }
    if (long_line_.empty()) {
      if (piece.size() > kMaxLineBytes) fail_too_long();
      return piece;
    }
    collect(piece);
    return long_line_;
  }
  return long_line_;
}
