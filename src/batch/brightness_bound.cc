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

}  // namespace

double brightest_possible_magnitude(const OrbitalElements& elements) {
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  double slope = 0;  // the coefficient of log10 r
  double phase_term = 0;
  switch (elements.magnitude_law) {
    case OrbitalElements::MagnitudeLaw::kNone:
      return kInfinity;
    case OrbitalElements::MagnitudeLaw::kMinorPlanet: {
      slope = 5;
      const double g = elements.magnitude_slope;
      phase_term = -2.5 * std::log10(std::abs(1 - g) + std::abs(g));
      break;
    }
    case OrbitalElements::MagnitudeLaw::kComet:
      slope = elements.magnitude_slope;
      if (!(slope >= 0)) return -kInfinity;
      break;
  }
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
