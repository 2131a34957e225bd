#ifndef QUILLMAP_CONSTELLATION_CONSTELLATION_LOOKUP_H_
#define QUILLMAP_CONSTELLATION_CONSTELLATION_LOOKUP_H_

#include <array>
#include <string_view>

#include "constellation/boundary_table.h"
#include "text/single.h"

// The 12-byte constellation name of a catalog record, blank-padded as in the table.
using ConstellationName = std::array<char, 12>;

// The first row i (1..358), in row order, with ra_low <= ra_hours < ra_high and
// dec_low <= dec_degrees, every comparison between Singles; 0 when no row holds the
// position (right ascension below 0 h or at 24 h and above, declination below -90).
int first_matching_row(const BoundaryTable& table, Single ra_hours, Single dec_degrees);

// Sets `constellation` to the name (columns 33-44) of the first row that holds the
// position of the listing `line`: right ascension in hours from columns 20-27,
// declination in degrees from columns 29-37, each read with numeric_prefix. A position
// that no row holds gives 12 blanks. Throws Failure when either value is too large for
// a Single; `constellation` is then unchanged.
void find_constellation(std::string_view line, const BoundaryTable& table,
                        ConstellationName& constellation);

#endif  // QUILLMAP_CONSTELLATION_CONSTELLATION_LOOKUP_H_
