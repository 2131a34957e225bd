// Feeds arbitrary bytes to the readers of orbital elements (MPC comet and minor-planet
// lines, Horizons ELEMENTS tables, SBDB answers) through the source every run reads
// (open_ephemeris_source, --format=elements) over a window of a few days, in file
// reads of every size: it must not crash, hang or run out of memory, every row it gives
// must be a well-formed fixed-column line, and a failure must give one reason line.
// The first byte picks the read size, whether the format is told or asked, and the
// window: five days of 2020, or five across the end of 2199, of which the three after
// it are left out and counted, never given.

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
  const std::size_t read_bytes = 1 + data[0] % 64;
  SourceRequest request;
  request.format = data[0] & 0x80 ? ListingFormat::kElements : ListingFormat::kAuto;
  const bool past_the_years = data[0] & 0x40;
  // Five days at 0 h round the epochs of the seeds, as `--from=2020-05-31 --to=2020-06-04`,
  // or `--from=2199-12-30 --to=2200-01-03`.
  request.window =
      past_the_years
          ? EphemerisWindow{*calendar_hour(2199, 12, 30, 0), *calendar_hour(2200, 1, 3, 0)}
          : EphemerisWindow{*calendar_hour(2020, 5, 31, 0), *calendar_hour(2020, 6, 4, 0)};
  const std::string contents(reinterpret_cast<const char*>(data) + 1, size - 1);
  const SourceReading reading = read_source(contents, request, read_bytes);
  if (!reading.failure.empty() && !is_one_line_reason(reading.failure)) __builtin_trap();
  if (reading.format != ListingFormat::kElements) return 0;
  if (reading.outside_years.before != 0) __builtin_trap();
  if (reading.outside_years.after > (past_the_years ? 3u : 0u)) __builtin_trap();
  if (reading.lines.size() + reading.left_out.count > (past_the_years ? 2u : 5u)) __builtin_trap();
  if (reading.failure.empty() &&
      reading.lines.size() + reading.left_out.count + reading.outside_years.after != 5u) {
    __builtin_trap();
  }
  for (const std::string& line : reading.lines) {
    if (!is_service_fixed_line(line)) __builtin_trap();
  }
  return 0;
}
