// Feeds arbitrary bytes to the IMCCE Miriade readers (a VOTable, and the text answer)
// through the source every run reads (open_ephemeris_source, --format=miriade,
// --format=miriade-text or auto, as the first byte's two high bits say), in file reads
// of every size: it must not crash, hang or run out of memory, every row it gives must
// be a well-formed fixed-column line, and a failure must give one reason line.

#include <cstddef>
#include <cstdint>
#include <string>

#include "sources/listing_format.h"
#include "testing/source_test_support.h"

using namespace quillmap;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::size_t read_bytes = 1 + data[0] % 64;
  const ListingFormat format = (data[0] & 0x80) == 0   ? ListingFormat::kAuto
                               : (data[0] & 0x40) == 0 ? ListingFormat::kMiriade
                                                       : ListingFormat::kMiriadeText;
  const std::string contents(reinterpret_cast<const char*>(data) + 1, size - 1);
  const SourceReading reading = read_source(contents, format, read_bytes);
  if (!reading.failure.empty() && !is_one_line_reason(reading.failure)) __builtin_trap();
  if (reading.format != ListingFormat::kMiriade && reading.format != ListingFormat::kMiriadeText) {
    return 0;
  }
  for (const std::string& line : reading.lines) {
    if (!is_service_fixed_line(line)) __builtin_trap();
  }
  return 0;
}
