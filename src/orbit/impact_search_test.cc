#include "orbit/impact_search.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace quillmap {

namespace {

// Paths about a centre of radius 1: the entry is found at its instant, to a second, on a
// path that dips inside between two samples only, going either way in time; a path that
// keeps outside, or grazes the surface from outside, has none.
TEST(FirstEntry, FindsTheFirstInstantWithinTheRadius) {
  constexpr double kSecond = 1 / 86400.0;
  // A parabola of least distance `least` at `at`: (10 u, least + 200 u^2, 0), u = t - at.
  const auto dipping = [](double least, double at) {
    return [least, at](double t) {
      const double u = t - at;
      return Vector3{10 * u, least + 200 * u * u, 0};
    };
  };
  // Where the dip of 0.9 crosses the unit circle: (10 u)^2 + (0.9 + 200 u^2)^2 = 1.
  constexpr double kHalfWidth = 0.019979663113386607;
  const struct Case {
    const char* what;
    RelativePath path;
    double from, to;
    std::optional<double> entry;
  } cases[] = {
      // Inside from 0.29 to 0.33 (0.31 -+ 0.020), the samples at 0.25 and 0.375 both
      // outside (1.7 and 1.9 from the centre).
      {"a dip between the samples", dipping(0.9, 0.31), 0, 1, 0.31 - kHalfWidth},
      {"the same, backwards", dipping(0.9, 0.31), 1, 0, 0.31 + kHalfWidth},
      {"inside at the start", dipping(0.9, 0.0), 0, 1, 0.0},
      {"a pass just outside", dipping(1.001, 0.31), 0, 1, std::nullopt},
      {"far away", dipping(100, 0.5), 0, 1, std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<double> entry = first_entry(c.path, c.from, c.to, 1.0);
    ASSERT_EQ(entry.has_value(), c.entry.has_value()) << c.what;
    if (entry) {
      EXPECT_NEAR(*entry, *c.entry, kSecond) << c.what;
      EXPECT_LT(norm(c.path(*entry)), 1.0) << c.what;
    }
  }
}

}  // namespace

}  // namespace quillmap
