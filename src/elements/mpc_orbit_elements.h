#ifndef QUILLMAP_ELEMENTS_MPC_ORBIT_ELEMENTS_H_
#define QUILLMAP_ELEMENTS_MPC_ORBIT_ELEMENTS_H_

#include <string_view>

#include "elements/named_elements.h"

namespace quillmap {

// One line of the Minor Planet Center's orbits of minor planets (MPCORB.DAT, NEA.txt
// and the like), by its columns (from 1): 1-7 the number or provisional designation,
// packed; 9-13 H, 15-19 G; 21-25 the epoch, a packed date (0 h TT); 27-35 the mean
// anomaly; 38-46 the argument of perihelion, 49-57 the node, 60-68 the inclination
// (degrees, J2000.0 ecliptic); 71-79 e; 81-91 the mean daily motion n (degrees a day);
// 93-103 the semi-major axis a (au); 167-194 the designation as printed, "(1) Ceres".
// The perihelion form: q = a (1 - e), T = epoch - M / n with n as the line gives it.
// TT is taken for TDB: they differ by under 2 milliseconds.

// True for a line laid out as one, whether or not its numbers and date read: a packed
// designation from column 1 without a blank inside it, five letters or digits in 21-25
// (the packed epoch), the seven numbers from column 27 to 103 each holding a digit in
// its columns, and the columns between the fields blank. So a line with one damaged
// field is still told as an orbit line, and its reader names the field.
bool is_mpc_orbit_line(std::string_view line);

// True for the line of dashes that ends the header of MPCORB.DAT.
bool is_mpc_orbit_header_end(std::string_view line);

// The elements of `line` and the names the object answers to: the printed designation
// and its parts, the packed designation and, for a number, the number ("1", "00001");
// for a provisional designation, its unpacked form. The magnitude law is the H, G
// law, with G 0.15 where it is blank, and none without H. Throws LineFailure for a line
// cut short before column 103, a field that is no number, an unknown packed date,
// elements that are no orbit (mean_anomaly_form_fault, elements_fault).
NamedElements read_mpc_orbit_line(std::string_view line);

}  // namespace quillmap

#endif  // QUILLMAP_ELEMENTS_MPC_ORBIT_ELEMENTS_H_
