#include "chart/chart_framing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kRadiansPerDegree = std::numbers::pi / 180;

// The distance on the projection's plane, at one unit a radian, of a point `degrees`
// from the centre.
double plane_distance(double degrees) { return 2 * std::tan(degrees * kRadiansPerDegree / 2); }

// The box around the track on the plane of a projection about `centre` at one unit a
// radian; an empty track or one wholly behind the centre gives the box of the centre.
Box extent_about(const SkyVector& centre, const std::vector<SkyVector>& directions) {
  const StereographicProjection unit(centre, 1.0, {0, 0});
  Box box{0, 0, 0, 0};
  bool any = false;
  for (const SkyVector& v : directions) {
    const auto p = unit.to_plane(v);
    if (!p) continue;
    if (!any) box = {p->x, p->y, p->x, p->y};
    any = true;
    box = {std::min(box.left, p->x), std::min(box.top, p->y), std::max(box.right, p->x),
           std::max(box.bottom, p->y)};
  }
  return box;
}

}  // namespace

StereographicProjection frame_track(const std::vector<SkyVector>& directions,
                                    const SkyVector& direction_sum, const Box& plot) {
  SkyVector centre{1, 0, 0};
  if (!directions.empty()) {
    // A track that runs all round the sky sums to next to nothing: its first point then.
    const double length = std::sqrt(dot(direction_sum, direction_sum));
    centre = length > 1e-9 ? normalised(direction_sum) : directions.front();
    const Box first = extent_about(centre, directions);
    centre = StereographicProjection(centre, 1.0, {0, 0})
                 .to_sky({(first.left + first.right) / 2, (first.top + first.bottom) / 2});
  }
  const Box extent = extent_about(centre, directions);
  const double width = plot.right - plot.left, height = plot.bottom - plot.top;
  auto half_field = [](double half_track) {
    return std::min(half_track * 1.1 + plane_distance(1.0), plane_distance(120.0));
  };
  double half_width = half_field(std::max(-extent.left, extent.right));
  double half_height = half_field(std::max(-extent.top, extent.bottom));
  // The smaller side of the plot spans at least 10 degrees.
  const double least = plane_distance(5.0);
  if (width <= height) {
    half_width = std::max(half_width, least);
  } else {
    half_height = std::max(half_height, least);
  }
  const double units_per_radian = std::min(width / 2 / half_width, height / 2 / half_height);
  return StereographicProjection(centre, units_per_radian,
                                 {(plot.left + plot.right) / 2, (plot.top + plot.bottom) / 2});
}
