#ifndef QUILLMAP_ORBIT_ELEMENTS_EPHEMERIS_H_
#define QUILLMAP_ORBIT_ELEMENTS_EPHEMERIS_H_

#include <memory>
#include <optional>

#include "astronomy/calendar.h"
#include "orbit/orbital_elements.h"
#include "orbit/time_scales.h"

namespace quillmap {

class PlanetPositions;
class IntegratedOrbit;

// Where a body is seen from the geocentre at one instant: the astrometric right
// ascension and declination (ICRF, the body where the light left it), the solar
// elongation, the distances and the magnitude its law gives.
struct ObservedPlace {
  double ra_hours = 0;     // 0 to below 24
  double dec_degrees = 0;  // -90 to +90
  double elongation_degrees = 0;
  double earth_distance_au = 0;  // Delta
  double sun_distance_au = 0;    // r
  std::optional<double> magnitude;
};

// The ephemeris of one orbit, integrated under the Sun and the eight planets from its
// epoch (`IntegratedOrbit`) and seen from the geocentre (`astrometric_place`). Asked for
// instants in increasing order, it carries the integration on from the last one, so a
// long run of rows costs little more than the span it covers; an earlier instant is
// right too, but starts the integration again from the epoch. Throws `Failure` for
// elements that are no orbit (see `heliocentric_state_at_epoch`) or that put the body
// inside a planet at their epoch, and, at the row that reaches it, for an orbit that
// strikes the Sun or the Earth. The orbit feels the Sun's relativistic term and the
// elements' non-gravitational terms (`ExtraForces`), and the Earth's J2 when
// `earth_oblateness` is true (off by default).
class ElementsEphemeris {
 public:
  explicit ElementsEphemeris(const OrbitalElements& elements, bool earth_oblateness = false);
  ~ElementsEphemeris();
  ElementsEphemeris(const ElementsEphemeris&) = delete;
  ElementsEphemeris& operator=(const ElementsEphemeris&) = delete;

  // The place at the start of `utc` (an hour of UTC).
  ObservedPlace place_at(const CalendarHour& utc);

 private:
  OrbitalElements elements_;
  DynamicalClock clock_;
  std::unique_ptr<PlanetPositions> bodies_;
  std::unique_ptr<IntegratedOrbit> orbit_;
};

}  // namespace quillmap

#endif  // QUILLMAP_ORBIT_ELEMENTS_EPHEMERIS_H_
