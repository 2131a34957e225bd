#ifndef QUILLMAP_ELEMENTS_HORIZONS_ELEMENTS_H_
#define QUILLMAP_ELEMENTS_HORIZONS_ELEMENTS_H_

#include <string_view>

#include "elements/named_elements.h"
#include "listing/numbered_lines.h"

namespace quillmap {

// A JPL Horizons answer of EPHEM_TYPE=ELEMENTS: heliocentric osculating elements of the
// ecliptic and equinox of J2000.0, one row per epoch between "$$SOE" and "$$EOE".
//   CSV: the heading (the last line before "$$SOE" that begins with "JDTDB") names the
//   fields of each row: JDTDB, EC, QR, IN, OM, W, Tp, ...
//   Text: a row is a line "JD = A.D. date TDB" and the lines of "NAME= value" under it
//   ("EC= ... QR= ... IN=", "OM= ... W = ... Tp=", ...).
// The header gives the target ("Target body name: 1 Ceres (A801 AA) {source: ...}"),
// and the magnitude law: H and G of a minor planet (G 0.15 where only H is given), M1
// and K1 of a comet.

// True for a line that tells an answer of elements from the other tables of Horizons:
// "Output type : ... osculating elements", or a CSV heading beginning "JDTDB" with the
// fields EC and QR.
bool is_horizons_elements_line(std::string_view line);

// Reads the answer in `lines` from its first line to "$$EOE" and gives the row whose
// epoch is nearest `epoch_jd` (the first of two as near), its line and the target's
// names. Throws LineFailure for a row with a field missing or no number, elements that
// are no orbit (elements_fault), a table cut short (no "$$EOE"); Failure for an answer
// without a table or rows, elements about a centre other than the Sun or in a frame
// other than the ecliptic.
NamedElements read_horizons_elements(NumberedLines& lines, double epoch_jd);

}  // namespace quillmap

#endif  // QUILLMAP_ELEMENTS_HORIZONS_ELEMENTS_H_
