#include "orbit/elements_ephemeris.h"

#include <array>
#include <string>
#include <utility>

#include "base/failure_and_stop.h"
#include "orbit/astrometric_place.h"
#include "orbit/elements_state.h"
#include "orbit/extra_forces.h"
#include "orbit/integrated_orbit.h"
#include "orbit/planet_positions.h"
#include "orbit/solar_system_constants.h"
#include "orbit/time_scales.h"

namespace quillmap {

namespace {

// The planets' equatorial radii (km, IAU WGCCRE 2015), in PlanetPositions' order; the
// Earth's place is the Earth-Moon barycentre's, so the Earth is checked on its own.
struct Planet {
  const char* name;
  double radius_km;
};
constexpr std::array<Planet, 8> kPlanets = {{{"Mercury", 2440.5},
                                             {"Venus", 6051.8},
                                             {nullptr, 0},
                                             {"Mars", 3396.2},
                                             {"Jupiter", 71492},
                                             {"Saturn", 60268},
                                             {"Uranus", 25559},
                                             {"Neptune", 24764}}};
constexpr double kAuKm = 149597870.700;
constexpr double kEarthRadiusKm = 6378.1363;

// Refuses an orbit that begins inside a planet: its elements put the body there at their
// epoch `t`, where the planet's pull has no meaning.
void check_outside_planets(const StateVector& state, double t, PlanetPositions& bodies) {
  const auto inside = [&](const Vector3& centre, double radius_km) {
    const Vector3 d = {state[0] - centre[0], state[1] - centre[1], state[2] - centre[2]};
    return norm(d) * kAuKm < radius_km;
  };
  for (int p = 0; p < 8; ++p) {
    const Planet& planet = kPlanets[static_cast<std::size_t>(p)];
    if (planet.name && inside(bodies.planet_at(p, t), planet.radius_km)) {
      throw Failure(std::string("the elements put the body inside ") + planet.name +
                    " at their epoch");
    }
  }
  if (inside(bodies.earth_at(t), kEarthRadiusKm)) {
    throw Failure("the elements put the body inside the Earth at their epoch");
  }
}

}  // namespace

ElementsEphemeris::ElementsEphemeris(const OrbitalElements& elements, bool earth_oblateness)
    : elements_(elements), bodies_(std::make_unique<PlanetPositions>()) {
  const StateVector state = heliocentric_state_at_epoch(elements_);
  const double epoch = elements_.epoch_jd_tdb - kJ2000;
  check_outside_planets(state, epoch, *bodies_);
  ExtraForces::EarthPosition earth = [bodies = bodies_.get()](double t) {
    return bodies->earth_at(t);
  };
  // The Earth-Moon barycentre's track serves the planets' pull already: it tells when the
  // geocentre's own is worth asking for.
  ExtraForces::EarthPosition barycentre = [bodies = bodies_.get()](double t) {
    return bodies->planet_at(2, t);
  };
  orbit_ = std::make_unique<IntegratedOrbit>(
      state, epoch, *bodies_,
      ExtraForces(elements_, std::move(earth), earth_oblateness, std::move(barycentre)));
}

ElementsEphemeris::~ElementsEphemeris() = default;

ObservedPlace ElementsEphemeris::place_at(const CalendarHour& utc) {
  const DynamicalTime time = clock_.of_utc(utc.year, utc.month, utc.day, utc.hour);
  return astrometric_place(orbit_->state_at(time.tdb), time.tdb, *bodies_, elements_);
}

}  // namespace quillmap
