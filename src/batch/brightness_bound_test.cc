#include "batch/brightness_bound.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "elements/elements_table.h"
#include "elements/named_elements.h"
#include "orbit/magnitude_law.h"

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
  for (int i = 0; i < 48; ++i) {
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
    ElementsTable table(NamedElements{elements, {}, 1}, window);
    double brightest = std::numeric_limits<double>::infinity();
    while (const TableRow* row = table.next_row()) {
      if (row->magnitude) brightest = std::min(brightest, *row->magnitude);
    }
    EXPECT_LE(bound, brightest) << "orbit " << i << ": q " << q << ", e " << e;
    closest = std::min(closest, brightest - bound);
  }
  // And it is no bound so loose that it would leave nothing out: some orbit comes near it.
  EXPECT_LT(closest, 1.0);
}

}  // namespace
}  // namespace quillmap
