#ifndef QUILLMAP_ORBIT_ELEMENTS_STATE_H_
#define QUILLMAP_ORBIT_ELEMENTS_STATE_H_

#include "orbit/orbital_elements.h"
#include "orbit/state_vector.h"

namespace quillmap {

// The heliocentric state (au, au/d) that the osculating elements give at their epoch of
// osculation, referred to the mean equator and equinox of J2000.0: the perihelion state
// of the conic of q and e, turned by the argument of perihelion, the inclination and
// the node into the ecliptic of J2000 and by the IAU 1976 obliquity (84381.448") onto
// the equator, then carried from T to the epoch on the conic about the Sun (GM = k^2).
// The elements' ecliptic is taken as the one the ICRF axes give, as JPL's and the
// MPC's are: no frame bias is applied. Throws `Failure` for elements that are no orbit
// (q inside the Sun or above kMaxPerihelionAu, e below 0 or above kMaxEccentricity, i
// outside 0-180 degrees, a value not finite).
StateVector heliocentric_state_at_epoch(const OrbitalElements& elements);

// The same rotation for any vector: ecliptic of J2000 to the J2000 mean equator.
Vector3 equatorial_from_ecliptic(const Vector3& ecliptic);

}  // namespace quillmap

#endif  // QUILLMAP_ORBIT_ELEMENTS_STATE_H_
