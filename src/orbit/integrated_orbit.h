#ifndef QUILLMAP_ORBIT_INTEGRATED_ORBIT_H_
#define QUILLMAP_ORBIT_INTEGRATED_ORBIT_H_

#include <memory>

#include "orbit/extra_forces.h"
#include "orbit/planet_positions.h"
#include "orbit/state_vector.h"

namespace quillmap {

// The heliocentric orbit (ICRF axes, au and au/d) of a massless body under the Sun, the
// planets, the Moon, Pluto and the big asteroids (`PerturbedMotion`; Pluto or an
// asteroid at the epoch state's place is the body itself and pulls not), integrated from a state at
// its epoch with Boost.Numeric.Odeint's Bulirsch-Stoer stepper with dense output (tolerance 1e-12
// absolute and relative; 1e-11 or 1e-13 move no row by a hundredth of an arcsecond, measured over
// 20 years of Ceres), so the state at any time within a step comes from the stepper's own
// interpolation. Asked for times in increasing order it carries the integration on; the first time,
// if before the epoch, is reached by integrating backwards from the epoch, and the run goes
// forwards from there. A time before the last step starts again from the epoch, so any order is
// right, increasing is cheap. The work is bounded: past `evaluation_limit` force evaluations in all
// (a period of days, an epoch centuries from the times asked) it throws `Failure`, as it does for a
// body whose path (the accepted steps', not the stepper's trial states) enters the Sun or,
// when `forces` know its place, the Earth, naming the instant of the impact.
class IntegratedOrbit {
 public:
  // Enough for any known minor planet or comet carried from an epoch in the years
  // 1000-3000 to the catalog's years: the fastest, 2021 PH27 (a period of 114 days), takes
  // about 3,600 evaluations a year, a body of Ceres's orbit 440 (measured).
  static constexpr long kEvaluationLimit = 5'000'000;

  // Under the Sun's relativistic term besides (`ExtraForces()`), or under `forces`.
  IntegratedOrbit(const StateVector& epoch_state, double epoch_tdb, PlanetPositions& planets,
                  long evaluation_limit = kEvaluationLimit);
  IntegratedOrbit(const StateVector& epoch_state, double epoch_tdb, PlanetPositions& planets,
                  ExtraForces forces, long evaluation_limit = kEvaluationLimit);
  ~IntegratedOrbit();
  IntegratedOrbit(const IntegratedOrbit&) = delete;
  IntegratedOrbit& operator=(const IntegratedOrbit&) = delete;

  // The state at t, days of TDB since J2000.0.
  StateVector state_at(double t);

  // The force evaluations so far (each one the pull of the eight planets).
  long evaluations() const;

 private:
  struct Run;
  void start_at(double t);
  void check_step();

  StateVector epoch_state_;
  double epoch_;
  PlanetPositions* planets_;
  ExtraForces forces_;
  long evaluation_limit_;
  unsigned left_out_;  // the perturbers that are the body itself
  std::unique_ptr<Run> run_;
};

}  // namespace quillmap

#endif  // QUILLMAP_ORBIT_INTEGRATED_ORBIT_H_
