#include "orbit/extra_forces.h"

#include <cmath>
#include <cstddef>
#include <utility>

#include "orbit/conic_motion.h"
#include "orbit/solar_system_constants.h"

namespace quillmap {

namespace {

constexpr double kLight2 = kLightAuPerDay * kLightAuPerDay;

// The Earth: GM from DE430's Sun-to-Earth mass ratio 332946.0487, J2 and the equatorial
// radius of its gravity field (Folkner et al., IPN Progress Report 42-196, 2014).
constexpr double kEarthGm = kSunGm / 332946.0487;
constexpr double kEarthJ2 = 1.0826253e-3;
constexpr double kEarthRadiusAu = 6378.1363 / 149597870.700;

}  // namespace

Vector3 solar_relativistic_acceleration(const Vector3& r, const Vector3& v) {
  const double r2 = dot(r, r);
  const double distance = std::sqrt(r2);
  const double scale = kSunGm / (kLight2 * r2 * distance);
  const double radial = 4 * kSunGm / distance - dot(v, v);
  const double along = 4 * dot(r, v);
  return {scale * (radial * r[0] + along * v[0]), scale * (radial * r[1] + along * v[1]),
          scale * (radial * r[2] + along * v[2])};
}

double nongravitational_g(const NongravitationalParameters& p, double r_au) {
  const double x = r_au / p.r0_au;
  return p.alpha * std::pow(x, -p.m) * std::pow(1 + std::pow(x, p.n), -p.k);
}

Vector3 nongravitational_acceleration(const NongravitationalParameters& p,
                                      const StateVector& state) {
  const Vector3 r = position_of(state);
  const Vector3 h = cross(r, velocity_of(state));
  const double distance = norm(r);
  const double h_norm = norm(h);
  double lagged = distance;
  if (p.dt_days != 0) lagged = norm(position_of(propagate_conic(state, -p.dt_days, kSunGm)));
  const double g = nongravitational_g(p, lagged);
  Vector3 radial{}, normal{};
  for (std::size_t i = 0; i < 3; ++i) {
    radial[i] = r[i] / distance;
    normal[i] = h[i] / h_norm;
  }
  const Vector3 transverse = cross(normal, radial);
  Vector3 a{};
  for (std::size_t i = 0; i < 3; ++i) {
    a[i] = g * (p.a1 * radial[i] + p.a2 * transverse[i] + p.a3 * normal[i]);
  }
  return a;
}

Vector3 earth_oblateness_acceleration(const Vector3& g) {
  const double r2 = dot(g, g);
  const double r = std::sqrt(r2);
  const double z2 = g[2] * g[2] / r2;
  const double scale = -1.5 * kEarthJ2 * kEarthGm * kEarthRadiusAu * kEarthRadiusAu / (r2 * r2 * r);
  return {scale * g[0] * (1 - 5 * z2), scale * g[1] * (1 - 5 * z2), scale * g[2] * (3 - 5 * z2)};
}

ExtraForces::ExtraForces(const OrbitalElements& elements, EarthPosition earth_for_j2)
    : earth_(std::move(earth_for_j2)) {
  if (elements.nongravitational && elements.nongravitational->any()) {
    nongravitational_ = elements.nongravitational;
  }
}

const ExtraForces& ExtraForces::none() {
  static const ExtraForces kNone = [] {
    ExtraForces forces;
    forces.relativity_ = false;
    return forces;
  }();
  return kNone;
}

void ExtraForces::add_to(const StateVector& x, double t, StateVector& dxdt) const {
  Vector3 a{};
  if (relativity_) a = solar_relativistic_acceleration(position_of(x), velocity_of(x));
  if (nongravitational_) {
    const Vector3 ng = nongravitational_acceleration(*nongravitational_, x);
    for (std::size_t i = 0; i < 3; ++i) a[i] += ng[i];
  }
  if (earth_) {
    const Vector3 earth = earth_(t);
    const Vector3 j2 =
        earth_oblateness_acceleration({x[0] - earth[0], x[1] - earth[1], x[2] - earth[2]});
    for (std::size_t i = 0; i < 3; ++i) a[i] += j2[i];
  }
  for (std::size_t i = 0; i < 3; ++i) dxdt[3 + i] += a[i];
}

}  // namespace quillmap
