#ifndef QUILLMAP_ORBIT_OBSERVER_SITE_H_
#define QUILLMAP_ORBIT_OBSERVER_SITE_H_

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "orbit/state_vector.h"

namespace quillmap {

// Where the rows computed from elements are seen from: a place fixed on the Earth, by
// its geocentric position in the terrestrial frame (x towards longitude 0 on the
// equator, z towards the north pole; metres), or the geocentre, all zero.
struct ObserverSite {
  std::string name;  // "000 (Greenwich)", "248.3473,35.18449,2106.9", "500 (the geocentre)"
  std::array<double, 3> terrestrial_m{};

  bool is_geocentre() const {
    return terrestrial_m[0] == 0 && terrestrial_m[1] == 0 && terrestrial_m[2] == 0;
  }
};

// The site a --site value names: an observatory code of the MPC's list (the letters in
// either case; 500 is the geocentre), its longitude and parallax constants in
// equatorial radii of 6378.137 km; or LON,LAT,ALT, the geodetic longitude (degrees
// east, -180 to 360), latitude (degrees, -90 to 90) and height above the WGS84
// ellipsoid (metres, -1000 to 10000), by ERFA's eraGd2gc. Nothing, with `reason` saying
// why, for a code the list lacks or one with no place on the Earth, or a position of
// other than three plain decimals, or one out of range.
std::optional<ObserverSite> parse_observer_site(std::string_view text, std::string& reason);

// Where `site` is from the geocentre at the instant `utc_days` (days of UTC since
// J2000.0, 2000-01-01 12h), `tt_days` being the same instant in TT: its terrestrial
// position turned to the celestial frame (GCRS, whose axes are the ICRF's; au) by
// ERFA's eraC2t00b (the IAU 2000B precession-nutation, the Earth rotation angle), UT1
// taken as UTC and the pole's motion as none. UTC is kept within 0.9 s of UT1: the
// site is turned by at most 13.5" about the axis, which moves a body at distance D by
// at most 13.5" times the site's distance from the axis over D.
Vector3 site_position_gcrs_au(const ObserverSite& site, double utc_days, double tt_days);

// The same for one site over a run of instants, at little more than the cost of the
// Earth rotation angle: the celestial-to-intermediate matrix of eraC2t00b (the slow
// precession-nutation, eraC2i00b, some 37,000 instructions) is taken every kStepDays
// of TT and joined linearly between two of them (nutation's fastest terms bend it by
// 0.07" in four days: within 2.1 m at the site over 2000-2040, measured, which moves a
// body at the Moon's distance by 0.001", at Apophis's closest approach by 0.011"), the
// rotation itself computed at each instant. Keeps two matrices: memory stays flat.
class SiteTrack {
 public:
  static constexpr double kStepDays = 4;

  explicit SiteTrack(const ObserverSite& site) : site_(site) {}
  Vector3 position_gcrs_au(double utc_days, double tt_days);

 private:
  struct Day {
    double index = -1e300;  // days of TT since J2000.0, a whole number of steps
    double matrix[3][3] = {};
  };
  // The day `index`, held or computed.
  Day day(double index) const;

  ObserverSite site_;
  Day days_[2];  // the matrices before the instant and after it
};

}  // namespace quillmap

#endif  // QUILLMAP_ORBIT_OBSERVER_SITE_H_
