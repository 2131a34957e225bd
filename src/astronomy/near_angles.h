#ifndef QUILLMAP_ASTRONOMY_NEAR_ANGLES_H_
#define QUILLMAP_ASTRONOMY_NEAR_ANGLES_H_

#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>

#include "astronomy/direction_vector.h"

namespace quillmap {

// Sines, cosines and arc tangents for the precession's short path: cheaper than the
// library's and within the errors each states, which the short path allows for.

// The nodes k h, h = pi/128, from k = -64 (-pi/2) to 256 (2 pi), with the library's
// sines and cosines of them: near_sine_and_cosine takes an angle as its nearest node
// and a remainder of at most h/2.
constexpr double kNodeStep = std::numbers::pi / 128;
constexpr int kFirstNode = -64;
constexpr int kLastNode = 256;

struct SineAndCosine {
  double sine;
  double cosine;
};

using NodeTable = std::array<SineAndCosine, kLastNode - kFirstNode + 1>;

// The table, built on its first use.
const NodeTable& node_table();

inline double node_angle(int k) { return static_cast<double>(k) * kNodeStep; }

// Sine and cosine of `x`, -pi/2 <= x <= 2 pi: x is its nearest node plus b, |b| <= h/2
// (the subtraction exact, the two being within a factor 2 of each other), whose sine
// and cosine by their series to the 5th and 4th powers are within b^7/5040 < 1e-17 and
// b^6/720 < 5e-15, then the sum's: within 1e-14 of the true values with the table's and
// the sums' roundings.
inline SineAndCosine near_sine_and_cosine(double x, const NodeTable& nodes) {
  // x / h + 64.5 is at least 0.5 less a rounding, so truncating it rounds x / h to a node.
  const int k = static_cast<int>(x * (1 / kNodeStep) + (0.5 - kFirstNode)) + kFirstNode;
  const double b = x - node_angle(k);
  const double b2 = b * b;
  const double sin_b = b * (1 + b2 * (-1.0 / 6 + b2 * (1.0 / 120)));
  const double cos_b = 1 + b2 * (-1.0 / 2 + b2 * (1.0 / 24));
  const SineAndCosine& node = nodes[static_cast<std::size_t>(k - kFirstNode)];
  return {node.sine * cos_b + node.cosine * sin_b, node.cosine * cos_b - node.sine * sin_b};
}

// The unit vector (cos dec cos ra, cos dec sin ra, sin dec) for 0 <= ra < 2 pi and
// |dec| <= pi/2 (radians), each component within 3e-14 of the library's.
inline DirectionVector near_direction(double ra, double dec) {
  const NodeTable& nodes = node_table();
  const SineAndCosine r = near_sine_and_cosine(ra, nodes);
  const SineAndCosine d = near_sine_and_cosine(dec, nodes);
  return {d.cosine * r.cosine, d.cosine * r.sine, d.sine};
}

// The nodes j/64, j from 0 to 64, with the library's arc tangents of them.
constexpr int kTangentNodes = 64;
using TangentTable = std::array<double, kTangentNodes + 1>;

// The table, built on its first use.
const TangentTable& tangent_table();

// The arc tangent of `t` (not a NaN), within 1e-15 of the true angle: taken to 0 <= a
// <= 1 by atan(t) = pi/2 - atan(1/t) and the sign, then a is its nearest node c plus
// atan(u), u = (a - c) / (1 + a c), |u| <= 1/128 (a - c exact, the two being within a
// factor 2 of each other), by its series to the 5th power (|u|^7 / 7 < 3e-16). The angle
// has the sign of t, -0 for -0.
inline double near_arc_tangent(double t, const TangentTable& nodes) {
  double a = std::fabs(t);
  bool inverted = false;
  if (a > 1) {
    a = 1 / a;
    inverted = true;
  }
  const int j = static_cast<int>(a * kTangentNodes + 0.5);
  const double c = j * (1.0 / kTangentNodes);
  const double u = (a - c) / (1 + a * c);
  const double u2 = u * u;
  double angle = nodes[static_cast<std::size_t>(j)] + u * (1 + u2 * (-1.0 / 3 + u2 * (1.0 / 5)));
  if (inverted) angle = std::numbers::pi / 2 - angle;
  return std::copysign(angle, t);
}

}  // namespace quillmap

#endif  // QUILLMAP_ASTRONOMY_NEAR_ANGLES_H_
