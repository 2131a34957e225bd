#include "orbit/elements_ephemeris.h"

#include <erfa.h>

#include <cstdio>
#include <string>

#include "base/failure_and_stop.h"
#include "orbit/astrometric_place.h"
#include "orbit/elements_state.h"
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

}  // namespace

ElementsEphemeris::ElementsEphemeris(const OrbitalElements& elements, const ObserverSite& site)
    : elements_(within_ephemeris(elements)),
      site_(site.is_geocentre() ? std::nullopt : std::optional<SiteTrack>(site)),
      bodies_(std::make_unique<PlanetPositions>()) {
  orbit_ = std::make_unique<IntegratedOrbit>(heliocentric_state_at_epoch(elements_),
                                             elements_.epoch_jd_tdb - kJ2000, *bodies_);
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
