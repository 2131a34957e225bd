#ifndef QUILLMAP_ORBIT_PERTURBED_MOTION_H_
#define QUILLMAP_ORBIT_PERTURBED_MOTION_H_

#include "orbit/extra_forces.h"
#include "orbit/planet_positions.h"
#include "orbit/state_vector.h"

namespace quillmap {

// The equations of motion of a massless body about the Sun under the pull of the eight
// planets, the Moon, Pluto and the four big asteroids (`PlanetPositions`), heliocentric:
// r'' = -GM r / |r|^3 + sum_p GM_p [(r_p - r) / |r_p - r|^3 - r_p / |r_p|^3], the second
// term of the sum (the indirect one) being the body p's pull on the Sun, which the
// heliocentric axes do not follow. Heliocentric rather than barycentric: the ephemeris
// files' small steps in the Sun's and the Earth's barycentric places (about a kilometre
// once a year) cancel in the differences. The Earth and the Moon pull as one mass at their
// barycentre when the body is farther than kEarthMoonApart from it (the error, of the
// order of the Moon's orbit squared over the distance's, is below 1e-15 au/d^2 there),
// as two within it. A body farther than 12 au from the Sun feels them all from one
// coarse grid (`PlanetPositions::far_at`), between 8 and 12 au a blend of the two that
// keeps the force smooth; then the `ExtraForces` (the Sun's relativistic term, the orbit's
// non-gravitational ones). GM = k^2 (au^3/d^2); t in days of TDB since J2000.0. In
// odeint's form: `motion(x, dxdt, t)`.
class PerturbedMotion {
 public:
  static constexpr double kEarthMoonApart = 0.5;  // au

  // `forces` outlives the motion. `left_out`: the point masses (bit p for
  // PlanetPositions::Track p) that pull not, the body being one of them (`point_masses_at`).
  explicit PerturbedMotion(PlanetPositions& planets,
                           const ExtraForces& forces = ExtraForces::none(), unsigned left_out = 0)
      : planets_(&planets), forces_(&forces), left_out_(left_out) {}

  void operator()(const StateVector& x, StateVector& dxdt, double t) const;

 private:
  // The pull of the bodies on their own grids, and on the far grids, times `share`.
  void near_pull(const StateVector& x, double t, double share, double& ax, double& ay,
                 double& az) const;
  void far_pull(const StateVector& x, double t, double share, double& ax, double& ay,
                double& az) const;

  PlanetPositions* planets_;
  const ExtraForces* forces_;
  unsigned left_out_;
};

// The point masses among Pluto and the four asteroids within 0.001 au of the position x
// at t, straight from the ephemeris (as bits, as PerturbedMotion takes them): the elements are
// those of that body itself, whose own pull it does not feel.
unsigned point_masses_at(const Vector3& x, double t);

}  // namespace quillmap

#endif  // QUILLMAP_ORBIT_PERTURBED_MOTION_H_
