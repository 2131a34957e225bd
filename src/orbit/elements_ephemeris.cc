#include "orbit/elements_ephemeris.h"

#include <erfa.h>

#include <array>
#include <cstdio>
#include <string>
#include <utility>

#include "base/failure_and_stop.h"
#include "orbit/astrometric_place.h"
#include "orbit/elements_state.h"
#include "orbit/extra_forces.h"
#include "orbit/integrated_orbit.h"
#include "orbit/planet_positions.h"
#include "orbit/solar_system_constants.h"
#include "orbit/swiss_ephemeris.h"
#include "orbit/time_scales.h"

namespace quillmap {

namespace {

// The elements' epoch, refused outside the span of the planets' ephemeris before
// anything is computed.
const OrbitalElements& within_ephemeris(const OrbitalElements& elements) {
  const double epoch = elements.epoch_jd_tdb - kJ2000;
  if (!(epoch >= kEphemerisFirstDay && epoch <= kEphemerisLastDay)) {
    int year = 0, month = 0, day = 0;
    double fraction = 0;
    std::string date = "far outside the calendar";
    if (eraJd2cal(elements.epoch_jd_tdb, 0, &year, &month, &day, &fraction) == 0) {
      char text[32];
      std::snprintf(text, sizeof text, "%d-%02d-%02d", year, month, day);
      date = text;
    }
    throw Failure("the elements' epoch, " + date +
                  ", is outside the years 1800 to 2399 the planets' ephemeris covers");
  }
  return elements;
}

// The planets' equatorial radii (km, IAU WGCCRE 2015) and the Earth's.
struct Planet {
  EphemerisBody body;
  const char* name;
  double radius_km;
};
constexpr std::array<Planet, 8> kPlanets = {{{EphemerisBody::kMercury, "Mercury", 2440.5},
                                             {EphemerisBody::kVenus, "Venus", 6051.8},
                                             {EphemerisBody::kEarth, "the Earth", 6378.1363},
                                             {EphemerisBody::kMars, "Mars", 3396.2},
                                             {EphemerisBody::kJupiter, "Jupiter", 71492},
                                             {EphemerisBody::kSaturn, "Saturn", 60268},
                                             {EphemerisBody::kUranus, "Uranus", 25559},
                                             {EphemerisBody::kNeptune, "Neptune", 24764}}};
constexpr double kAuKm = 149597870.700;

// Refuses an orbit that begins inside a planet: its elements put the body there at their
// epoch `t`, where the planet's pull has no meaning. The places come straight from the
// ephemeris (heliocentric, as the state is), not from the bodies' tables: asking a table
// would have it filled at every grid instant from the epoch to the rows, for an orbit
// that may never come near that body.
void check_outside_planets(const StateVector& state, double t) {
  for (const Planet& planet : kPlanets) {
    const Vector3 centre = ephemeris_position(planet.body, t);
    const Vector3 d = {state[0] - centre[0], state[1] - centre[1], state[2] - centre[2]};
    if (norm(d) * kAuKm < planet.radius_km) {
      throw Failure(std::string("the elements put the body inside ") + planet.name +
                    " at their epoch");
    }
  }
}

}  // namespace

ElementsEphemeris::ElementsEphemeris(const OrbitalElements& elements, const ObserverSite& site,
                                     bool earth_oblateness)
    : elements_(within_ephemeris(elements)),
      site_(site.is_geocentre() ? std::nullopt : std::optional<SiteTrack>(site)),
      bodies_(std::make_unique<PlanetPositions>()) {
  const StateVector state = heliocentric_state_at_epoch(elements_);
  const double epoch = elements_.epoch_jd_tdb - kJ2000;
  check_outside_planets(state, epoch);
  // The geocentre from the fine tables (within about a kilometre): for the Earth's J2
  // and to find an impact.
  ExtraForces::EarthPosition earth = [bodies = bodies_.get()](double t) {
    return bodies->earth_from_tracks_at(t);
  };
  // The Earth-Moon barycentre's track serves the bodies' pull already: it tells when the
  // geocentre's own is worth asking for.
  ExtraForces::EarthPosition barycentre = [bodies = bodies_.get()](double t) {
    return bodies->at(PlanetPositions::kEarthMoonBarycentre, t);
  };
  orbit_ = std::make_unique<IntegratedOrbit>(
      state, epoch, *bodies_,
      ExtraForces(elements_, std::move(earth), earth_oblateness, std::move(barycentre)));
}

ElementsEphemeris::~ElementsEphemeris() = default;

ObservedPlace ElementsEphemeris::place_at(const CalendarHour& utc) {
  const DynamicalTime time = clock_.of_utc(utc.year, utc.month, utc.day, utc.hour);
  if (!(time.tdb >= kEphemerisFirstDay && time.tdb <= kEphemerisLastDay)) {
    throw Failure(
        "the rows asked for are outside the years 1800 to 2399 the planets' "
        "ephemeris covers");
  }
  Vector3 site{};
  if (site_) {
    double zero_point = 0, mjd = 0;
    eraCal2jd(utc.year, utc.month, utc.day, &zero_point, &mjd);
    const double utc_days = zero_point + mjd - kJ2000 + utc.hour / 24.0;
    site = site_->position_gcrs_au(utc_days, time.tt);
  }
  const ObservedPlace place = astrometric_place(orbit_->state_at(time.tdb), time.tdb, *bodies_,
                                                elements_, site, last_distance_au_);
  last_distance_au_ = place.earth_distance_au;
  return place;
}

}  // namespace quillmap
