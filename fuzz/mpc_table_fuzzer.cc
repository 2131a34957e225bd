// Feeds arbitrary bytes to the MPC reader, as a page or pasted text, through the
// source every run reads (open_ephemeris_source) and file reads of every size: it must
// not crash or hang, every row it gives must be a well-formed fixed-column line
// numbered after the one before, and a failure must give one reason line. (A heading
// without rows is an empty table, no failure.)

#include <cstddef>
#include <cstdint>
#include <string>

#include "sources/listing_format.h"
#include "testing/source_test_support.h"

using namespace quillmap;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::size_t read_bytes = 1 + data[0] % 128;
  const ListingFormat format = data[0] & 0x80 ? ListingFormat::kMpc : ListingFormat::kAuto;
  const std::string contents(reinterpret_cast<const char*>(data) + 1, size - 1);
  const SourceReading reading = read_source(contents, format, read_bytes);
  if (!reading.failure.empty() && !is_one_line_reason(reading.failure)) __builtin_trap();
  if (reading.format != ListingFormat::kMpc) return 0;
  std::uint64_t previous = 0;
  for (std::size_t i = 0; i < reading.lines.size(); ++i) {
    if (!is_service_fixed_line(reading.lines[i])) __builtin_trap();
    if (reading.line_numbers[i] <= previous) __builtin_trap();
    previous = reading.line_numbers[i];
  }
  return 0;
}
