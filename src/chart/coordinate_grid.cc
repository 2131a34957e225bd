#include "chart/coordinate_grid.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "astronomy/angle_units.h"

namespace quillmap {

namespace {

constexpr double kLabelSize = 10;

// What of the sky the plot shows, and the steps of the grid over it.
struct GridPlan {
  double ra_from;  // hours, may be below 0 or above 24: the line runs from here east
  double ra_to;
  double ra_step_minutes;
  double dec_from;
  double dec_to;
  double dec_step;
  bool all_round;  // the view holds every right ascension
};

// The smallest of `ladder` (ascending) at least `least`, or the largest.
double step_from(const std::vector<double>& ladder, double least) {
  for (const double step : ladder) {
    if (step >= least) return step;
  }
  return ladder.back();
}

GridPlan plan_grid(const ChartProjection& projection, const Box& plot, const SkyRaster& raster) {
  const double centre_ra = position_of(projection.centre()).ra_hours;
  double ra_low = 0, ra_high = 0, dec_low = kDegreesAtThePole, dec_high = -kDegreesAtThePole;
  for (int row = 0; row < raster.rows(); ++row) {
    for (int column = 0; column < raster.columns(); ++column) {
      if (raster.name_index(column, row) < 0) continue;  // no sky there
      const SkyPosition& p = raster.position(column, row);
      double offset = std::fmod(p.ra_hours - centre_ra + 1.5 * kHoursPerCircle, kHoursPerCircle) -
                      kHoursPerCircle / 2;
      ra_low = std::min(ra_low, offset);
      ra_high = std::max(ra_high, offset);
      dec_low = std::min(dec_low, p.dec_degrees);
      dec_high = std::max(dec_high, p.dec_degrees);
    }
  }
  for (const double pole : {1.0, -1.0}) {
    const auto at = projection.to_plane({0, 0, pole});
    if (at && plot.contains(*at)) {
      ra_low = -kHoursPerCircle / 2;
      ra_high = kHoursPerCircle / 2;
      (pole > 0 ? dec_high : dec_low) = kDegreesAtThePole * pole;
    }
  }
  GridPlan plan;
  plan.ra_step_minutes =
      step_from({2, 4, 5, 10, 15, 20, 30, 60, 120, 180, 360}, (ra_high - ra_low) * 60 / 8);
  plan.dec_step = step_from({1, 2, 5, 10, 15, 30}, (dec_high - dec_low) / 7);
  const double ra_step = plan.ra_step_minutes / 60;
  plan.ra_from = std::floor((centre_ra + ra_low) / ra_step) * ra_step;
  plan.ra_to = std::ceil((centre_ra + ra_high) / ra_step) * ra_step;
  plan.all_round = ra_high - ra_low >= kHoursPerCircle - ra_step;
  if (plan.all_round) plan.ra_to = plan.ra_from + kHoursPerCircle;
  plan.dec_from = std::max(-kDegreesAtThePole, std::floor(dec_low / plan.dec_step) * plan.dec_step);
  plan.dec_to = std::min(kDegreesAtThePole, std::ceil(dec_high / plan.dec_step) * plan.dec_step);
  return plan;
}

// The chart points of `positions`, in parts as projected_parts cuts them.
std::vector<Polyline> projected(const ChartProjection& projection,
                                const std::vector<SkyPosition>& positions) {
  std::vector<SkyVector> directions;
  directions.reserve(positions.size());
  for (const SkyPosition& p : positions) directions.push_back(direction_of(p));
  return projected_parts(projection, directions);
}

// A grid line as planned: its points on the sky.
struct PlannedLine {
  std::vector<SkyPosition> positions;
  std::string label;
  bool is_meridian;
  double value;
};

std::string hours_text(double ra_hours) {
  const long minutes =
      std::lround(
          std::fmod(std::fmod(ra_hours, kHoursPerCircle) + kHoursPerCircle, kHoursPerCircle) * 60) %
      1440;
  std::string text = std::to_string(minutes / 60) + "h";
  if (minutes % 60 != 0) {
    text += (minutes % 60 < 10 ? "0" : "") + std::to_string(minutes % 60) + "m";
  }
  return text;
}

std::string degrees_text(double dec_degrees) {
  const long degrees = std::lround(dec_degrees);
  return (degrees > 0   ? "+"
          : degrees < 0 ? "-"
                        : "") +
         std::to_string(std::labs(degrees)) + "\xc2\xb0";
}

std::vector<PlannedLine> plan_lines(const GridPlan& plan) {
  std::vector<PlannedLine> lines;
  const double ra_step = plan.ra_step_minutes / 60;
  // All round, the last meridian would be the first again.
  const long meridians =
      std::lround((plan.ra_to - plan.ra_from) / ra_step) - (plan.all_round ? 1 : 0);
  // Meridians run a step of declination past the parallels, so that each reaches the
  // plot's edge (the parallels' range is found from the cells' centres, half a cell in
  // from it), and stop a degree short of a pole, where they would all meet.
  const double dec_from = std::max(plan.dec_from - plan.dec_step, -89.0);
  const double dec_to = std::min(plan.dec_to + plan.dec_step, 89.0);
  for (long k = 0; k <= meridians; ++k) {
    const double ra = plan.ra_from + static_cast<double>(k) * ra_step;
    PlannedLine line{
        {}, hours_text(ra), true, std::fmod(ra + 2 * kHoursPerCircle, kHoursPerCircle)};
    const long pieces = std::max(1L, std::lround((dec_to - dec_from) / 0.1));
    for (long i = 0; i <= pieces; ++i) {
      line.positions.push_back(
          {std::fmod(ra + 2 * kHoursPerCircle, kHoursPerCircle),
           dec_from + (dec_to - dec_from) * static_cast<double>(i) / static_cast<double>(pieces)});
    }
    lines.push_back(std::move(line));
  }
  const long parallels = std::lround((plan.dec_to - plan.dec_from) / plan.dec_step);
  const double ra_to = plan.ra_to;
  for (long k = 0; k <= parallels; ++k) {
    const double dec = plan.dec_from + static_cast<double>(k) * plan.dec_step;
    if (std::abs(dec) >= kDegreesAtThePole) continue;
    PlannedLine line{{}, degrees_text(dec), false, dec};
    const long pieces = std::max(1L, std::lround((ra_to - plan.ra_from) * 60));
    for (long i = 0; i <= pieces; ++i) {
      const double ra = plan.ra_from + (ra_to - plan.ra_from) * static_cast<double>(i) /
                                           static_cast<double>(pieces);
      line.positions.push_back({std::fmod(ra + 2 * kHoursPerCircle, kHoursPerCircle), dec});
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

enum class Side { kBottom, kTop, kLeft, kRight, kNone };

Side side_of(PlanePoint p, const Box& plot) {
  constexpr double kNear = 1e-6;
  if (std::abs(p.y - plot.bottom) < kNear) return Side::kBottom;
  if (std::abs(p.y - plot.top) < kNear) return Side::kTop;
  if (std::abs(p.x - plot.left) < kNear) return Side::kLeft;
  if (std::abs(p.x - plot.right) < kNear) return Side::kRight;
  return Side::kNone;
}

ChartText label_at(const std::string& text, PlanePoint at, Side side, const Box& plot) {
  const double width = text_width(text, kLabelSize);
  auto within = [&](double left) {
    return std::clamp(left, plot.left + 2, plot.right - 2 - width);
  };
  switch (side) {
    case Side::kBottom:
      return text_at(text, within(at.x - width / 2), plot.bottom - 8, kLabelSize,
                     TextRole::kGridLabel);
    case Side::kTop:
      return text_at(text, within(at.x - width / 2), plot.top + 8, kLabelSize,
                     TextRole::kGridLabel);
    case Side::kLeft:
      return text_at(text, plot.left + 3, std::clamp(at.y, plot.top + 8, plot.bottom - 8),
                     kLabelSize, TextRole::kGridLabel);
    default:
      return text_at(text, plot.right - 3 - width, std::clamp(at.y, plot.top + 8, plot.bottom - 8),
                     kLabelSize, TextRole::kGridLabel);
  }
}

bool has_room(const ChartText& label, const Box& plot, const std::vector<ChartText>& texts) {
  const Box box = label.box();
  return plot.contains(box) && clear_of(box, texts, 2);
}

}  // namespace

std::vector<GridLine> coordinate_grid(const ChartProjection& projection, const Box& plot,
                                      const SkyRaster& raster) {
  std::vector<GridLine> grid;
  for (const PlannedLine& planned : plan_lines(plan_grid(projection, plot, raster))) {
    GridLine line{planned.label, planned.is_meridian, planned.value, {}};
    for (const Polyline& part : projected(projection, planned.positions)) {
      for (Polyline& inside : clipped_to(part, plot)) line.parts.push_back(std::move(inside));
    }
    grid.push_back(std::move(line));
  }
  return grid;
}

namespace {

// The ends of the parts of `line` and the sides of `plot` they lie on.
std::vector<std::pair<PlanePoint, Side>> ends_of(const GridLine& line, const Box& plot) {
  std::vector<std::pair<PlanePoint, Side>> ends;
  for (const Polyline& inside : line.parts) {
    for (const PlanePoint end : {inside.front(), inside.back()}) {
      ends.emplace_back(end, side_of(end, plot));
    }
  }
  return ends;
}

// In a field, the side whose row holds the labels of the meridians (`meridians`) or of
// the parallels: of the two sides across from each other that the kind's labels may
// take (bottom and top, or left and right), the first unless more than twice as many
// of their lines end on the second. Each kind keeps to its own row.
Side label_side(const std::vector<GridLine>& grid, const Box& plot, bool meridians) {
  const Side first = meridians ? Side::kBottom : Side::kLeft;
  const Side second = meridians ? Side::kTop : Side::kRight;
  int on_first = 0, on_second = 0;
  for (const GridLine& line : grid) {
    if (line.is_meridian != meridians) continue;
    bool at_first = false, at_second = false;
    for (const auto& [end, side] : ends_of(line, plot)) {
      at_first = at_first || side == first;
      at_second = at_second || side == second;
    }
    on_first += at_first ? 1 : 0;
    on_second += at_second ? 1 : 0;
  }
  return on_second > 2 * on_first ? second : first;
}

// The band along `side` of `plot` that the labels there take: `depth` deep.
Box band_along(Side side, const Box& plot, double depth) {
  switch (side) {
    case Side::kBottom:
      return {plot.left, plot.bottom - depth, plot.right, plot.bottom};
    case Side::kTop:
      return {plot.left, plot.top, plot.right, plot.top + depth};
    case Side::kLeft:
      return {plot.left, plot.top, plot.left + depth, plot.bottom};
    default:
      return {plot.right - depth, plot.top, plot.right, plot.bottom};
  }
}

// In a field: the label at an end of the line on `side`, the row of its kind, kept out
// of `other_row`, the band of the other kind's labels.
void add_field_label(const GridLine& line, Side side, const Box& other_row, const Box& plot,
                     std::vector<ChartText>& texts) {
  for (const auto& [end, end_side] : ends_of(line, plot)) {
    if (end_side != side) continue;
    const ChartText label = label_at(line.label, end, side, plot);
    if (!label.box().overlaps(other_row) && has_room(label, plot, texts)) {
      texts.push_back(label);
      return;
    }
  }
}

// On the whole sky: a meridian's label just below the equator, a parallel's beyond its
// end at the ellipse's left edge, else its right.
void add_whole_sky_label(const GridLine& line, const ChartProjection& projection, const Box& plot,
                         std::vector<ChartText>& texts) {
  const double width = text_width(line.label, kLabelSize);
  std::vector<ChartText> candidates;
  if (line.is_meridian) {
    if (const auto at = projection.to_plane(direction_of({line.value, 0}))) {
      candidates.push_back(
          text_at(line.label, at->x - width / 2, at->y + 8, kLabelSize, TextRole::kGridLabel));
    }
  } else if (!line.parts.empty()) {
    PlanePoint left = line.parts.front().front(), right = left;
    for (const Polyline& part : line.parts) {
      for (const PlanePoint end : {part.front(), part.back()}) {
        if (end.x < left.x) left = end;
        if (end.x > right.x) right = end;
      }
    }
    candidates.push_back(
        text_at(line.label, left.x - 4 - width, left.y, kLabelSize, TextRole::kGridLabel));
    candidates.push_back(
        text_at(line.label, right.x + 4, right.y, kLabelSize, TextRole::kGridLabel));
  }
  for (const ChartText& label : candidates) {
    if (has_room(label, plot, texts)) {
      texts.push_back(label);
      return;
    }
  }
}

}  // namespace

void add_grid_labels(const std::vector<GridLine>& grid, const ChartProjection& projection,
                     const Box& plot, std::vector<ChartText>& texts) {
  if (projection.is_whole_sky()) {
    for (const GridLine& line : grid) add_whole_sky_label(line, projection, plot, texts);
    return;
  }
  const Side meridian_side = label_side(grid, plot, true);
  const Side parallel_side = label_side(grid, plot, false);
  // The row of the meridians' labels is as deep as one of them and its gap to the edge;
  // the column of the parallels', as wide as the widest.
  double widest = 0;
  for (const GridLine& line : grid) {
    if (!line.is_meridian) widest = std::max(widest, text_width(line.label, kLabelSize));
  }
  const Box meridian_row = band_along(meridian_side, plot, 8 + kLabelSize);
  const Box parallel_column = band_along(parallel_side, plot, 3 + widest + 2);
  for (const GridLine& line : grid) {
    if (line.is_meridian) {
      add_field_label(line, meridian_side, parallel_column, plot, texts);
    } else {
      add_field_label(line, parallel_side, meridian_row, plot, texts);
    }
  }
}

}  // namespace quillmap
