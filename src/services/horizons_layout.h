#ifndef QUILLMAP_SERVICES_HORIZONS_LAYOUT_H_
#define QUILLMAP_SERVICES_HORIZONS_LAYOUT_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "astronomy/equinox.h"

namespace quillmap {

// Where a field of a Horizons observer table stands: a byte span of a text row, or, in
// CSV, a field index (`first`).
struct HorizonsColumn {
  std::size_t first = 0;
  std::size_t end = 0;  // one past the last byte; unused in CSV
};

enum class HorizonsAngles { kUnknown, kHms, kDegrees };

// The fields of a table's rows the reader takes, as its heading gives them.
struct HorizonsLayout {
  bool headed = false;  // a heading gives the columns
  bool csv = false;
  HorizonsAngles angles = HorizonsAngles::kUnknown;  // kUnknown until the header or a row tells
  std::optional<HorizonsColumn> calendar_date;
  std::optional<HorizonsColumn> julian_date;
  HorizonsColumn right_ascension;
  HorizonsColumn declination;
  bool pair_in_one_column = false;  // "R.A._____(ICRF)_____DEC"
  std::optional<HorizonsColumn> magnitude;
  std::optional<HorizonsColumn> elongation;
  // Text: the presence flags, the three bytes after the blank that follows the last
  // date (the span of the field after it begins where they end).
  std::optional<HorizonsColumn> flags;
  // Text: one past the last byte of the last span read; CSV: the heading's fields.
  std::size_t row_end = 0;
  // CSV: bit i for each field i read, or 0 to split every field (one past the 64th read).
  std::uint64_t csv_fields_wanted = 0;
};

// The layout `heading` gives a table, CSV when `csv`, its angles `angles` as the header's
// "RA format" says, and in `equinox` that of the positions it reads: the astrometric
// pair (ICRF, J2000, FK4/B1950) first, else an apparent one; APmag, else T-mag; S-O-T.
// In text each heading word's span runs from the end of the word before it to its own
// end. Throws Failure when it names no date or no right ascension and declination.
HorizonsLayout horizons_layout(std::string_view heading, bool csv, HorizonsAngles angles,
                               std::optional<Equinox>& equinox);

}  // namespace quillmap

#endif  // QUILLMAP_SERVICES_HORIZONS_LAYOUT_H_
