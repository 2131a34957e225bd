#ifndef QUILLMAP_TESTING_ELEMENTS_OF_STATE_H_
#define QUILLMAP_TESTING_ELEMENTS_OF_STATE_H_

#include <algorithm>
#include <cmath>
#include <numbers>

#include "orbit/orbital_elements.h"
#include "orbit/solar_system_constants.h"
#include "orbit/state_vector.h"

namespace quillmap {

// The osculating elements (ecliptic of J2000) of an elliptic heliocentric state (J2000
// equator) at `epoch_jd`: the inverse of heliocentric_state_at_epoch, for placing a body
// where a test needs it.
inline OrbitalElements elements_of_state(const StateVector& equatorial, double epoch_jd) {
  const double c = std::cos(kObliquityJ2000), s = std::sin(kObliquityJ2000);
  const auto ecliptic = [&](double x, double y, double z) {
    return Vector3{x, c * y + s * z, -s * y + c * z};
  };
  const Vector3 r = ecliptic(equatorial[0], equatorial[1], equatorial[2]);
  const Vector3 v = ecliptic(equatorial[3], equatorial[4], equatorial[5]);
  const Vector3 h = {r[1] * v[2] - r[2] * v[1], r[2] * v[0] - r[0] * v[2],
                     r[0] * v[1] - r[1] * v[0]};
  const double rn = norm(r), hn = norm(h), rv = dot(r, v);
  const Vector3 vh = {v[1] * h[2] - v[2] * h[1], v[2] * h[0] - v[0] * h[2],
                      v[0] * h[1] - v[1] * h[0]};
  const Vector3 ev = {vh[0] / kSunGm - r[0] / rn, vh[1] / kSunGm - r[1] / rn,
                      vh[2] / kSunGm - r[2] / rn};
  const double e = norm(ev);
  const double a = 1 / (2 / rn - dot(v, v) / kSunGm);
  OrbitalElements elements;
  elements.designation = "test body";
  elements.epoch_jd_tdb = epoch_jd;
  elements.eccentricity = e;
  elements.perihelion_distance_au = a * (1 - e);
  elements.inclination_deg = std::acos(h[2] / hn) * 180 / std::numbers::pi;
  const double node = std::atan2(h[0], -h[1]);
  elements.ascending_node_deg = node * 180 / std::numbers::pi;
  const Vector3 n = {std::cos(node), std::sin(node), 0};
  double w = std::acos(std::clamp(dot(n, ev) / e, -1.0, 1.0));
  if (ev[2] < 0) w = 2 * std::numbers::pi - w;
  elements.argument_of_perihelion_deg = w * 180 / std::numbers::pi;
  double big_e = std::acos(std::clamp((1 - rn / a) / e, -1.0, 1.0));
  if (rv < 0) big_e = -big_e;
  const double mean_anomaly = big_e - e * std::sin(big_e);
  elements.perihelion_time_jd_tdb = epoch_jd - mean_anomaly / std::sqrt(kSunGm / (a * a * a));
  return elements;
}

}  // namespace quillmap

#endif  // QUILLMAP_TESTING_ELEMENTS_OF_STATE_H_
