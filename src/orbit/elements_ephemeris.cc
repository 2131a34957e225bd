#include "orbit/elements_ephemeris.h"

#include <utility>

#include "orbit/astrometric_place.h"
#include "orbit/elements_state.h"
#include "orbit/integrated_orbit.h"
#include "orbit/planet_positions.h"
#include "orbit/solar_system_constants.h"
#include "orbit/time_scales.h"

namespace quillmap {

ElementsEphemeris::ElementsEphemeris(const OrbitalElements& elements, bool earth_oblateness)
    : elements_(elements), bodies_(std::make_unique<PlanetPositions>()) {
  ExtraForces::EarthPosition earth;
  if (earth_oblateness) earth = [bodies = bodies_.get()](double t) { return bodies->earth_at(t); };
  orbit_ = std::make_unique<IntegratedOrbit>(heliocentric_state_at_epoch(elements_),
                                             elements_.epoch_jd_tdb - kJ2000, *bodies_,
                                             ExtraForces(elements_, std::move(earth)));
}

ElementsEphemeris::~ElementsEphemeris() = default;

ObservedPlace ElementsEphemeris::place_at(const CalendarHour& utc) {
  const DynamicalTime time = clock_.of_utc(utc.year, utc.month, utc.day, utc.hour);
  return astrometric_place(orbit_->state_at(time.tdb), time.tdb, *bodies_, elements_);
}

}  // namespace quillmap
