#ifndef QUILLMAP_SOURCES_SOURCE_REQUEST_H_
#define QUILLMAP_SOURCES_SOURCE_REQUEST_H_

#include <optional>
#include <string>

#include "elements/computed_rows.h"
#include "elements/ephemeris_window.h"
#include "sources/listing_format.h"

namespace quillmap {

// What the run asks of the source of its rows, beyond the file: the format (--format),
// the one object to read from a file of several (--object), and, for orbital elements,
// the rows to compute (--from, --to, --step), the site they are seen from (--site) and
// who is told of each (--ephemeris).
struct SourceRequest {
  ListingFormat format = ListingFormat::kAuto;
  std::optional<std::string> object;
  std::optional<EphemerisWindow> window;
  ComputedRows computed;
};

}  // namespace quillmap

#endif  // QUILLMAP_SOURCES_SOURCE_REQUEST_H_
