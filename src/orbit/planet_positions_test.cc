#include "orbit/planet_positions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "orbit/interpolated_track.h"
#include "orbit/solar_system_constants.h"
#include "orbit/swiss_ephemeris.h"

namespace quillmap {

namespace {

double distance(const Vector3& a, const Vector3& b) {
  return norm({a[0] - b[0], a[1] - b[1], a[2] - b[2]});
}

TEST(InterpolatedTrack, IsExactOnTheGridAndForAPolynomialOfItsDegree) {
  const auto cubic = [](double t) { return Vector3{t * t * t - 2 * t, 0.5 * t * t, 3.0}; };
  const auto septic = [](double t) { return Vector3{std::pow(t, 7) / 1e4 - t, 1.0, t * t}; };
  InterpolatedTrack four(cubic, 0.25), eight(septic, 0.5, 8);
  for (double t : {-10.0, -0.25, 0.0, 0.1, 3.3, 7.75}) {
    EXPECT_LT(distance(four.position_at(t), cubic(t)), 1e-12 * (1 + std::abs(t * t * t))) << t;
    EXPECT_LT(distance(eight.position_at(t), septic(t)), 1e-11 * (1 + std::pow(std::abs(t), 7)))
        << t;
  }
}

TEST(InterpolatedTrack, FollowsACircleWithinTheErrorOfItsOrder) {
  // A circle of radius 1 and period 100 grid steps: (2 pi / 100)^4 / 40 for the cubic.
  const auto circle = [](double t) {
    const double angle = 2 * std::numbers::pi * t / 100;
    return Vector3{std::cos(angle), std::sin(angle), 0};
  };
  InterpolatedTrack cubic(circle, 1), octic(circle, 1, 8);
  double worst_cubic = 0, worst_octic = 0;
  // Backwards and across the ring's 512 slots, so slots are reused.
  for (double t = 2000; t > -2000; t -= 0.37) {
    worst_cubic = std::max(worst_cubic, distance(cubic.position_at(t), circle(t)));
    worst_octic = std::max(worst_octic, distance(octic.position_at(t), circle(t)));
  }
  EXPECT_LT(worst_cubic, std::pow(2 * std::numbers::pi / 100, 4) / 40);
  EXPECT_GT(worst_cubic, std::pow(2 * std::numbers::pi / 100, 4) / 400);  // it is a cubic
  EXPECT_LT(worst_octic, 1e-10);
}

TEST(InterpolatedTrack, AskesForNoGridPointOutsideItsSpan) {
  // A track held on [0, 100] only: near either end its points stay inside, and it is
  // still a fair interpolation (the circle of period 100 steps at 8 points: 1e-8 at an
  // end where the middle gives 1e-10).
  const auto circle = [](double t) {
    EXPECT_GE(t, 0);
    EXPECT_LE(t, 100);
    const double angle = 2 * std::numbers::pi * t / 100;
    return Vector3{std::cos(angle), std::sin(angle), 0};
  };
  InterpolatedTrack track(circle, 1, 8, 0, 100);
  for (double t : {0.0, 0.3, 2.5, 50.5, 97.2, 99.9, 100.0}) {
    EXPECT_LT(distance(track.position_at(t), circle(t)), 1e-7) << t;
  }
}

TEST(InterpolatedTrack, UsesTheGridPointsStoredFromOutside) {
  int calls = 0;
  InterpolatedTrack track(
      [&calls](double t) {
        ++calls;
        return Vector3{t, 0, 0};
      },
      2, 4);
  for (std::int64_t n = -1; n <= 2; ++n) track.store(n, {2.0 * n, 0, 0});
  EXPECT_TRUE(track.holds(2));
  EXPECT_FALSE(track.holds(3));
  EXPECT_NEAR(track.position_at(1)[0], 1, 1e-15);
  EXPECT_EQ(calls, 0);
}

// Every track against the ephemeris itself at the quarters and middles of its grid
// intervals, over a year, each within what its grid was chosen for (measured
// 2000-2020 with bench/elements_accuracy_tool), and the geocentre as the rows see it.
TEST(PlanetPositions, FollowTheEphemerisWithinTheirGridsErrors) {
  PlanetPositions bodies;
  // Mercury ... Vesta, the Earth-Moon barycentre, the Sun, the Moon from the Earth on its
  // coarse grid and its fine one, then the far tracks (au):
  // the measured largest errors 2000-2020 and a margin. Mercury's is its eccentric
  // orbit's harmonics on a 4-day grid; the outer planets' the Sun's own yearly wobble
  // (its pull by the Earth and Venus), which heliocentric places carry and their coarse
  // grids cannot follow; the barycentre's and the Moon's the files' own small steps.
  const double bounds[PlanetPositions::kTrackCount] = {
      1.2e-5, 1.5e-8, 3e-8, 4e-8, 3e-7, 3.5e-6, 3.5e-6, 3.5e-6, 1e-7, 3e-7, 7e-7, 1.3e-7, 1e-8,
      4e-8, 1.3e-5, 1e-9,
      // The far tracks; Mercury's (never used) at 0.2 au.
      0.2, 2.5e-6, 7e-6, 4e-8, 3e-7, 4e-6, 4e-6, 4e-6, 1e-7, 3e-7, 7e-7, 1.3e-7, 2e-7};
  const auto exact = [](int track, double t) {
    return PlanetPositions::ephemeris_place(static_cast<PlanetPositions::Track>(track), t);
  };
  for (int k = 0; k < PlanetPositions::kTrackCount; ++k) {
    const double step = PlanetPositions::kStepDays[static_cast<std::size_t>(k)];
    for (double t = 7000 + step / 4; t < 7365; t += step / 4) {
      const auto track = static_cast<PlanetPositions::Track>(k);
      ASSERT_LT(distance(bodies.at(track, t), exact(k, t)), bounds[k]) << k << " " << t;
    }
  }
  for (double t = 7000.1; t < 7030; t += 0.25) {
    ASSERT_LT(
        distance(bodies.earth_from_tracks_at(t), ephemeris_position(EphemerisBody::kEarth, t)),
        1e-8)
        << t;
  }
}

TEST(PlanetPositions, TheGeocentreOfRowsAHourApartComesFromTheTracks) {
  PlanetPositions bodies;
  bodies.earth_at(100, 1);
  const long first = bodies.ephemeris_calls();
  for (int hour = 1; hour <= 240; ++hour) bodies.earth_at(100 + hour / 24.0, 1);
  // Ten days of the Moon's daily grid points (two calls each, the Moon and the Earth),
  // the barycentre's, and what shares their instants; far fewer than a call a row.
  EXPECT_LT(bodies.ephemeris_calls() - first, 120);
  // Rows ten days apart: one call each.
  const long before = bodies.ephemeris_calls();
  for (int row = 1; row <= 10; ++row) bodies.earth_at(400 + 10.0 * row, 1);
  EXPECT_EQ(bodies.ephemeris_calls() - before, 10);
}

TEST(PlanetPositions, TheMassesAreDe431s) {
  // Jupiter's as the IAU 2009 ratio gives it, the Earth and the Moon parting the
  // barycentre's by DE431's 81.3005690742, Ceres 62.809393 km^3/s^2 (au^3/d^2: times
  // 86400^2 / 149597870.7^3).
  const double km = 86400.0 * 86400.0 / std::pow(149597870.7, 3);
  EXPECT_NEAR(kPointMassGm[PlanetPositions::kJupiter] / kSunGm, 1 / 1047.348644, 1e-15);
  EXPECT_NEAR(kEarthGm / kMoonGm, 81.3005690742, 1e-9);
  EXPECT_NEAR(kEarthGm + kMoonGm, kEarthMoonGm, 1e-22);
  EXPECT_NEAR(kPointMassGm[PlanetPositions::kCeres] / (62.809393 * km), 1, 1e-8);
  EXPECT_NEAR(kMoonGm / (4902.800066 * km), 1, 1e-8);
}

}  // namespace

}  // namespace quillmap
