#ifndef QUILLMAP_ORBIT_ASTROMETRIC_PLACE_H_
#define QUILLMAP_ORBIT_ASTROMETRIC_PLACE_H_

#include "orbit/elements_ephemeris.h"
#include "orbit/planet_positions.h"
#include "orbit/state_vector.h"

namespace quillmap {

// Where the body is seen from the geocentre, or from the site `site` (its position from
// the geocentre, au, ICRF axes) at t (days of TDB since J2000.0), from its heliocentric
// state at t (au, au/d, ICRF axes): the astrometric place, the body taken where the
// light left it. The light time tau is iterated (to 1e-12 d) on
// rho = X(t - tau) + S(t - tau) - S(t) - E(t) - s(t), with X the body heliocentric
// (carried back on its conic about the Sun, by its Taylor series where tau is short: the
// planets' pull over tau is far below a milliarcsecond), S the Sun barycentric, E the
// Earth heliocentric (`PlanetPositions::earth_at`) and s the site; tau = |rho| / c, the
// light's time to the site itself. No aberration, no light deflection. r is the body's
// distance from the Sun when the light left it, delta = |rho|, the elongation the angle
// Sun-observer-body at t, the phase angle that at the body; the magnitude by the
// elements' law. `distance_au`: the body's distance from the Earth about t (the row
// before's), which chooses how the Earth's place is found; 0 if not known.
ObservedPlace astrometric_place(const StateVector& body_at_t, double t, PlanetPositions& bodies,
                                const OrbitalElements& elements, const Vector3& site = {},
                                double distance_au = 0);

}  // namespace quillmap

#endif  // QUILLMAP_ORBIT_ASTROMETRIC_PLACE_H_
