#include "astronomy/near_angles.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "gtest/gtest.h"

namespace quillmap {
namespace {

constexpr double kPi = std::numbers::pi;

// How far `value` lies from the wider `truth`.
double error_of(double value, long double truth) {
  return static_cast<double>(std::fabs(value - truth));
}

// Every angle the short path may give: the nodes and the points halfway between them,
// each with its neighbours a rounding away, the ends of the range, and a sweep between.
std::vector<double> angles_to_check() {
  std::vector<double> angles = {-kPi / 2, 0.0, -0.0, kPi / 2, kPi, std::nextafter(2 * kPi, 0.0),
                                // the largest Single below 24 h, in radians
                                std::nextafter(24.0f, 0.0f) * (kPi / 12)};
  for (int k = kFirstNode; k <= kLastNode; ++k) {
    for (const double x : {node_angle(k), (k + 0.5) * kNodeStep, (k - 0.5) * kNodeStep}) {
      angles.push_back(std::nextafter(x, -10.0));
      angles.push_back(x);
      angles.push_back(std::nextafter(x, 10.0));
    }
  }
  for (int i = 0; i <= 200000; ++i) angles.push_back(-kPi / 2 + i * (2.5 * kPi / 200000));
  std::erase_if(angles, [](double x) { return x < -kPi / 2 || x >= 2 * kPi; });
  return angles;
}

TEST(NearAngles, SineAndCosineAreWithinTheirErrorEverywhere) {
  const NodeTable& nodes = node_table();
  for (const double x : angles_to_check()) {
    const SineAndCosine near = near_sine_and_cosine(x, nodes);
    const long double wide = x;
    ASSERT_LE(error_of(near.sine, std::sin(wide)), 1e-14) << x;
    ASSERT_LE(error_of(near.cosine, std::cos(wide)), 1e-14) << x;
  }
}

TEST(NearAngles, DirectionIsWithinItsErrorOfTheLibrarys) {
  const std::vector<double> angles = angles_to_check();
  for (std::size_t i = 0; i < angles.size(); i += 7) {
    for (const double dec : {-kPi / 2, -1.0, -0.0, 0.3, kPi / 4, kPi / 2 - 1e-9, kPi / 2}) {
      const double ra = angles[i] < 0 ? angles[i] + kPi / 2 : angles[i];
      const DirectionVector near = near_direction(ra, dec);
      const DirectionVector exact = {std::cos(dec) * std::cos(ra), std::cos(dec) * std::sin(ra),
                                     std::sin(dec)};
      for (std::size_t j = 0; j < 3; ++j) ASSERT_NEAR(near[j], exact[j], 3e-14) << ra << " " << dec;
    }
  }
}

TEST(NearAngles, ArcTangentIsWithinItsErrorForEveryTangent) {
  const TangentTable& nodes = tangent_table();
  std::vector<double> tangents = {1.0,
                                  std::nextafter(1.0, 0.0),
                                  std::nextafter(1.0, 2.0),
                                  1e-300,
                                  1e300,
                                  std::numeric_limits<double>::denorm_min(),
                                  std::numeric_limits<double>::max()};
  for (int j = 0; j <= 2 * kTangentNodes; ++j) {
    const double c = j * (0.5 / kTangentNodes);  // the nodes and the points between them
    tangents.insert(tangents.end(), {c, std::nextafter(c, 2.0), 1 / std::nextafter(c, 2.0)});
  }
  for (int i = 0; i <= 200000; ++i)
    tangents.push_back(std::tan(-kPi / 2 + (i + 0.5) * kPi / 200001));
  for (const double t : tangents) {
    for (const double signed_t : {t, -t}) {
      ASSERT_LE(error_of(near_arc_tangent(signed_t, nodes),
                         std::atan(static_cast<long double>(signed_t))),
                1e-15)
          << signed_t;
    }
  }
}

// The edges: the sign of a zero is kept, and the infinities are the right angles.
TEST(NearAngles, ArcTangentOfZerosAndInfinities) {
  const TangentTable& nodes = tangent_table();
  EXPECT_TRUE(std::signbit(near_arc_tangent(-0.0, nodes)));
  EXPECT_EQ(near_arc_tangent(0.0, nodes), 0.0);
  EXPECT_FALSE(std::signbit(near_arc_tangent(0.0, nodes)));
  EXPECT_EQ(near_arc_tangent(std::numeric_limits<double>::infinity(), nodes), kPi / 2);
  EXPECT_EQ(near_arc_tangent(-std::numeric_limits<double>::infinity(), nodes), -kPi / 2);
}

}  // namespace
}  // namespace quillmap
