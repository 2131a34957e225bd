#ifndef QUILLMAP_ORBIT_ELEMENTS_EPHEMERIS_H_
#define QUILLMAP_ORBIT_ELEMENTS_EPHEMERIS_H_

#include <memory>
#include <optional>

#include "astronomy/calendar.h"
#include "orbit/observer_site.h"
#include "orbit/orbital_elements.h"
#include "orbit/time_scales.h"

namespace quillmap {

class PlanetPositions;
class IntegratedOrbit;

// Where a body is seen from the observer (the geocentre or a site) at one instant: the
// astrometric right ascension and declination (ICRF, the body where the light left
// it), the solar elongation, the distances, the phase angle and the magnitude its law
// gives.
struct ObservedPlace {
  double ra_hours = 0;     // 0 to below 24
  double dec_degrees = 0;  // -90 to +90
  double elongation_degrees = 0;
  double earth_distance_au = 0;    // Delta, from the observer
  double sun_distance_au = 0;      // r
  double phase_angle_degrees = 0;  // Sun-body-observer
  std::optional<double> magnitude;
};

// The ephemeris of one orbit, integrated under the Sun, the planets, the Moon, Pluto and
// the four big asteroids at their DE431 places (`IntegratedOrbit`, `PlanetPositions`)
// from its epoch and seen from the geocentre or from a site on the Earth
// (`astrometric_place`, `site_position_gcrs_au`). Asked for instants in increasing
// order, it carries the integration on from the last one, so a long run of rows costs
// little more than the span it covers; an earlier instant is right too, but starts the
// integration again from the epoch. The orbit feels the Sun's relativistic term and the
// elements' non-gravitational terms (`ExtraForces`), and the Earth's J2 when
// `earth_oblateness` is true (off by default). Throws `Failure` for elements that are no
// orbit (see `heliocentric_state_at_epoch`) or that put the body inside a planet at their
// epoch, for an epoch or an instant outside the years the ephemeris covers (1800-2399),
// when its files cannot be found, and, at the row that reaches it, for an orbit that
// strikes the Sun or the Earth.
class ElementsEphemeris {
 public:
  explicit ElementsEphemeris(const OrbitalElements& elements, const ObserverSite& site = {},
                             bool earth_oblateness = false);
  ~ElementsEphemeris();
  ElementsEphemeris(const ElementsEphemeris&) = delete;
  ElementsEphemeris& operator=(const ElementsEphemeris&) = delete;

  // The place at the start of `utc` (an hour of UTC).
  ObservedPlace place_at(const CalendarHour& utc);

 private:
  OrbitalElements elements_;
  std::optional<SiteTrack> site_;  // nothing: the geocentre
  DynamicalClock clock_;
  std::unique_ptr<PlanetPositions> bodies_;
  std::unique_ptr<IntegratedOrbit> orbit_;
  double last_distance_au_ = 0;  // the place before's, from the Earth
};

}  // namespace quillmap

#endif  // QUILLMAP_ORBIT_ELEMENTS_EPHEMERIS_H_
