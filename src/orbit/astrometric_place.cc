#include "orbit/astrometric_place.h"

#include <erfa.h>
#include <erfam.h>

#include <cmath>

#include "orbit/conic_motion.h"
#include "orbit/magnitude_law.h"
#include "orbit/solar_system_constants.h"

namespace quillmap {

namespace {

// The body's position tau days before the state x, on its conic about the Sun: by the
// Taylor series to the third derivative where tau is a thousandth or less of the times
// the body takes to move its distance from the Sun and to turn a radian about it (the
// next term is then about 1e-12 of that distance), else by the conic.
Vector3 position_back(const StateVector& x, double tau) {
  const Vector3 r = position_of(x), v = velocity_of(x);
  const double r2 = dot(r, r), speed2 = dot(v, v);
  const double mu_r3 = kSunGm / (r2 * std::sqrt(r2));
  if (tau * tau * (speed2 / r2 + mu_r3) > 1e-6) {
    return position_of(propagate_conic(x, -tau, kSunGm));
  }
  const double radial = 3 * dot(r, v) / r2;
  Vector3 out{};
  for (int k = 0; k < 3; ++k) {
    const double a = -mu_r3 * r[k];
    const double jerk = -mu_r3 * (v[k] - radial * r[k]);
    out[k] = r[k] - tau * v[k] + tau * tau / 2 * a - tau * tau * tau / 6 * jerk;
  }
  return out;
}

}  // namespace

ObservedPlace astrometric_place(const StateVector& body_at_t, double t, PlanetPositions& bodies,
                                const OrbitalElements& elements, const Vector3& site,
                                double distance_au) {
  Vector3 observer = bodies.earth_at(t, distance_au);
  for (int k = 0; k < 3; ++k) observer[k] += site[k];
  const Vector3 sun = bodies.sun_barycentric_at(t);
  double tau = 0;
  Vector3 body = position_of(body_at_t);
  Vector3 rho{};
  for (int iteration = 0; iteration < 10; ++iteration) {
    const Vector3 sun_then = tau == 0 ? sun : bodies.sun_barycentric_at(t - tau);
    for (int k = 0; k < 3; ++k) rho[k] = body[k] + sun_then[k] - sun[k] - observer[k];
    const double next = norm(rho) / kLightAuPerDay;
    const bool done = std::abs(next - tau) < 1e-12;
    tau = next;
    if (done) break;
    body = position_back(body_at_t, tau);
  }

  double rho_array[3] = {rho[0], rho[1], rho[2]};
  double ra = 0, dec = 0;
  eraC2s(rho_array, &ra, &dec);
  ObservedPlace place;
  place.ra_hours = eraAnp(ra) * 12 / ERFA_DPI;
  if (place.ra_hours >= 24) place.ra_hours -= 24;
  place.dec_degrees = dec * ERFA_DR2D;
  double sun_from_observer[3] = {-observer[0], -observer[1], -observer[2]};
  place.elongation_degrees = eraSepp(sun_from_observer, rho_array) * ERFA_DR2D;
  place.earth_distance_au = norm(rho);
  place.sun_distance_au = norm(body);
  double body_array[3] = {body[0], body[1], body[2]};
  const double phase = eraSepp(body_array, rho_array);
  place.phase_angle_degrees = phase * ERFA_DR2D;
  place.magnitude =
      magnitude_by_law(elements, place.sun_distance_au, place.earth_distance_au, phase);
  return place;
}

}  // namespace quillmap
