#include "orbit/impact_search.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace quillmap {

namespace {

constexpr int kPieces = 8;
constexpr double kSecond = 1 / 86400.0;  // d

Vector3 minus(const Vector3& a, const Vector3& b) {
  return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

// The least distance from the centre on the chord from a to b.
double chord_distance(const Vector3& a, const Vector3& b) {
  const Vector3 ab = minus(b, a);
  const double length2 = dot(ab, ab);
  const double u = length2 > 0 ? std::clamp(-dot(a, ab) / length2, 0.0, 1.0) : 0.0;
  const Vector3 closest = {a[0] + u * ab[0], a[1] + u * ab[1], a[2] + u * ab[2]};
  return norm(closest);
}

// The time of least distance on the path between lo and hi (golden section, to a second
// of the span's end or nearer), and that distance.
std::pair<double, double> least_distance(const RelativePath& path, double lo, double hi) {
  constexpr double kGolden = 0.6180339887498949;
  double a = std::min(lo, hi), b = std::max(lo, hi);
  double c = b - kGolden * (b - a), d = a + kGolden * (b - a);
  double fc = norm(path(c)), fd = norm(path(d));
  while (b - a > kSecond) {
    if (fc < fd) {
      b = d, d = c, fd = fc;
      c = b - kGolden * (b - a);
      fc = norm(path(c));
    } else {
      a = c, c = d, fc = fd;
      d = a + kGolden * (b - a);
      fd = norm(path(d));
    }
  }
  const double t = (a + b) / 2;
  return {t, norm(path(t))};
}

}  // namespace

std::optional<double> first_entry(const RelativePath& path, double from, double to, double radius) {
  std::array<Vector3, kPieces + 1> at{};
  std::array<double, kPieces + 1> times{};
  for (int i = 0; i <= kPieces; ++i) {
    const auto k = static_cast<std::size_t>(i);
    times[k] = i == kPieces ? to : from + (to - from) * i / kPieces;
    at[k] = path(times[k]);
  }
  if (norm(at[0]) < radius) return from;
  for (std::size_t k = 0; k < kPieces; ++k) {
    if (chord_distance(at[k], at[k + 1]) > 4 * radius) continue;
    // Inside at the piece's end, or at its least distance: bisect from its start, outside.
    double inside = times[k + 1];
    if (!(norm(at[k + 1]) < radius)) {
      const auto [t, distance] = least_distance(path, times[k], times[k + 1]);
      if (!(distance < radius)) continue;
      inside = t;
    }
    double outside = times[k];
    while (std::fabs(inside - outside) > kSecond) {
      const double middle = (inside + outside) / 2;
      (norm(path(middle)) < radius ? inside : outside) = middle;
    }
    return inside;
  }
  return std::nullopt;
}

}  // namespace quillmap
