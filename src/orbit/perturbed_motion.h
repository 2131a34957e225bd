#ifndef QUILLMAP_ORBIT_PERTURBED_MOTION_H_
#define QUILLMAP_ORBIT_PERTURBED_MOTION_H_

#include "orbit/extra_forces.h"
#include "orbit/planet_positions.h"
#include "orbit/state_vector.h"

namespace quillmap {

// The equations of motion of a massless body about the Sun under the pull of the eight
// planets, heliocentric: r'' = -GM r / |r|^3 + sum_p GM_p [(r_p - r) / |r_p - r|^3 -
// r_p / |r_p|^3], the second term of the sum (the indirect one) being the planet's pull
// on the Sun, which the heliocentric axes do not follow. GM = k^2 (au^3/d^2), GM_p from
// the Sun-to-planet mass ratios; t in days of TDB since J2000.0; then the `ExtraForces`
// (the Sun's relativistic term, the orbit's non-gravitational ones). In odeint's form:
// `motion(x, dxdt, t)`.
class PerturbedMotion {
 public:
  // `forces` outlives the motion.
  explicit PerturbedMotion(PlanetPositions& planets,
                           const ExtraForces& forces = ExtraForces::none())
      : planets_(&planets), forces_(&forces) {}

  void operator()(const StateVector& x, StateVector& dxdt, double t) const;

 private:
  PlanetPositions* planets_;
  const ExtraForces* forces_;
};

}  // namespace quillmap

#endif  // QUILLMAP_ORBIT_PERTURBED_MOTION_H_
