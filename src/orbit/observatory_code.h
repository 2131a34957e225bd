#ifndef QUILLMAP_ORBIT_OBSERVATORY_CODE_H_
#define QUILLMAP_ORBIT_OBSERVATORY_CODE_H_

#include <string_view>

namespace quillmap {

// One line of the MPC's list of observatory codes: the code, the site's longitude
// (degrees east of Greenwich) and its parallax constants rho cos phi' and rho sin phi'
// (the geocentric distance, in equatorial radii of the Earth, times the cosine and the
// sine of the geocentric latitude), and the site's name. A code without those numbers
// (a spacecraft, a roving observer) has no fixed place on the Earth: `on_earth` false.
struct ObservatoryCode {
  std::string_view code;  // three letters or digits, as the list prints them
  double longitude_deg = 0;
  double rho_cos_phi = 0;
  double rho_sin_phi = 0;
  bool on_earth = false;
  std::string_view name;
};

}  // namespace quillmap

#endif  // QUILLMAP_ORBIT_OBSERVATORY_CODE_H_
