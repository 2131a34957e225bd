#include "orbit/perturbed_motion.h"

#include <gtest/gtest.h>

#include <cmath>

#include "orbit/solar_system_constants.h"

namespace quillmap {

namespace {

// An integrator's trial state may fall inside the Earth or the Sun: there the pull is a
// uniform sphere's, -GM r / R^3, finite at the centre and equal to a point mass's at the
// surface, so no evaluation is singular. The Earth's own part is the odd half of the
// pull at two points on either side of its centre (the rest, the Sun's and the other
// bodies', changes by 1e-9 of it between them).
TEST(PerturbedMotion, PullsAsAUniformSphereInsideTheEarthAndTheSun) {
  PlanetPositions planets;
  const PerturbedMotion motion(planets);
  constexpr double kEpoch = 7304.5;
  const Vector3 earth = planets.earth_from_tracks_at(kEpoch);
  const auto acceleration = [&](const Vector3& at) {
    StateVector dxdt{};
    motion({at[0], at[1], at[2], 0, 0, 0}, dxdt, kEpoch);
    return Vector3{dxdt[3], dxdt[4], dxdt[5]};
  };
  // The Earth's pull at `radii` Earth radii from its centre, along x.
  const auto earth_pull = [&](double radii) {
    const double d = radii * kEarthRadiusAu;
    const Vector3 plus = acceleration({earth[0] + d, earth[1], earth[2]});
    const Vector3 minus = acceleration({earth[0] - d, earth[1], earth[2]});
    return (plus[0] - minus[0]) / 2;
  };
  const double surface = kEarthGm / (kEarthRadiusAu * kEarthRadiusAu);
  const struct Case {
    double radii;
    double pull;  // in units of the surface's, towards the centre
  } cases[] = {{0.5, 0.5}, {0.999, 0.999}, {1.001, 1 / (1.001 * 1.001)}, {3, 1.0 / 9}};
  for (const Case& c : cases) {
    EXPECT_NEAR(-earth_pull(c.radii) / surface, c.pull, 1e-6) << c.radii;
  }
  const Vector3 centre = acceleration(earth);
  EXPECT_TRUE(std::isfinite(centre[0]) && std::isfinite(centre[1]) && std::isfinite(centre[2]));
  EXPECT_LT(std::fabs(centre[0]), 1e-3 * surface);

  // The Sun: at its centre nothing, half-way out half the pull at its surface.
  const double sun_surface = kSunGm / (kSunRadiusAu * kSunRadiusAu);
  const Vector3 at_centre = acceleration({0, 0, 0});
  EXPECT_LT(std::hypot(at_centre[0], at_centre[1], at_centre[2]), 1e-6 * sun_surface);
  EXPECT_NEAR(-acceleration({0, 0, kSunRadiusAu / 2})[2] / sun_surface, 0.5, 1e-6);
}

}  // namespace

}  // namespace quillmap
