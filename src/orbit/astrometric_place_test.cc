#include "orbit/astrometric_place.h"

#include <erfa.h>
#include <erfam.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "orbit/observer_site.h"
#include "orbit/orbital_elements.h"
#include "orbit/planet_positions.h"
#include "orbit/solar_system_constants.h"

namespace quillmap {

namespace {

Vector3 scaled(const Vector3& a, double k) { return {a[0] * k, a[1] * k, a[2] * k}; }
Vector3 sum(const Vector3& a, const Vector3& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
Vector3 unit(const Vector3& a) { return scaled(a, 1 / norm(a)); }

// The angle between two directions, arcseconds.
double angle_arcsec(const Vector3& a, const Vector3& b) {
  double pa[3] = {a[0], a[1], a[2]}, pb[3] = {b[0], b[1], b[2]};
  return eraSepp(pa, pb) * ERFA_DR2AS;
}

Vector3 direction_of(const ObservedPlace& place) {
  double p[3];
  eraS2c(place.ra_hours * 15 * ERFA_DD2R, place.dec_degrees * ERFA_DD2R, p);
  return {p[0], p[1], p[2]};
}

// The site's celestial position by ERFA's other road: eraPvtob from the geodetic place
// and the Earth rotation angle (the intermediate frame), then turned to the GCRS by
// the IAU 2006/2000A matrix eraC2i06a, UT1 taken as UTC as the program does.
Vector3 site_by_pvtob(double longitude_deg, double latitude_deg, double height_m, double utc_days,
                      double tt_days) {
  double pv[2][3];
  eraPvtob(longitude_deg * ERFA_DD2R, latitude_deg * ERFA_DD2R, height_m, 0, 0, 0,
           eraEra00(kJ2000, utc_days), pv);
  double celestial_to_intermediate[3][3];
  eraC2i06a(kJ2000, tt_days, celestial_to_intermediate);
  double gcrs[3];
  eraTrxp(celestial_to_intermediate, pv[0], gcrs);
  return scaled({gcrs[0], gcrs[1], gcrs[2]}, 1 / ERFA_DAU);
}

// A body at the Moon's distance, seen from Flagstaff: the site moves it by about 0.7
// degrees. The place is checked against the direction worked out here from ERFA's
// site, with the light's time to the site iterated on the body's straight motion
// (over 1.3 s its curve about the Sun is millimetres).
TEST(AstrometricPlace, ABodyAtTheMoonsDistanceIsSeenFromTheSite) {
  PlanetPositions bodies;
  const double utc = 9000.25;  // 2024-08-22 18h UTC
  const double tt = utc + 69.184 / 86400;
  const double t = tt;  // TDB - TT, 1.7 ms at most, moves nothing here
  const Vector3 earth = bodies.earth_at(t, 0);
  const Vector3 earth_velocity =
      scaled(sum(bodies.earth_at(t + 0.01, 0), scaled(bodies.earth_at(t - 0.01, 0), -1)), 1 / 0.02);

  std::string reason;
  const auto site = parse_observer_site("248.3473,35.1844866,2106.9128", reason);
  ASSERT_TRUE(site) << reason;
  const Vector3 truth_site = site_by_pvtob(248.3473, 35.1844866, 2106.9128, utc, tt);
  const Vector3 program_site = site_position_gcrs_au(*site, utc, tt);
  // The two roads agree to a few centimetres (IAU 2000B against 2006/2000A: 1 mas).
  EXPECT_LT(norm(sum(program_site, scaled(truth_site, -1))) * ERFA_DAU, 0.2);

  // The body 0.00257 au away, across the Earth's motion and 45 degrees or so from the
  // site's direction: both the parallax and the light time from the site count.
  const Vector3 along = unit(earth_velocity);
  const Vector3 site_across = unit(sum(truth_site, scaled(along, -dot(truth_site, along))));
  const Vector3 third = unit(cross(site_across, along));
  const Vector3 geocentric = scaled(unit(sum(site_across, third)), 0.00257);
  const Vector3 body = sum(earth, geocentric);
  const Vector3 body_velocity = sum(earth_velocity, scaled(third, 1.0 * 86400 / 149597870.7));
  const StateVector state = {body[0],          body[1],          body[2],
                             body_velocity[0], body_velocity[1], body_velocity[2]};

  const Vector3 observer = sum(earth, truth_site);
  const Vector3 sun = bodies.sun_barycentric_at(t);
  double tau = 0;
  Vector3 rho{};
  for (int i = 0; i < 5; ++i) {
    const Vector3 sun_then = bodies.sun_barycentric_at(t - tau);
    rho = sum(sum(sum(body, scaled(body_velocity, -tau)), sum(sun_then, scaled(sun, -1))),
              scaled(observer, -1));
    tau = norm(rho) / kLightAuPerDay;
  }

  const OrbitalElements elements;
  const ObservedPlace topocentric = astrometric_place(state, t, bodies, elements, program_site);
  const ObservedPlace geocentric_place = astrometric_place(state, t, bodies, elements);
  EXPECT_LT(angle_arcsec(direction_of(topocentric), rho), 0.01);
  EXPECT_NEAR(topocentric.earth_distance_au, norm(rho), 1e-10);
  const double shift = angle_arcsec(direction_of(topocentric), direction_of(geocentric_place));
  EXPECT_GT(shift, 0.5 * 3600);
  EXPECT_LT(shift, 1.0 * 3600);
  // The elongation is the angle between the Sun and the body from the site.
  double sun_from_observer[3] = {-observer[0], -observer[1], -observer[2]};
  double rho_array[3] = {rho[0], rho[1], rho[2]};
  EXPECT_NEAR(topocentric.elongation_degrees, eraSepp(sun_from_observer, rho_array) * ERFA_DR2D,
              1e-5);
}

// From the geocentre the site changes nothing: the place of a zero site is the place.
TEST(AstrometricPlace, TheGeocentreIsTheSiteOfNoOffset) {
  PlanetPositions bodies;
  const double t = 9000.25;
  const Vector3 earth = bodies.earth_at(t, 0);
  const StateVector state = {earth[0] + 0.3, earth[1] - 0.2, earth[2] + 0.1, 0.001, 0.017, 0.002};
  const OrbitalElements elements;
  const ObservedPlace with = astrometric_place(state, t, bodies, elements, Vector3{});
  const ObservedPlace without = astrometric_place(state, t, bodies, elements);
  EXPECT_EQ(with.ra_hours, without.ra_hours);
  EXPECT_EQ(with.dec_degrees, without.dec_degrees);
  EXPECT_EQ(with.earth_distance_au, without.earth_distance_au);
  EXPECT_GT(with.phase_angle_degrees, 0);
  EXPECT_LT(with.phase_angle_degrees, 180);
}

}  // namespace

}  // namespace quillmap
