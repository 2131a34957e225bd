#include "orbit/elements_state.h"

#include <cmath>
#include <numbers>

#include "base/failure_and_stop.h"
#include "orbit/conic_motion.h"
#include "orbit/solar_system_constants.h"

namespace quillmap {

namespace {

constexpr double kRadiansPerDegree = std::numbers::pi / 180;

void check_elements(const OrbitalElements& e) {
  const double values[] = {e.epoch_jd_tdb,
                           e.perihelion_distance_au,
                           e.eccentricity,
                           e.perihelion_time_jd_tdb,
                           e.inclination_deg,
                           e.ascending_node_deg,
                           e.argument_of_perihelion_deg};
  for (double value : values) {
    if (!std::isfinite(value)) throw Failure("an orbital element is not a finite number");
  }
  if (!(e.perihelion_distance_au > 0)) throw Failure("the perihelion distance is not above 0");
  if (e.perihelion_distance_au < kSunRadiusAu) throw Failure("the perihelion is inside the Sun");
  if (e.perihelion_distance_au > kMaxPerihelionAu) {
    throw Failure("the perihelion distance is above 100000 au: no orbit about the Sun");
  }
  if (e.eccentricity < 0) throw Failure("the eccentricity is below 0");
  if (e.eccentricity > kMaxEccentricity) throw Failure("the eccentricity is above 100");
  if (e.inclination_deg < 0 || e.inclination_deg > 180) {
    throw Failure("the inclination is outside 0-180 degrees");
  }
}

}  // namespace

Vector3 equatorial_from_ecliptic(const Vector3& v) {
  const double c = std::cos(kObliquityJ2000), s = std::sin(kObliquityJ2000);
  return {v[0], c * v[1] - s * v[2], s * v[1] + c * v[2]};
}

StateVector heliocentric_state_at_epoch(const OrbitalElements& elements) {
  check_elements(elements);
  const double q = elements.perihelion_distance_au;
  const double speed = std::sqrt(kSunGm * (1 + elements.eccentricity) / q);

  // The unit vectors towards perihelion (P) and 90 degrees on along the motion (Q), in
  // the ecliptic: Rz(node) Rx(i) Rz(peri) applied to x and y.
  const double w = elements.argument_of_perihelion_deg * kRadiansPerDegree;
  const double node = elements.ascending_node_deg * kRadiansPerDegree;
  const double i = elements.inclination_deg * kRadiansPerDegree;
  const double cw = std::cos(w), sw = std::sin(w), cn = std::cos(node), sn = std::sin(node);
  const double ci = std::cos(i), si = std::sin(i);
  const Vector3 p =
      equatorial_from_ecliptic({cn * cw - sn * sw * ci, sn * cw + cn * sw * ci, sw * si});
  const Vector3 qv =
      equatorial_from_ecliptic({-cn * sw - sn * cw * ci, -sn * sw + cn * cw * ci, cw * si});

  const StateVector at_perihelion = {q * p[0],      q * p[1],      q * p[2],
                                     speed * qv[0], speed * qv[1], speed * qv[2]};
  return propagate_conic(at_perihelion, elements.epoch_jd_tdb - elements.perihelion_time_jd_tdb,
                         kSunGm);
}

}  // namespace quillmap
