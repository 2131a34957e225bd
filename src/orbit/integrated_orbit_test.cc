#include "orbit/integrated_orbit.h"

#include <gtest/gtest.h>

#include <string>

#include "base/failure_and_stop.h"
#include "elements/sbdb_elements.h"
#include "orbit/conic_motion.h"
#include "orbit/elements_state.h"
#include "orbit/solar_system_constants.h"
#include "orbit/swiss_ephemeris.h"
#include "testing/source_test_support.h"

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

// A deep encounter followed: 99942 Apophis from the SBDB's orbit 199 (epoch 2008-09-24,
// fitted with DE431 and its Yarkovsky term A2, inverse-square; the answer kept in
// data/astroquery/jplsbdb/apophis.dat) under the full model, the Sun's relativity and
// A2 with the planets, to its 2029 flyby of the Earth, which the same answer's
// close-approach data put at 37,725 km at 2029-04-13 21:46:07 TDB. Measured: 37,728 km
// (3 km further) at the same second.
// With the Moon and the Earth as one body, tables of the Earth off by kilometres, or a
// term left out (gravity alone passes 38,016 km away; relativity without A2 38,356 km),
// it would not.
TEST(IntegratedOrbit, FollowsApophisThroughItsEncounterWithTheEarth) {
  const OrbitalElements apophis =
      read_sbdb_elements(source_file("data/astroquery/jplsbdb/apophis.dat")).elements;
  ASSERT_TRUE(apophis.nongravitational && apophis.nongravitational->a2 != 0);
  PlanetPositions planets;
  const ExtraForces::EarthPosition earth = [&](double t) {
    return planets.earth_from_tracks_at(t);
  };
  const ExtraForces::EarthPosition barycentre = [&](double t) {
    return planets.at(PlanetPositions::kEarthMoonBarycentre, t);
  };
  const double jpl = 2462240.407032288 - kJ2000;
  const double jpl_km = 0.000252172816142565 * 149597870.7;
  // The least distance by the minute, then by the second about it.
  double closest = 1, when = jpl - 0.5;
  for (double step : {1.0 / 1440, 1.0 / 86400}) {
    IntegratedOrbit orbit(heliocentric_state_at_epoch(apophis), apophis.epoch_jd_tdb - kJ2000,
                          planets, ExtraForces(apophis, earth, false, barycentre));
    const double from = step < 1.0 / 1440 ? when - 1.0 / 1440 : when;
    const double to = step < 1.0 / 1440 ? when + 1.0 / 1440 : jpl + 0.5;
    for (double t = from; t < to; t += step) {
      const StateVector x = orbit.state_at(t);
      const Vector3 e = ephemeris_position(EphemerisBody::kEarth, t);
      const double d = norm({x[0] - e[0], x[1] - e[1], x[2] - e[2]});
      if (d < closest) closest = d, when = t;
    }
  }
  constexpr double kKilometresPerAu = 149597870.7;
  EXPECT_NEAR(closest * kKilometresPerAu, jpl_km, 10);
  EXPECT_NEAR((when - jpl) * 86400, 0, 10);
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
