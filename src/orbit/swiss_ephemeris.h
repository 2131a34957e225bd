#ifndef QUILLMAP_ORBIT_SWISS_EPHEMERIS_H_
#define QUILLMAP_ORBIT_SWISS_EPHEMERIS_H_

#include <string>

#include "orbit/solar_system_constants.h"
#include "orbit/state_vector.h"

namespace quillmap {

// The bodies of JPL's DE431 as the Swiss Ephemeris files of Debian's swe-basic-data hold
// them (sepl_18.se1 the planets and Pluto, semo_18.se1 the Moon, seas_18.se1 the four
// asteroids), read through libswe, which reads each file on demand (a block of
// Chebyshev coefficients at a time), never whole. The one place that calls libswe.
enum class EphemerisBody {
  kSun,
  kMercury,
  kVenus,
  kEarth,
  kMoon,
  kMars,
  kJupiter,
  kSaturn,
  kUranus,
  kNeptune,
  kPluto,
  kCeres,
  kPallas,
  kJuno,
  kVesta,
};

// The span the files cover, days of TDB since J2000.0: 1800-01-01 0h to 2400-01-01 0h.
inline constexpr double kEphemerisFirstDay = 2378496.5 - kJ2000;
inline constexpr double kEphemerisLastDay = 2597641.5 - kJ2000;

// The folder of the files: $QUILLMAP_EPHE_PATH when set and not empty, else
// /usr/share/libswe/ephe, where swe-basic-data installs them.
std::string ephemeris_folder();

// Points libswe at ephemeris_folder(). Throws `Failure` naming the folder and the first
// of the three files it lacks.
void open_ephemeris();

// The body's position at t (days of TDB since J2000.0), au, ICRF axes, geometric (no
// light time, aberration or deflection): heliocentric, the Sun's own from the solar
// system's barycentre. Throws `Failure` for t outside the files' span or a file libswe
// cannot read (it would fall back to an analytic theory: refused here instead).
Vector3 ephemeris_position(EphemerisBody body, double t);

}  // namespace quillmap

#endif  // QUILLMAP_ORBIT_SWISS_EPHEMERIS_H_
