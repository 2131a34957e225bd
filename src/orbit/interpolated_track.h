#ifndef QUILLMAP_ORBIT_INTERPOLATED_TRACK_H_
#define QUILLMAP_ORBIT_INTERPOLATED_TRACK_H_

#include <array>
#include <cstdint>
#include <functional>
#include <limits>

#include "orbit/state_vector.h"

namespace quillmap {

// A body's position at any time from positions computed on a fixed grid of
// `step_days` (t = n * step_days, t in days of TDB since J2000.0), joined by the
// polynomial through the `points` (4, a cubic, 6 or 8) grid points about t (Lagrange).
// For an orbit of angular rate omega the error is about C (step * omega)^points of the
// radius, C = 1/40 for the cubic and 1e-3 for 8 points (measured on a circle: 8 points
// at a fortieth of the period, 4e-10). Only grid points within [first_day, last_day] are
// used: near either end the points are the nearest `points` inside, the polynomial then
// extrapolating a little less well. Positions only: the polynomial of positions is the
// more exact where the source's velocities are not the rate of its positions.
// The positions are kept in a ring of 512 grid points, so memory stays flat however long
// the run, while an integration step that spans many grid points reuses them; the ring
// may be filled from outside (`store`), so that bodies whose grids share an instant are
// computed together.
class InterpolatedTrack {
 public:
  // `position_at(t)`: the body's position (au) at t, days of TDB since J2000.0.
  InterpolatedTrack(std::function<Vector3(double)> position_at, double step_days, int points = 4,
                    double first_day = -std::numeric_limits<double>::infinity(),
                    double last_day = std::numeric_limits<double>::infinity());

  // The grid points about t and their weights, which tracks of the same grid share.
  struct Weights {
    std::int64_t first = 0;
    double w[8] = {};
  };
  Weights weights_at(double t) const;
  // The position those weights give (the grid points computed where not held).
  Vector3 combine(const Weights& weights);

  // The interpolated position (au) at t.
  Vector3 position_at(double t) { return combine(weights_at(t)); }

  double step_days() const { return step_; }
  // Whether grid point `index` is held, and its position stored.
  bool holds(std::int64_t index) const {
    return ring_[static_cast<std::size_t>(index & (kRingSize - 1))].index == index;
  }
  void store(std::int64_t index, const Vector3& position);
  // The position of grid point `index` (held).
  const Vector3& held(std::int64_t index) const {
    return ring_[static_cast<std::size_t>(index & (kRingSize - 1))].position;
  }

 private:
  struct Node {
    std::int64_t index = INT64_MIN;
    Vector3 position{};
  };
  const Vector3& node(std::int64_t index);

  std::function<Vector3(double)> position_at_;
  static constexpr int kMaxPoints = 8;
  double step_;
  int points_;
  std::int64_t first_index_;
  std::int64_t last_index_;
  static constexpr std::int64_t kRingSize = 512;  // a power of two
  std::array<Node, kRingSize> ring_;
};

}  // namespace quillmap

#endif  // QUILLMAP_ORBIT_INTERPOLATED_TRACK_H_
