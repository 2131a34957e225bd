#include "batch/brightness_bound.h"

#include <erfa.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "elements/elements_table.h"
#include "elements/named_elements.h"
#include "orbit/magnitude_law.h"
#include "orbit/planet_positions.h"

namespace quillmap {
namespace {

OrbitalElements orbit(double q, double e, OrbitalElements::MagnitudeLaw law, double h,
                      double slope) {
  OrbitalElements elements;
  elements.designation = "test";
  elements.epoch_jd_tdb = 2461406.5;  // 2027-01-05
  elements.perihelion_distance_au = q;
  elements.eccentricity = e;
  elements.perihelion_time_jd_tdb = 2461500.5;
  elements.inclination_deg = 10;
  elements.ascending_node_deg = 80;
  elements.argument_of_perihelion_deg = 70;
  elements.magnitude_law = law;
  elements.absolute_magnitude = h;
  elements.magnitude_slope = slope;
  return elements;
}

constexpr auto kMinorPlanet = OrbitalElements::MagnitudeLaw::kMinorPlanet;
constexpr auto kComet = OrbitalElements::MagnitudeLaw::kComet;

TEST(BrightnessBound, IsTheLawAtTheNearestApproachTheOrbitAllows) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* what;
    OrbitalElements elements;
    double bound;
  };
  // A main-belt orbit, q 2.5 and Q 3.06: nearest at r = 0.9 q = 2.25, delta 2.25 - 1.017.
  const double main_belt = 10 + 5 * std::log10(2.25 * (2.25 - kEarthFarthest));
  // A comet of q 0.5 (0.45 with the margin) on a parabola: nearest where its path
  // meets the Earth's, at the Earth's radius.
  const double crossing =
      5 + 5 * std::log10(kEarthRadius) + 10 * std::log10(kEarthNearest - kEarthRadius);
  const Case cases[] = {
      {"main belt, H, G law", orbit(2.5, 0.1, kMinorPlanet, 10, 0.15), main_belt},
      {"G outside 0 to 1 can brighten the phase term", orbit(2.5, 0.1, kMinorPlanet, 10, 1.5),
       main_belt - 2.5 * std::log10(2.0)},
      {"comet crossing the Earth's path", orbit(0.5, 1.0, kComet, 5, 10), crossing},
      {"no magnitude law: never a magnitude",
       orbit(2.5, 0.1, OrbitalElements::MagnitudeLaw::kNone, 10, 0), inf},
      {"a comet brightening outwards has no bound", orbit(0.5, 0.5, kComet, 5, -2), -inf},
  };
  for (const Case& c : cases) {
    const double bound = brightest_possible_magnitude(c.elements);
    if (std::isinf(c.bound)) {
      EXPECT_EQ(bound, c.bound) << c.what;
    } else {
      EXPECT_NEAR(bound, c.bound, 1e-9) << c.what;
    }
  }
}

// The property the batch relies on: no row computed from an orbit is brighter than its
// bound, for orbits of every shape about the window.
TEST(BrightnessBound, NoComputedRowIsBrighterThanTheBound) {
  std::mt19937 random(20270101);
  std::uniform_real_distribution<double> unit(0, 1);
  const EphemerisWindow window{*calendar_hour(2027, 1, 1, 0), *calendar_hour(2027, 12, 31, 0), 48};
  double closest = std::numeric_limits<double>::infinity();
  for (int i = 0; i < 96; ++i) {
    const bool comet = i % 2 == 1;
    const double q = 0.2 + 4 * unit(random) * unit(random);
    const double e = i % 8 == 7 ? 1 + 0.3 * unit(random) : 0.95 * unit(random);
    OrbitalElements elements = orbit(q, e, comet ? kComet : kMinorPlanet, 12,
                                     comet ? 2 + 13 * unit(random) : 1.2 * unit(random) - 0.1);
    elements.inclination_deg = 180 * unit(random);
    elements.ascending_node_deg = 360 * unit(random);
    elements.argument_of_perihelion_deg = 360 * unit(random);
    elements.perihelion_time_jd_tdb = 2461406.5 + 700 * (unit(random) - 0.5);
    const double bound = brightest_possible_magnitude(elements);
    const double path_bound = brightest_magnitude_along_path(elements);
    EXPECT_GE(path_bound, bound);
    ElementsTable table(NamedElements{elements, {}, 1}, window);
    double brightest = std::numeric_limits<double>::infinity();
    while (const TableRow* row = table.next_row()) {
      if (row->magnitude) brightest = std::min(brightest, *row->magnitude);
    }
    EXPECT_LE(path_bound, brightest) << "orbit " << i << ": q " << q << ", e " << e;
    closest = std::min(closest, brightest - path_bound);
  }
  // And it is no bound so loose that it would leave nothing out: some orbit comes near it.
  EXPECT_LT(closest, 1.0);
}

