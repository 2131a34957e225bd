#ifndef QUILLMAP_ORBIT_EXTRA_FORCES_H_
#define QUILLMAP_ORBIT_EXTRA_FORCES_H_

#include <functional>
#include <optional>
#include <string>

#include "orbit/orbital_elements.h"
#include "orbit/state_vector.h"

namespace quillmap {

// The accelerations JPL's small-body integrator adds to the Newtonian pull of the Sun
// and the bodies, one routine each. Units: au, days of TDB, au/d^2; positions and
// velocities heliocentric, in any one inertial frame (the orbit's J2000 mean equator).

// The Sun's first post-Newtonian (Schwarzschild) term in the harmonic gauge, for a body
// at `r` with velocity `v`: the Sun's part of the Einstein-Infeld-Hoffmann equations
// with beta = gamma = 1 (Moyer, JPL DESCANSO monograph 2, 2003, section 4),
// GM/(c^2 r^3) [(4 GM/r - v^2) r + 4 (r.v) v]. It turns Mercury's perihelion 43" a
// century forwards.
Vector3 solar_relativistic_acceleration(const Vector3& r, const Vector3& v);

// The dimensionless law g(r) of `p` at `r_au` (1 at 1 au for the standard law).
double nongravitational_g(const NongravitationalParameters& p, double r_au);

// Marsden's acceleration of `p` for a body in the heliocentric `state`: g(r') (A1 R +
// A2 T + A3 N), R along r, N along r x v, T = N x R, r' the distance DT days before,
// taken on the conic through `state` (Yeomans and Chodas, AJ 98, 1083, 1989).
Vector3 nongravitational_acceleration(const NongravitationalParameters& p,
                                      const StateVector& state);

// The pull of the Earth's oblateness (J2, DE430's 1.08262545e-3 on an equatorial radius
// of 6378.1363 km) on a body at `geocentric` (au, J2000 mean equator): the pole taken as
// the J2000 one, which precession moves 0.36 degrees by 2029 (0.6% of the term, about
// 0.01" at the Apophis flyby). The Earth's pull on the Sun's centre that this term adds
// is 1e-10 of it and left out.
Vector3 earth_oblateness_acceleration(const Vector3& geocentric);

// The forces above for one orbit, added to the Newtonian acceleration of `PerturbedMotion`:
// the Sun's relativistic term always (JPL's orbits are fitted with it), the orbit's
// non-gravitational terms where its elements give them, the Earth's J2 only when asked
// (off by default: it moves the Apophis flyby by 1.6", less than the Earth-Moon tables'
// own error). None of them is added to a state inside the Sun, nor J2 inside the Earth: an
// integrator's trial states may fall there, and the force must stay finite. A body that
// strikes the Sun (696,000 km) or, when the Earth's position is given, the Earth (6378 km)
// is found on the accepted path (`check_impact`): a point-mass integration would carry it
// on through, and give rows after the impact.
class ExtraForces {
 public:
  // The Earth's heliocentric position (au) at t (days of TDB since J2000.0).
  using EarthPosition = std::function<Vector3(double t)>;

  // The Sun's relativistic term alone.
  ExtraForces() = default;
  // With the terms `elements` carry; with `earth` (the geocentre), the Earth's impact
  // refused and, when `earth_j2`, its J2. With `earth_roughly` besides, a cheaper place
  // within 5000 km of the geocentre (the Earth-Moon barycentre), `earth` is asked for
  // only within 0.01 au of it (beyond, J2 is under 2e-8 of the Earth's pull).
  explicit ExtraForces(const OrbitalElements& elements, EarthPosition earth = {},
                       bool earth_j2 = false, EarthPosition earth_roughly = {});

  // No extra force and no check at all: the Newtonian motion alone (to measure the
  // terms).
  static const ExtraForces& none();

  // Whether the body at `x` may be near the Earth at t (see earth_roughly).
  bool near_earth(const StateVector& x, double t) const;

  // Adds the accelerations at the heliocentric state `x` and time `t` to dxdt[3..5].
  void add_to(const StateVector& x, double t, StateVector& dxdt) const;

  // The heliocentric state (au, au/d) of an accepted stretch of the orbit at t.
  using Path = std::function<StateVector(double t)>;
  // Where `path` enters the Sun or (its position given) the Earth going from `from` to
  // `to` (either way round): the instant, and the reason naming it (TDB, to the minute);
  // nothing if it does not. `none()` finds nothing.
  struct Impact {
    double t;
    std::string reason;
  };
  std::optional<Impact> impact_along(const Path& path, double from, double to) const;
  // The same, thrown as a Failure.
  void check_impact(const Path& path, double from, double to) const;

 private:
  bool relativity_ = true;
  std::optional<NongravitationalParameters> nongravitational_;
  EarthPosition earth_;
  bool earth_j2_ = false;
  EarthPosition earth_roughly_;
};

}  // namespace quillmap

#endif  // QUILLMAP_ORBIT_EXTRA_FORCES_H_
