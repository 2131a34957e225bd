#include "orbit/interpolated_track.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace quillmap {

namespace {

// 1 / prod_{j != k} (k - j) for the nodes 0 ... n - 1: (-1)^(n-1-k) / (k! (n-1-k)!).
struct LagrangeDenominators {
  std::array<std::array<double, 8>, 9> inverse{};
  LagrangeDenominators() {
    for (int n = 1; n <= 8; ++n) {
      for (int k = 0; k < n; ++k) {
        double product = 1;
        for (int j = 0; j < n; ++j) {
          if (j != k) product *= k - j;
        }
        inverse[static_cast<std::size_t>(n)][static_cast<std::size_t>(k)] = 1 / product;
      }
    }
  }
};
const LagrangeDenominators kDenominators;

std::int64_t index_bound(double day, double step, bool first) {
  if (!std::isfinite(day)) return first ? INT64_MIN / 2 : INT64_MAX / 2;
  return static_cast<std::int64_t>(first ? std::ceil(day / step) : std::floor(day / step));
}

}  // namespace

InterpolatedTrack::InterpolatedTrack(std::function<Vector3(double)> position_at, double step_days,
                                     int points, double first_day, double last_day)
    : position_at_(std::move(position_at)),
      step_(step_days),
      points_(points >= 4 && points <= kMaxPoints && points % 2 == 0 ? points : 4),
      first_index_(index_bound(first_day, step_days, true)),
      last_index_(index_bound(last_day, step_days, false)) {}

void InterpolatedTrack::store(std::int64_t index, const Vector3& position) {
  Node& slot = ring_[static_cast<std::size_t>(index & (kRingSize - 1))];
  slot.index = index;
  slot.position = position;
}

const Vector3& InterpolatedTrack::node(std::int64_t index) {
  Node& slot = ring_[static_cast<std::size_t>(index & (kRingSize - 1))];
  if (slot.index != index) {
    // The source may store other nodes, this one among them, before it returns.
    const Vector3 position = position_at_(static_cast<double>(index) * step_);
    slot.position = position;
    slot.index = index;
  }
  return slot.position;
}

InterpolatedTrack::Weights InterpolatedTrack::weights_at(double t) const {
  const double grid = t / step_;
  // The nodes index - (points / 2 - 1) ... index + points / 2 about t, moved inside the
  // span held; u is t's place among them, counted from the first.
  std::int64_t first = static_cast<std::int64_t>(std::floor(grid)) - (points_ / 2 - 1);
  first = std::max(first, first_index_);
  first = std::min(first, last_index_ - (points_ - 1));
  const double u = grid - static_cast<double>(first);
  // w_k = prod_{j != k} (u - j) / (k - j), by the products before and after k.
  double before[kMaxPoints + 1], after[kMaxPoints + 1];
  before[0] = 1;
  for (int j = 0; j < points_; ++j) before[j + 1] = before[j] * (u - j);
  after[points_] = 1;
  for (int j = points_ - 1; j >= 0; --j) after[j] = after[j + 1] * (u - j);
  const auto& inverse = kDenominators.inverse[static_cast<std::size_t>(points_)];
  Weights weights;
  weights.first = first;
  for (int k = 0; k < points_; ++k) {
    weights.w[k] = before[k] * after[k + 1] * inverse[static_cast<std::size_t>(k)];
  }
  return weights;
}

Vector3 InterpolatedTrack::combine(const Weights& weights) {
  Vector3 out{};
  for (int k = 0; k < points_; ++k) {
    const double w = weights.w[k];
    const Vector3& p = node(weights.first + k);
    out[0] += w * p[0];
    out[1] += w * p[1];
    out[2] += w * p[2];
  }
  return out;
}

}  // namespace quillmap
