// Feeds arbitrary bytes to the recognition of a listing's format: whatever it
// decides, it must not crash or hang, a failure must give one reason line, and a file
// it takes for a fixed-column listing must give exactly the lines the listing reader
// gives, numbered from 1, however the file hands out its bytes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/failure_and_stop.h"
#include "listing/listing_format.h"
#include "listing/listing_reader.h"
#include "testing/memory_file_system.h"
#include "testing/source_test_support.h"

namespace {

struct ReaderLines {
  std::vector<std::string> lines;
  bool failed = false;
};

ReaderLines reader_lines(const std::string& contents) {
  MemoryFileSystem files;
  files.add_file("L.TXT", contents);
  const auto file = files.open_for_reading("L.TXT");
  ListingReader reader(*file);
  ReaderLines result;
  try {
    while (!reader.at_end()) result.lines.emplace_back(reader.read_line());
  } catch (const Failure&) {
    result.failed = true;
  }
  return result;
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
  const SourceReading reading = read_source(contents, ListingFormat::kAuto, read_bytes);
  if (!reading.failure.empty() && !is_one_line_reason(reading.failure)) __builtin_trap();
  if (reading.kind != SourceKind::kListing) return 0;
  const ReaderLines expected = reader_lines(contents);
  if (expected.failed != !reading.failure.empty()) __builtin_trap();
  if (!expected.failed && reading.lines != expected.lines) __builtin_trap();
  for (std::size_t i = 0; i < reading.lines.size(); ++i) {
    if (reading.line_numbers[i] != i + 1) __builtin_trap();
    if (i >= expected.lines.size() || reading.lines[i] != expected.lines[i]) __builtin_trap();
  }
  return 0;
}
