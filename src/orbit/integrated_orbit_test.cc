#include "orbit/integrated_orbit.h"

#include <gtest/gtest.h>

#include <string>

#include "base/failure_and_stop.h"
#include "orbit/conic_motion.h"
#include "orbit/solar_system_constants.h"

namespace quillmap {

namespace {

// A Ceres-like state in the J2000 equator, at 2020-01-01 (7304.5 days after J2000.0).
const StateVector kCeres = {1.007608869613381,     -2.390064275223502,    -1.332124522752402,
                            9.201724467227128E-03, 3.370381135398406E-03, -2.850337057661093E-04};
constexpr double kEpoch = 7304.5;

double distance(const StateVector& a, const StateVector& b) {
  return norm({a[0] - b[0], a[1] - b[1], a[2] - b[2]});
}

TEST(IntegratedOrbit, StartsFromItsEpochState) {
  PlanetPositions planets;
  IntegratedOrbit orbit(kCeres, kEpoch, planets);
  EXPECT_EQ(orbit.state_at(kEpoch), kCeres);
}

TEST(IntegratedOrbit, TheSameStateWhicheverWayItIsReached) {
  PlanetPositions planets;
  IntegratedOrbit fresh(kCeres, kEpoch, planets);
  const StateVector later = fresh.state_at(kEpoch + 3000);
  // Backwards to the first time, then forwards across the epoch: 9000 days of
  // integration against 3000 differ by the integration's error, about 1e-8 au
  // (measured; 0.001" seen from 2 au).
  IntegratedOrbit orbit(kCeres, kEpoch, planets);
  orbit.state_at(kEpoch - 3000);
  EXPECT_LT(distance(orbit.state_at(kEpoch + 3000), later), 1e-7);
  // Back again: the integration starts anew.
  IntegratedOrbit other(kCeres, kEpoch, planets);
  const StateVector earlier = other.state_at(kEpoch - 100);
  EXPECT_LT(distance(orbit.state_at(kEpoch - 100), earlier), 1e-11);
}

TEST(IntegratedOrbit, ThePlanetsPullIsThereButSmall) {
  // Over a year the planets move Ceres off its conic by about 1e-4 au (mostly
  // Jupiter): far more than the integration's error, far less than the orbit.
  PlanetPositions planets;
  IntegratedOrbit orbit(kCeres, kEpoch, planets);
  const double off = distance(orbit.state_at(kEpoch + 365), propagate_conic(kCeres, 365, kSunGm));
  EXPECT_GT(off, 1e-6);
  EXPECT_LT(off, 1e-2);
  EXPECT_GT(orbit.evaluations(), 0);
}

// Backwards from the epoch costs what forwards does. (odeint's Bulirsch-Stoer stepper,
// given a negative step, took 60 times the evaluations: eight centuries of a fuzzer's
// orbit ran past its timeout.)
TEST(IntegratedOrbit, BackwardsCostsWhatForwardsDoes) {
  PlanetPositions planets;
  IntegratedOrbit forwards(kCeres, kEpoch, planets);
  forwards.state_at(kEpoch + 3000);
  IntegratedOrbit backwards(kCeres, kEpoch, planets);
  backwards.state_at(kEpoch - 3000);
  EXPECT_LT(backwards.evaluations(), forwards.evaluations() * 3 / 2);
  EXPECT_GT(backwards.evaluations(), forwards.evaluations() * 2 / 3);
}

// Either way the work stops at its limit, and a body that meets the Sun is no state of
// NaN: each is a Failure naming its reason.
TEST(IntegratedOrbit, StopsWithItsReason) {
  struct Case {
    StateVector state;
    double days;
    long limit;
    const char* reason;
  } const cases[] = {
      {kCeres, 3000, 1000,
       "the orbit cannot be integrated to the rows within 1000 evaluations of the planets' "
       "pull: its period is too short, or its epoch too far from them"},
      {kCeres, -3000, 1000,
       "the orbit cannot be integrated to the rows within 1000 evaluations of the planets' "
       "pull: its period is too short, or its epoch too far from them"},
      {{1e-200, 0, 0, 0, 0, 0},
       10,
       IntegratedOrbit::kEvaluationLimit,
       "the orbit strikes the Sun at 2020-01-01 00:00 TDB"},
      {{1e-200, 0, 0, 0, 0, 0},
       -10,
       IntegratedOrbit::kEvaluationLimit,
       "the orbit strikes the Sun at 2020-01-01 00:00 TDB"},
  };
  for (const Case& c : cases) {
    PlanetPositions planets;
    IntegratedOrbit orbit(c.state, kEpoch, planets, c.limit);
    try {
      orbit.state_at(kEpoch + c.days);
      ADD_FAILURE() << "integrated after all: " << c.days;
    } catch (const Failure& failure) {
      EXPECT_EQ(std::string(failure.what()), c.reason) << c.days;
    }
  }
}

}  // namespace

}  // namespace quillmap
