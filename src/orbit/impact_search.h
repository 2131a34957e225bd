#ifndef QUILLMAP_ORBIT_IMPACT_SEARCH_H_
#define QUILLMAP_ORBIT_IMPACT_SEARCH_H_

#include <functional>
#include <optional>

#include "orbit/state_vector.h"

namespace quillmap {

// The body's position relative to a centre (au) at t (days).
using RelativePath = std::function<Vector3(double t)>;

// The first instant, going from `from` to `to` (either way round), at which `path` comes
// within `radius` of the centre, to about a second; nothing if it keeps outside. The path
// is sampled at 8 points a span and each chord's closest approach taken; where one comes
// within 4 radii the distance's minimum is searched for on the path itself, so a pass
// between two samples is found, and a crossing is bisected on the path. Sound for a smooth
// path over spans that the body crosses in well under its own turning time about the
// centre (an integrator's steps).
std::optional<double> first_entry(const RelativePath& path, double from, double to, double radius);

}  // namespace quillmap

#endif  // QUILLMAP_ORBIT_IMPACT_SEARCH_H_
