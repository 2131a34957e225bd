#include "orbit/perturbed_motion.h"

#include <algorithm>
#include <cmath>

#include "orbit/solar_system_constants.h"

namespace quillmap {

namespace {

double inverse_cube(double x, double y, double z) {
  const double r2 = x * x + y * y + z * z;
  return 1 / (r2 * std::sqrt(r2));
}

// 1/max(r, radius)^3 for the pull of a body of that radius at a distance r: within it, a
// uniform sphere's, -GM r / R^3, which is finite at its centre. An integrator's trial
// state may fall inside the Sun or the Earth; the accepted path, if it goes there, is
// refused as an impact (`ExtraForces::check_impact`).
double inverse_cube_outside(double x, double y, double z, double radius) {
  const double r2 = std::max(x * x + y * y + z * z, radius * radius);
  return 1 / (r2 * std::sqrt(r2));
}

// Adds the pull of a point mass gm at rp (heliocentric) on the body at x, direct and
// indirect; the direct pull that of a uniform sphere within `radius` of rp.
void add_pull(double gm, const Vector3& rp, const StateVector& x, double& ax, double& ay,
              double& az, double radius = 0) {
  const double dx = rp[0] - x[0], dy = rp[1] - x[1], dz = rp[2] - x[2];
  const double direct =
      radius > 0 ? inverse_cube_outside(dx, dy, dz, radius) : inverse_cube(dx, dy, dz);
  const double indirect = inverse_cube(rp[0], rp[1], rp[2]);
  ax += gm * (dx * direct - rp[0] * indirect);
  ay += gm * (dy * direct - rp[1] * indirect);
  az += gm * (dz * direct - rp[2] * indirect);
}

// The share of the far tracks' pull at a distance r from the Sun: 0 within kNearAu, 1
// beyond kFarAu, smoothly between (a cubic with level ends), so the force has no step.
constexpr double kNearAu = 8, kFarAu = 12;
double far_share(double r) {
  if (r <= kNearAu) return 0;
  if (r >= kFarAu) return 1;
  const double s = (r - kNearAu) / (kFarAu - kNearAu);
  return s * s * (3 - 2 * s);
}

}  // namespace

void PerturbedMotion::near_pull(const StateVector& x, double t, double share, double& ax,
                                double& ay, double& az) const {
  for (int p = 0; p < PlanetPositions::kPointMasses; ++p) {
    if (left_out_ & (1u << p)) continue;
    add_pull(share * kPointMassGm[static_cast<std::size_t>(p)],
             planets_->at(static_cast<PlanetPositions::Track>(p), t), x, ax, ay, az);
  }
  const Vector3 barycentre = planets_->at(PlanetPositions::kEarthMoonBarycentre, t);
  const double bx = barycentre[0] - x[0], by = barycentre[1] - x[1], bz = barycentre[2] - x[2];
  if (bx * bx + by * by + bz * bz > kEarthMoonApart * kEarthMoonApart) {
    add_pull(share * kEarthMoonGm, barycentre, x, ax, ay, az);
  } else {
    const Vector3 moon = planets_->at(PlanetPositions::kMoonFromEarth, t);
    constexpr double f = 1 / (1 + kEarthToMoonMassRatio);
    const Vector3 earth = {barycentre[0] - f * moon[0], barycentre[1] - f * moon[1],
                           barycentre[2] - f * moon[2]};
    add_pull(share * kEarthGm, earth, x, ax, ay, az, kEarthRadiusAu);
    add_pull(share * kMoonGm, {earth[0] + moon[0], earth[1] + moon[1], earth[2] + moon[2]}, x, ax,
             ay, az);
  }
}

void PerturbedMotion::far_pull(const StateVector& x, double t, double share, double& ax, double& ay,
                               double& az) const {
  std::array<Vector3, PlanetPositions::kFarTracks> far{};
  planets_->far_at(t, far);
  // Mercury pulls as if it were at the Sun, and the Sun's wobble under it (10 km) is
  // left out: far away, a coarse grid's Mercury would be the worse.
  const double r2 = x[0] * x[0] + x[1] * x[1] + x[2] * x[2];
  const double mercury = share * kPointMassGm[PlanetPositions::kMercury] / (r2 * std::sqrt(r2));
  ax -= mercury * x[0], ay -= mercury * x[1], az -= mercury * x[2];
  for (int p = PlanetPositions::kVenus; p < PlanetPositions::kPointMasses; ++p) {
    if (left_out_ & (1u << p)) continue;
    add_pull(share * kPointMassGm[static_cast<std::size_t>(p)], far[static_cast<std::size_t>(p)], x,
             ax, ay, az);
  }
  add_pull(share * kEarthMoonGm, far[PlanetPositions::kEarthMoonBarycentre], x, ax, ay, az);
}

void PerturbedMotion::operator()(const StateVector& x, StateVector& dxdt, double t) const {
  const double r2 = x[0] * x[0] + x[1] * x[1] + x[2] * x[2];
  const double sun = kSunGm * inverse_cube_outside(x[0], x[1], x[2], kSunRadiusAu);
  double ax = -sun * x[0], ay = -sun * x[1], az = -sun * x[2];
  const double share = far_share(std::sqrt(r2));
  if (share < 1) near_pull(x, t, 1 - share, ax, ay, az);
  if (share > 0) far_pull(x, t, share, ax, ay, az);
  // The gravitational sum is complete: forces other than the point masses' pull on
  // (r, v) heliocentric (au, au/d) at t are added to (ax, ay, az) here.
  dxdt = {x[3], x[4], x[5], ax, ay, az};
  forces_->add_to(x, t, dxdt);
}

unsigned point_masses_at(const Vector3& x, double t) {
  constexpr EphemerisBody kBodies[] = {EphemerisBody::kPluto, EphemerisBody::kCeres,
                                       EphemerisBody::kPallas, EphemerisBody::kJuno,
                                       EphemerisBody::kVesta};
  unsigned found = 0;
  for (int p = PlanetPositions::kPluto; p <= PlanetPositions::kVesta; ++p) {
    const Vector3 rp = ephemeris_position(kBodies[p - PlanetPositions::kPluto], t);
    const Vector3 d = {rp[0] - x[0], rp[1] - x[1], rp[2] - x[2]};
    if (dot(d, d) < 1e-6) found |= 1u << p;
  }
  return found;
}

}  // namespace quillmap
