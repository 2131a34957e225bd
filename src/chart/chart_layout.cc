#include "chart/chart_layout.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "astronomy/angle_units.h"
#include "chart/boundary_edges.h"
#include "chart/chart_date.h"
#include "chart/chart_equinox.h"
#include "chart/chart_framing.h"
#include "chart/constellation_labels.h"
#include "chart/coordinate_grid.h"
#include "chart/date_labels.h"
#include "chart/sky_raster.h"
#include "chart/track_index.h"

namespace quillmap {

namespace {

constexpr Box kPlot{20, 56, 980, 700};
constexpr double kRasterCell = 8;
constexpr double kTitleSize = 17;
constexpr double kCaptionSize = 11;
constexpr double kLineSpacing = 1.0;  // least distance between points of the track line
constexpr double kDotSpacing = 5.0;   // least distance between dots
constexpr std::size_t kLongestObjectName = 40;
// Two records farther apart than this are joined along the great circle, in pieces of
// at most kPathStep: the shortest way between them on the sky, in any projection (a
// straight piece this short is no farther than a fraction of a unit from it).
constexpr double kLongestStraightPiece = 5.0 * kRadiansPerDegree;
constexpr double kPathStep = 1.0 * kRadiansPerDegree;
// At most this many points are added along great circles; a track that would take more
// (one that jumps across the sky from record to record) is drawn in straight pieces.
constexpr std::size_t kMostPathPoints = 20000;

// Under the equinox of date: the hour halfway between the first and the last date.
std::optional<TrackDate> middle_date(const TrackSummary& track) {
  if (track.equinox.kind != Equinox::Kind::kOfDate || !track.first_date || !track.last_date) {
    return std::nullopt;
  }
  const auto first = calendar_hour_of(*track.first_date);
  const auto last = calendar_hour_of(*track.last_date);
  if (!first || !last) return std::nullopt;
  const long first_hour = hour_number(*first), last_hour = hour_number(*last);
  const auto middle = hour_numbered(first_hour + (last_hour - first_hour) / 2);
  if (!middle) return std::nullopt;
  return track_date_of(*middle);
}

void lay_out_boundaries(const TrackSummary& track, const BoundaryTable& table,
                        ChartEquinox& equinox, ChartLayout& layout) {
  for (const BoundaryEdge& edge : boundary_edges(table)) {
    std::vector<SkyVector> directions;
    for (const SkyPosition& p : edge_points(edge)) {
      directions.push_back(equinox.from_table(direction_of(p)));
    }
    const std::vector<Polyline> parts = projected_parts(layout.projection, directions);
    for (const Polyline& part : parts) {
      for (Polyline& inside : clipped_to(part, layout.plot)) {
        layout.boundary_lines.push_back(std::move(inside));
      }
    }
    for (const ConstellationName& side : {edge.below, edge.above}) {
      if (!track.constellations.count(side)) continue;
      auto& outline = layout.outlines[side];
      outline.insert(outline.end(), parts.begin(), parts.end());
    }
  }
}

// Directions between `a` and `b` (unit vectors), `a` left out and `b` kept: along the
// great circle at most kPathStep apart when they are more than kLongestStraightPiece
// apart (and not all but opposite, where the circle is not defined), else `b` alone.
std::vector<SkyVector> along_great_circle(const SkyVector& a, const SkyVector& b) {
  const double angle = angle_between(a, b);
  if (angle <= kLongestStraightPiece || angle > kPi - kLongestStraightPiece) return {b};
  const int pieces = static_cast<int>(std::ceil(angle / kPathStep));
  std::vector<SkyVector> directions;
  for (int k = 1; k < pieces; ++k) {
    const double t = static_cast<double>(k) / pieces;
    const double from_a = std::sin((1 - t) * angle), from_b = std::sin(t * angle);
    directions.push_back(normalised({from_a * a[0] + from_b * b[0], from_a * a[1] + from_b * b[1],
                                     from_a * a[2] + from_b * b[2]}));
  }
  directions.push_back(b);
  return directions;
}

// The number of points along_great_circle would add between the kept records.
std::size_t added_path_points(const std::vector<ThinnedTrack::Kept>& kept) {
  std::size_t added = 0;
  for (std::size_t i = 1; i < kept.size(); ++i) {
    const double angle = angle_between(kept[i - 1].direction, kept[i].direction);
    if (angle > kLongestStraightPiece && angle <= kPi - kLongestStraightPiece) {
      added += static_cast<std::size_t>(std::ceil(angle / kPathStep));
    }
  }
  return added;
}

// The track line through the kept records at least kLineSpacing apart, the first and
// the last always; dots at least kDotSpacing apart, in the plot; the path drawn through
// the records of the line.
void lay_out_track(const TrackSummary& track, ChartLayout& layout) {
  std::optional<PlanePoint> last_dot;
  const SkyVector* previous = nullptr;
  const bool along_great_circles = added_path_points(track.kept) <= kMostPathPoints;
  for (std::size_t i = 0; i < track.kept.size(); ++i) {
    const SkyVector& direction = track.kept[i].direction;
    const auto at = layout.projection.to_plane(direction);
    if (!at) continue;
    const bool last = i + 1 == track.kept.size();
    if (!layout.track_line.empty() && !last &&
        std::hypot(at->x - layout.track_line.back().x, at->y - layout.track_line.back().y) <
            kLineSpacing &&
        layout.projection.joins(*previous, direction)) {
      continue;
    }
    if (!previous) {
      layout.track_path.push_back({*at});
    } else {
      SkyVector from = *previous;
      const std::vector<SkyVector> path = along_great_circles
                                              ? along_great_circle(*previous, direction)
                                              : std::vector<SkyVector>{direction};
      for (const SkyVector& v : path) {
        const auto p = layout.projection.to_plane(v);
        if (!p) continue;
        if (!layout.projection.joins(from, v)) layout.track_path.emplace_back();
        layout.track_path.back().push_back(*p);
        from = v;
      }
    }
    previous = &direction;
    layout.track_line.push_back(*at);
    layout.track_records.push_back(track.kept[i].point);
    if (!layout.plot.contains(*at)) continue;
    if (!last_dot || last || std::hypot(at->x - last_dot->x, at->y - last_dot->y) >= kDotSpacing) {
      layout.dots.push_back(layout.track_line.size() - 1);
      last_dot = *at;
    }
  }
}

std::string title_text(const TrackSummary& track) {
  std::string title = shortened(printable_text(track.object_name), kLongestObjectName);
  if (track.first_date && track.last_date) {
    title +=
        "   " + date_text(*track.first_date, true) + " to " + date_text(*track.last_date, true);
  } else {
    title += "   no positions";
  }
  return title + "   equinox " + equinox_text(track.equinox);
}

std::string count_text(std::size_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

std::vector<std::string> caption_lines(const TrackSummary& track, const ChartLayout& layout) {
  std::string first = count_text(track.records, "record", "records") + ", " +
                      count_text(layout.dots.size(), "dot", "dots") + " drawn";
  // The marks of the start and the end are told only where they are drawn.
  if (!layout.dots.empty()) first += "; start: ring, end: square";
  if (track.off_sky > 0) {
    first += "; " + count_text(track.off_sky, "record", "records") + " off the sky not drawn";
  }
  if (track.brightest && track.faintest) {
    first += "; magnitudes " + fixed_number(*track.brightest, 1) + " to " +
             fixed_number(*track.faintest, 1);
  }
  std::string second = "Constellation boundaries of Roman (1987), B1875.0";
  if (layout.boundary_date) {
    second += ", precessed to the mean equinox of " + date_text(*layout.boundary_date, true) + " " +
              std::to_string(layout.boundary_date->hour) + "h (the middle of the track)";
  } else if (!is_table_equinox(track.equinox)) {
    second += ", precessed to " + equinox_text(track.equinox);
  }
  return {first, second};
}

}  // namespace

ChartLayout lay_out_chart(const TrackSummary& track, const BoundaryTable& table) {
  std::vector<SkyVector> directions;
  directions.reserve(track.kept.size());
  for (const ThinnedTrack::Kept& kept : track.kept) directions.push_back(kept.direction);
  ChartLayout layout(kPlot, frame_track(directions, kPlot));
  ChartEquinox equinox(track.equinox, middle_date(track));
  layout.boundary_date = equinox.date();

  lay_out_boundaries(track, table, equinox, layout);
  lay_out_track(track, layout);
  const SkyRaster raster(layout.plot, kRasterCell, layout.projection, equinox, table);
  const std::vector<GridLine> grid = coordinate_grid(layout.projection, layout.plot, raster);
  for (const GridLine& line : grid) {
    layout.grid_lines.insert(layout.grid_lines.end(), line.parts.begin(), line.parts.end());
  }

  layout.texts.push_back(
      text_at(title_text(track), kPlot.left, kPlot.top / 2, kTitleSize, TextRole::kTitle));
  const TrackIndex track_index(layout.track_path, layout.plot);
  for (const std::size_t labelled : add_date_labels(layout.track_line, layout.track_records,
                                                    track_index, layout.plot, layout.texts)) {
    if (layout.plot.contains(layout.track_line[labelled]) &&
        !std::binary_search(layout.dots.begin(), layout.dots.end(), labelled)) {
      layout.dots.insert(std::lower_bound(layout.dots.begin(), layout.dots.end(), labelled),
                         labelled);
    }
  }
  const std::vector<std::string> caption = caption_lines(track, layout);
  for (std::size_t i = 0; i < caption.size(); ++i) {
    layout.texts.push_back(text_at(caption[i], kPlot.left,
                                   kPlot.bottom + 14 + 16 * static_cast<double>(i), kCaptionSize,
                                   TextRole::kCaption));
  }
  add_grid_labels(grid, layout.projection, layout.plot, layout.texts);
  add_constellation_names(raster, track.constellations,
                          {layout.track_line, layout.track_records, track_index}, layout.plot,
                          layout.texts, layout.leader_lines);
  return layout;
}

}  // namespace quillmap
