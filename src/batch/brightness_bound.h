#ifndef QUILLMAP_BATCH_BRIGHTNESS_BOUND_H_
#define QUILLMAP_BATCH_BRIGHTNESS_BOUND_H_

#include "orbit/orbital_elements.h"

namespace quillmap {

// A magnitude that no row computed from `elements` can be brighter than, found from the
// orbit's shape and its magnitude law alone, without integrating it, so that a batch
// leaves out the objects too faint for --brighter at the cost of a few logarithms.
//
// The body's distance from the Sun r stays within [q, Q] (Q = a (1 + e); no bound for a
// parabola or hyperbola), widened by kOrbitDriftMargin either way for the planets'
// pull between the epoch and the window; the Earth's stays within kEarthNearest to
// kEarthFarthest, so the body's from the Earth, delta, is at least the gap between
// these, and never less than the Earth's radius. Both laws grow with delta, so the
// bound is the law at the least delta of each r, minimised over r at the ends of the
// pieces where that function is monotonic or concave (r = q, Q, and the Earth's band's
// edges); the H, G law's phase term is at least -2.5 log10(|1 - G| + |G|), 0 for G in
// [0, 1]. +infinity when the elements give no magnitude law (no row has a magnitude);
// -infinity where the law has no lower bound (a comet whose slope is negative).
double brightest_possible_magnitude(const OrbitalElements& elements);

// A tighter bound of the same kind, for an orbit the bound above lets pass: the body
// is as near the Earth as the orbit's path comes to the band of the ecliptic plane
// that the Earth's orbit sweeps (kEarthNearest to kEarthFarthest from the Sun), so an
// orbit whose path stays away from the Earth's (a large inclination, nodes far from
// 1 au) is told faint without integrating it. The path is taken at kPathSamples true
// anomalies out to kFarthestSampled au; between two of them the body is no nearer than
// the nearer of the two less half the arc between them, and each distance is lessened
// by kPathDriftMargin (au) and kPathDriftRatio of the body's distance from the Sun for
// the planets' pull on the path between the epoch and the window. At least
// brightest_possible_magnitude(elements).
double brightest_magnitude_along_path(const OrbitalElements& elements);

inline constexpr int kPathSamples = 1024;
inline constexpr double kFarthestSampled = 50;  // au
inline constexpr double kPathDriftMargin = 0.02;
inline constexpr double kPathDriftRatio = 0.03;

// The margins of the bound (au and a ratio).
inline constexpr double kEarthNearest = 0.983;   // the Earth's perihelion, 0.98329 au
inline constexpr double kEarthFarthest = 1.017;  // its aphelion, 1.01671 au
inline constexpr double kEarthRadius = 4.2e-5;   // 6,371 km is 4.26e-5 au
inline constexpr double kOrbitDriftMargin = 0.1;

}  // namespace quillmap

#endif  // QUILLMAP_BATCH_BRIGHTNESS_BOUND_H_
