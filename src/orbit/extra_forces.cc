#include "orbit/extra_forces.h"

#include <erfa.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <string>
#include <utility>

#include "base/failure_and_stop.h"
#include "orbit/conic_motion.h"
#include "orbit/impact_search.h"
#include "orbit/solar_system_constants.h"

namespace quillmap {

namespace {

constexpr double kLight2 = kLightAuPerDay * kLightAuPerDay;

// The Earth: GM from DE430's Sun-to-Earth mass ratio 332946.0487, J2 and the equatorial
// radius of its gravity field (Folkner et al., IPN Progress Report 42-196, 2014).
constexpr double kEarthGm = kSunGm / 332946.0487;
constexpr double kEarthJ2 = 1.08262545e-3;

// The shell about the Sun where the Earth's impact and J2 are looked for.
constexpr double kEarthShellInnerAu = 0.95;
constexpr double kEarthShellOuterAu = 1.05;
// Within it, the distance from the rough place where the geocentre is asked for.
constexpr double kNearEarthAu = 0.01;

// "2029-04-13 21:46 TDB" for t, days of TDB since J2000.0.
std::string tdb_date(double t) {
  int year = 0, month = 0, day = 0;
  double fraction = 0;
  if (eraJd2cal(kJ2000, t, &year, &month, &day, &fraction) != 0) return "an instant out of range";
  const long minutes = std::lround(fraction * 1440);
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02ld:%02ld TDB", year, month, day,
                std::min(minutes, 1439L) / 60, std::min(minutes, 1439L) % 60);
  return text;
}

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
  // The inverse-square law (m 2, k 0) without a call of pow: it is evaluated at every
  // step of an asteroid's orbit.
  const double falloff = p.m == 2 ? 1 / (x * x) : std::pow(x, -p.m);
  return p.k == 0 ? p.alpha * falloff : p.alpha * falloff * std::pow(1 + std::pow(x, p.n), -p.k);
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

ExtraForces::ExtraForces(const OrbitalElements& elements, EarthPosition earth, bool earth_j2,
                         EarthPosition earth_roughly)
    : earth_(std::move(earth)),
      earth_j2_(earth_j2 && earth_),
      earth_roughly_(std::move(earth_roughly)) {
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

bool ExtraForces::near_earth(const StateVector& x, double t) const {
  if (!earth_roughly_) return true;
  const Vector3 e = earth_roughly_(t);
  const Vector3 d = {x[0] - e[0], x[1] - e[1], x[2] - e[2]};
  return dot(d, d) < kNearEarthAu * kNearEarthAu;
}

void ExtraForces::add_to(const StateVector& x, double t, StateVector& dxdt) const {
  if (!relativity_) return;
  const Vector3 r = position_of(x);
  const double r2 = dot(r, r);
  // A trial state inside the Sun: the impact, if the path itself goes there, is found on
  // it; here nothing may be singular.
  if (r2 < kSunRadiusAu * kSunRadiusAu) return;
  Vector3 a = solar_relativistic_acceleration(r, velocity_of(x));
  if (nongravitational_) {
    const Vector3 ng = nongravitational_acceleration(*nongravitational_, x);
    for (std::size_t i = 0; i < 3; ++i) a[i] += ng[i];
  }
  // The Earth keeps within 0.983-1.017 au of the Sun: a body outside the shell below is
  // more than 0.03 au from it, where J2 is 2e-9 of the Earth's pull, and its position
  // (interpolated, but not free) is not asked for.
  if (earth_j2_ && r2 > kEarthShellInnerAu * kEarthShellInnerAu &&
      r2 < kEarthShellOuterAu * kEarthShellOuterAu && near_earth(x, t)) {
    const Vector3 earth = earth_(t);
    const Vector3 geocentric = {x[0] - earth[0], x[1] - earth[1], x[2] - earth[2]};
    if (dot(geocentric, geocentric) >= kEarthRadiusAu * kEarthRadiusAu) {
      const Vector3 j2 = earth_oblateness_acceleration(geocentric);
      for (std::size_t i = 0; i < 3; ++i) a[i] += j2[i];
    }
  }
  for (std::size_t i = 0; i < 3; ++i) dxdt[3 + i] += a[i];
}

void ExtraForces::check_impact(const Path& path, double from, double to) const {
  if (const std::optional<Impact> impact = impact_along(path, from, to)) {
    throw Failure(impact->reason);
  }
}

std::optional<ExtraForces::Impact> ExtraForces::impact_along(const Path& path, double from,
                                                             double to) const {
  if (!relativity_ || from == to) return std::nullopt;
  const StateVector start = path(from), end = path(to);
  const Vector3 r = position_of(start);
  const Vector3 v = velocity_of(start);
  // The Sun: the osculating conic's perihelion distance is the least the body can come to
  // within one step, give or take the planets' pull over it.
  const Vector3 h = cross(r, v);
  const double distance = norm(r);
  const double speed2 = dot(v, v);
  const double rv = dot(r, v);
  Vector3 e{};
  for (std::size_t i = 0; i < 3; ++i) {
    e[i] = ((speed2 - kSunGm / distance) * r[i] - rv * v[i]) / kSunGm;
  }
  const double perihelion = dot(h, h) / kSunGm / (1 + norm(e));
  if (!(perihelion > 2 * kSunRadiusAu)) {  // or no number, at the Sun's centre
    const auto entry =
        first_entry([&](double t) { return position_of(path(t)); }, from, to, kSunRadiusAu);
    if (entry) return Impact{*entry, "the orbit strikes the Sun at " + tdb_date(*entry)};
  }
  if (!earth_) return std::nullopt;
  // The Earth: its distance from the Sun is 1 au within 0.017; the body's changes over the
  // step by no more than the path's length, which its speed at the ends bounds (with room
  // for the change of speed within a step).
  const double reach = 1.5 * std::sqrt(std::max(speed2, dot(velocity_of(end), velocity_of(end)))) *
                       std::fabs(to - from);
  const double off_shell = std::min(std::fabs(distance - 1), std::fabs(norm(position_of(end)) - 1));
  if (off_shell - 0.017 - reach > kNearEarthAu) return std::nullopt;
  const auto relative_to = [&path](const EarthPosition& centre) {
    return [&path, centre = &centre](double t) {
      const StateVector x = path(t);
      const Vector3 c = (*centre)(t);
      return Vector3{x[0] - c[0], x[1] - c[1], x[2] - c[2]};
    };
  };
  if (earth_roughly_ && !first_entry(relative_to(earth_roughly_), from, to, kNearEarthAu)) {
    return std::nullopt;
  }
  const auto entry = first_entry(relative_to(earth_), from, to, kEarthRadiusAu);
  if (!entry) return std::nullopt;
  return Impact{*entry, "the orbit strikes the Earth at " + tdb_date(*entry)};
}

}  // namespace quillmap
