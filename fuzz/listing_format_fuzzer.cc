// Feeds arbitrary bytes to the source every run reads (open_ephemeris_source), as
// `auto` tells the format and as --format=listing: whatever it decides, it must not
// crash or hang, a failure must give one reason line, and a file taken for a
// fixed-column listing must give exactly the rows, at the same line numbers, that the
// listing reader's lines give through row_from_fixed_columns, however the file hands
// out its bytes; only a line of a table past what recognition holds may end it sooner.
// A file `auto` refuses for a dated line of no known layout holds a data line, which
// --format=listing reads.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "sources/format_recognition.h"
#include "testing/source_test_support.h"

using namespace quillmap;

namespace {

// The rows `reading` gave are those of `expected`, all of them unless it failed at a
// table's line past the limit.
void check_listing(const SourceReading& reading, const ListingRows& expected) {
  const bool past_limit = reading.failure.starts_with("a line of ");
  if (!past_limit && expected.failure.empty() != reading.failure.empty()) __builtin_trap();
  if (!past_limit && reading.lines.size() != expected.lines.size()) __builtin_trap();
  if (reading.lines.size() > expected.lines.size()) __builtin_trap();
  for (std::size_t i = 0; i < reading.lines.size(); ++i) {
    if (reading.lines[i] != expected.lines[i]) __builtin_trap();
    if (reading.line_numbers[i] != expected.numbers[i]) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::size_t read_bytes = 1 + data[0];
  std::string contents;
  // 0xFE and a count grow a long run, so the longest line and the held bytes are
  // reachable from short inputs.
  for (std::size_t i = 1; i < size; ++i) {
    if (data[i] == 0xFE && i + 1 < size) {
      contents.append(std::size_t{data[i + 1]} * 200, 'x');
      ++i;
    } else {
      contents += static_cast<char>(data[i]);
    }
  }
  const bool wide = wide_text_reason(contents).has_value();
  const ListingRows expected = listing_rows(contents);
  for (const ListingFormat format : {ListingFormat::kAuto, ListingFormat::kListing}) {
    const SourceReading reading = read_source(contents, format, read_bytes);
    if (!reading.failure.empty() && !is_one_line_reason(reading.failure)) __builtin_trap();
    if (wide) {
      if (reading.failure.empty() || !reading.lines.empty()) __builtin_trap();
      continue;
    }
    if (reading.format != ListingFormat::kListing) {
      if (format == ListingFormat::kListing) __builtin_trap();
      // Refused while told, so in no format.
      if (reading.format == ListingFormat::kAuto &&
          reading.failure.ends_with("--format=listing reads the file by the listing's rules") &&
          expected.lines.empty()) {
        __builtin_trap();
      }
      continue;
    }
    check_listing(reading, expected);
  }
  return 0;
}
