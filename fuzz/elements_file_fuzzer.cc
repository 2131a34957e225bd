// Feeds arbitrary bytes to the readers of orbital elements (MPC comet and minor-planet
// lines, Horizons ELEMENTS tables, SBDB answers) through the source every run reads
// (open_ephemeris_source, --format=elements) over a window of a few days, in file
// reads of every size: it must not crash, hang or run out of memory, every row it gives
// must be a well-formed fixed-column line, and a failure must give one reason line.
// The first byte picks the read size and whether the format is told or asked.

#include <cstddef>
#include <cstdint>
#include <string>

#include "astronomy/calendar.h"
#include "sources/listing_format.h"
#include "sources/source_request.h"
#include "testing/source_test_support.h"

using namespace quillmap;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::size_t read_bytes = 1 + data[0] % 128;
  SourceRequest request;
  request.format = data[0] & 0x80 ? ListingFormat::kElements : ListingFormat::kAuto;
  // Five days at 0 h round the epochs of the seeds, as `--from=2020-05-31 --to=2020-06-04`.
  request.window = EphemerisWindow{*calendar_hour(2020, 5, 31, 0), *calendar_hour(2020, 6, 4, 0)};
  const std::string contents(reinterpret_cast<const char*>(data) + 1, size - 1);
  const SourceReading reading = read_source(contents, request, read_bytes);
  if (!reading.failure.empty() && !is_one_line_reason(reading.failure)) __builtin_trap();
  if (reading.format != ListingFormat::kElements) return 0;
  if (reading.lines.size() > 5) __builtin_trap();
  for (const std::string& line : reading.lines) {
    if (!is_service_fixed_line(line)) __builtin_trap();
  }
  return 0;
}
