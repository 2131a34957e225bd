#include "orbit/elements_ephemeris.h"

#include <erfa.h>

#include "orbit/astrometric_place.h"
#include "orbit/elements_state.h"
#include "orbit/integrated_orbit.h"
#include "orbit/planet_positions.h"
#include "orbit/solar_system_constants.h"
#include "orbit/time_scales.h"

namespace quillmap {

ElementsEphemeris::ElementsEphemeris(const OrbitalElements& elements, const ObserverSite& site)
    : elements_(elements),
      site_(site.is_geocentre() ? std::nullopt : std::optional<SiteTrack>(site)),
      bodies_(std::make_unique<PlanetPositions>()) {
  orbit_ = std::make_unique<IntegratedOrbit>(heliocentric_state_at_epoch(elements_),
                                             elements_.epoch_jd_tdb - kJ2000, *bodies_);
}

ElementsEphemeris::~ElementsEphemeris() = default;

ObservedPlace ElementsEphemeris::place_at(const CalendarHour& utc) {
  const DynamicalTime time = clock_.of_utc(utc.year, utc.month, utc.day, utc.hour);
  Vector3 site{};
  if (site_) {
    double zero_point = 0, mjd = 0;
    eraCal2jd(utc.year, utc.month, utc.day, &zero_point, &mjd);
    const double utc_days = zero_point + mjd - kJ2000 + utc.hour / 24.0;
    site = site_->position_gcrs_au(utc_days, time.tt);
  }
  return astrometric_place(orbit_->state_at(time.tdb), time.tdb, *bodies_, elements_, site);
}

}  // namespace quillmap
