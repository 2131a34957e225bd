#include "batch/brightness_bound.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace quillmap {

namespace {

// The least distance from the Earth of a body at `r` au from the Sun.
double least_earth_distance(double r) {
  return std::max({kEarthRadius, kEarthNearest - r, r - kEarthFarthest});
}

// The terms of a law that do not depend on delta: the coefficient of log10 r, and the
// least the phase term can be. False for a law with no lower bound.
bool law_terms(const OrbitalElements& elements, double& slope, double& phase_term) {
  phase_term = 0;
  if (elements.magnitude_law == OrbitalElements::MagnitudeLaw::kMinorPlanet) {
    slope = 5;
    const double g = elements.magnitude_slope;
    phase_term = -2.5 * std::log10(std::abs(1 - g) + std::abs(g));
    return true;
  }
  slope = elements.magnitude_slope;
  return slope >= 0;
}

constexpr double kInfinity = std::numeric_limits<double>::infinity();

}  // namespace

double brightest_possible_magnitude(const OrbitalElements& elements) {
  if (elements.magnitude_law == OrbitalElements::MagnitudeLaw::kNone) return kInfinity;
  double slope = 0, phase_term = 0;
  if (!law_terms(elements, slope, phase_term)) return -kInfinity;
  const double q = elements.perihelion_distance_au * (1 - kOrbitDriftMargin);
  const double e = elements.eccentricity;
  const double aphelion =
      e < 1 ? elements.perihelion_distance_au * (1 + e) / (1 - e) * (1 + kOrbitDriftMargin)
            : kInfinity;
  if (!(q > 0) || !std::isfinite(elements.absolute_magnitude)) return -kInfinity;

  std::vector<double> candidates{q};
  if (std::isfinite(aphelion)) candidates.push_back(aphelion);
  for (const double edge : {kEarthNearest - kEarthRadius, kEarthFarthest + kEarthRadius}) {
    if (edge > q && edge < aphelion) candidates.push_back(edge);
  }
  double least = kInfinity;
  for (const double r : candidates) {
    least = std::min(least, 5 * std::log10(least_earth_distance(r)) + slope * std::log10(r));
  }
  return elements.absolute_magnitude + least + phase_term;
}

}  // namespace quillmap

namespace quillmap {

double brightest_magnitude_along_path(const OrbitalElements& elements) {
  const double shape_bound = brightest_possible_magnitude(elements);
  if (!std::isfinite(shape_bound)) return shape_bound;
  double slope = 0, phase_term = 0;
  law_terms(elements, slope, phase_term);
  const double q = elements.perihelion_distance_au;
  const double e = elements.eccentricity;
  const double semi_latus = q * (1 + e);
  constexpr double kDegree = 3.14159265358979323846 / 180;
  const double sin_i = std::sin(elements.inclination_deg * kDegree);
  const double cos_i = std::cos(elements.inclination_deg * kDegree);
  const double omega = elements.argument_of_perihelion_deg * kDegree;
  // The true anomalies out to kFarthestSampled au (the whole ellipse when it is nearer).
  const double cos_limit = e > 0 ? (semi_latus / kFarthestSampled - 1) / e : -1;
  if (cos_limit >= 1) return shape_bound;  // the perihelion itself is farther
  const double limit = std::acos(std::max(-1.0, cos_limit));

  const auto magnitude = [&](double delta, double r) {
    return elements.absolute_magnitude + 5 * std::log10(std::max(kEarthRadius, delta)) +
           slope * std::log10(r) + phase_term;
  };
  // Beyond the samples: at least kFarthestSampled au from the Sun.
  double least = magnitude(kFarthestSampled - kEarthFarthest, kFarthestSampled);
  double last_r = 0, last_distance = 0;
  for (int k = 0; k <= kPathSamples; ++k) {
    const double nu = -limit + 2 * limit * k / kPathSamples;  // k = kPathSamples / 2: 0
    const double r = semi_latus / (1 + e * std::cos(nu));
    const double u = omega + nu;
    const double z = r * std::sin(u) * sin_i;
    const double rho = r * std::hypot(std::cos(u), std::sin(u) * cos_i);
    const double band = std::max({0.0, kEarthNearest - rho, rho - kEarthFarthest});
    const double distance = std::hypot(z, band);
    if (k > 0) {
      // The arc between the two samples: |dp/dnu| = sqrt(r^2 + (dr/dnu)^2), with
      // |dr/dnu| = r^2 e |sin nu| / p at most r^2 e / p, r at most the farther's.
      const double far = std::max(r, last_r);
      const double arc = (2 * limit / kPathSamples) * far * std::hypot(1.0, far * e / semi_latus);
      const double near = std::min(r, last_r);
      const double nearest =
          std::min(distance, last_distance) - arc / 2 - kPathDriftMargin - kPathDriftRatio * far;
      least = std::min(least, magnitude(nearest, near * (1 - kPathDriftRatio)));
    }
    last_r = r;
    last_distance = distance;
  }
  return std::max(shape_bound, least);
}

}  // namespace quillmap