// Orbits made to pass near the Earth on a given day, at their perihelion on the line
// from the Sun through the Earth: no row of them may be brighter than their bound,
// however near they pass, and the bound is not far below their brightest row.
TEST(BrightnessBound, AnOrbitMadeToPassByTheEarthIsNoBrighterThanItsBound) {
  std::mt19937 random(433);
  std::uniform_real_distribution<double> unit(0, 1);
  const EphemerisWindow window{*calendar_hour(2027, 3, 1, 0), *calendar_hour(2027, 4, 30, 0), 24};
  constexpr double kObliquity = 23.4392911 * 3.14159265358979323846 / 180;
  for (int i = 0; i < 12; ++i) {
    const double t = 2461480.5 - 2451545.0 + 20 + i * 2;  // days of TDB since J2000: March
    double heliocentric[2][3];
    double barycentric[2][3];
    eraEpv00(2451545.0, t, heliocentric, barycentric);  // the Earth, equatorial
    const Vector3 equatorial = {heliocentric[0][0], heliocentric[0][1], heliocentric[0][2]};
    const double x = equatorial[0];
    const double y = equatorial[1] * std::cos(kObliquity) + equatorial[2] * std::sin(kObliquity);
    const double earth = std::hypot(x, y);
    const double pass = 0.02 + 0.3 * unit(random);  // au beyond the Earth
    OrbitalElements elements = orbit(earth + pass, 0.9 * unit(random), kMinorPlanet, 22, 0.15);
    elements.epoch_jd_tdb = 2451545.0 + t;
    elements.perihelion_time_jd_tdb = 2451545.0 + t;
    elements.ascending_node_deg = std::atan2(y, x) * 180 / 3.14159265358979323846;
    elements.argument_of_perihelion_deg = 0;  // the perihelion at the node, in the ecliptic
    elements.inclination_deg = 170 * unit(random);
    const double bound = brightest_magnitude_along_path(elements);
    ElementsTable table(NamedElements{elements, {}, 1}, window);
    double brightest = std::numeric_limits<double>::infinity();
    while (const TableRow* row = table.next_row()) {
      if (row->magnitude) brightest = std::min(brightest, *row->magnitude);
    }
    EXPECT_LE(bound, brightest) << "pass " << i << " at " << pass << " au";
    // Within the margins, a pass beyond them is told as near as it comes.
    if (pass > 0.12) {
      EXPECT_GT(bound, brightest - 2.5) << "pass " << i << " at " << pass << " au";
    }
  }
}

TEST(BrightnessBound, ThePathTellsAnOrbitThatCrossesTheEarthsDistanceFarFromIt) {
  // q 0.5, e 0.8: r = 1 at a true anomaly of 104.5 degrees. With the perihelion at the
  // ascending node and an inclination of 60 degrees the body is then 0.84 au from the
  // ecliptic; with the node there instead (omega = -104.5) it crosses the Earth's band.
  OrbitalElements far = orbit(0.5, 0.8, kMinorPlanet, 20, 0.15);
  far.inclination_deg = 60;
  far.argument_of_perihelion_deg = 0;
  OrbitalElements crossing = far;
  crossing.argument_of_perihelion_deg = 360 - 104.4775;
  const double shape = brightest_possible_magnitude(far);
  EXPECT_EQ(brightest_possible_magnitude(crossing), shape);
  EXPECT_GT(brightest_magnitude_along_path(far), shape + 15);
  EXPECT_LT(brightest_magnitude_along_path(far), 20 + 5 * std::log10(0.84));
  EXPECT_LT(brightest_magnitude_along_path(crossing), 20 + 5 * std::log10(kPathDriftMargin));
  // An orbit whose whole path is beyond the samples keeps the shape's bound.
  const OrbitalElements distant = orbit(60, 0.1, kMinorPlanet, 5, 0.15);
  EXPECT_EQ(brightest_magnitude_along_path(distant), brightest_possible_magnitude(distant));
}

}  // namespace
}  // namespace quillmap
