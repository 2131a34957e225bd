#ifndef QUILLMAP_CONSTELLATION_CONSTELLATION_LOOKUP_H_
#define QUILLMAP_CONSTELLATION_CONSTELLATION_LOOKUP_H_

#include "astronomy/precession.h"
#include "constellation/boundary_table.h"
#include "constellation/constellation_name.h"
#include "listing/listing_line.h"
#include "text/single.h"

// The first row i (1..358), in row order, with ra_low <= ra_hours < ra_high and
// dec_low <= dec_degrees, every comparison between Singles; 0 when no row holds the
// position (right ascension below 0 h or at 24 h and above, declination below -90).
int first_matching_row(const BoundaryTable& table, Single ra_hours, Single dec_degrees);

// The name (row columns 33-44) of the first row that holds the position of `line`: its
// right ascension in hours and its declination in degrees, each read from the line's
// text with numeric_prefix. A position that no row holds gives 12 blanks. Throws
// LineFailure when either value is too large for a Single.
ConstellationName find_constellation(const ListingLine& line, const BoundaryTable& table);

// The same for a listing whose positions are referred to the equinox `precession`
// is from: the position read as above is referred to B1875.0 by `precession`, under
// the equinox of date that of the line's date (columns 1-4, 6-7, 9-10, 12-13), and
// then looked up; a position precessed onto the pole (declination +90.0 once rounded)
// is in Ursa Minor, where the pole lies, rather than meeting the table's row for
// declinations of +90 and above. For B1875.0 it is find_constellation(line, table), by
// the table's rule. Throws Failure
// also when, under the equinox of date, the line's date does not read as one.
ConstellationName find_constellation(const ListingLine& line, const BoundaryTable& table,
                                     Precession& precession);

#endif  // QUILLMAP_CONSTELLATION_CONSTELLATION_LOOKUP_H_
