#ifndef QUILLMAP_ELEMENTS_MPC_COMET_ELEMENTS_H_
#define QUILLMAP_ELEMENTS_MPC_COMET_ELEMENTS_H_

#include <string_view>

#include "elements/named_elements.h"

namespace quillmap {

// One line of the Minor Planet Center's comet elements (CometEls.txt: one comet a line,
// no header), by its columns (from 1): 1-4 the periodic number, 5 the orbit type, 6-12
// the packed provisional designation; 15-18, 20-21, 23-29 the perihelion time, year,
// month and day with its fraction (TT); 31-39 q (au); 42-49 e; 52-59 the argument of
// perihelion, 62-69 the node, 72-79 the inclination (degrees, J2000.0 ecliptic);
// 82-89 the epoch of osculation YYYYMMDD (0 h TT; blank for none, and then the
// perihelion time stands for it); 92-95 H and 97-100 G of the total magnitude
// m = H + 5 log10 D + 2.5 G log10 r; 103-158 the designation and name as printed.
// TT is taken for TDB: they differ by under 2 milliseconds.

// True for a line laid out as one, whether or not its numbers read: an orbit type letter
// (C, P, D, X, I, A) in column 5, the periodic number blank or digits, the perihelion
// date and the five elements each holding a digit in their columns, the columns between
// the fields blank, and a designation from column 103. So a line with one damaged
// number is still told as a comet line, and its reader names the field. A fixed-column
// listing's line is none.
bool is_mpc_comet_elements_line(std::string_view line);

// The elements of `line` and the names the comet answers to: its printed designation
// and name ("C/1995 O1 (Hale-Bopp)"), its packed forms ("CJ95O010", "J95O010",
// "0001P"), and a periodic comet's number ("1P"; a fragment, its letter alone in column
// 12, answers to "73P-B", never to the letter). Throws LineFailure for a line cut short
// before its designation, a field that is no number, a date the calendar does not have, elements
// that are no orbit (elements_fault). The magnitude law is none when H or G is blank.
NamedElements read_mpc_comet_elements_line(std::string_view line);

}  // namespace quillmap

#endif  // QUILLMAP_ELEMENTS_MPC_COMET_ELEMENTS_H_
