#include "chart/constellation_labels.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "astronomy/angle_units.h"
#include "chart/constellation_full_names.h"

namespace quillmap {

namespace {

constexpr double kNameSize = 11;
constexpr double kTrackNameSize = 14;
constexpr double kInsideScales[] = {1.0, 0.8, 0.65};
constexpr double kBesideScales[] = {0.8, 0.65};
// The track's points a name is placed by are at most this many of those in its
// constellation, spread evenly over them.
constexpr std::size_t kMostAnchors = 64;
// Beside the track: rings about each of those points, this far apart, out to the
// farthest, each tried in kDirections directions.
constexpr double kFirstRing = 6;
constexpr double kRingStep = 4;
constexpr double kFarthestRing = 160;
constexpr int kDirections = 16;
constexpr double kLeaderGap = 3;  // between the track's point and its leader line

// What a name must keep clear of.
struct Surroundings {
  const SkyRaster& raster;
  const TrackIndex& track_index;
  const Box& plot;
  const std::vector<ChartText>& texts;
  const std::vector<Polyline>& leaders;
};

double squared_distance(PlanePoint a, PlanePoint b) {
  return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}

// True when `box` lies inside the plot, keeps clear of the texts and the leader lines,
// and of the track with its dots and its start and end marks.
bool clear_spot(const Box& box, const Surroundings& around) {
  if (!around.plot.contains(box.grown(3)) || !clear_of(box, around.texts, 3)) return false;
  for (const Polyline& leader : around.leaders) {
    if (meets(leader.front(), leader.back(), box.grown(2))) return false;
  }
  return !around.track_index.meets(box.grown(6));
}

// The first place for `text` at the centre of one of `cells` (in the order given) that
// is clear and lies wholly inside the constellation `index`, with a little room to
// spare up to its boundary.
std::optional<ChartText> name_inside(const std::vector<std::size_t>& cells, int index,
                                     const std::string& text, double size, TextRole role,
                                     const Surroundings& around) {
  const SkyRaster& raster = around.raster;
  const double width = text_width(text, size);
  for (const std::size_t cell : cells) {
    const int column = static_cast<int>(cell % static_cast<std::size_t>(raster.columns()));
    const int row = static_cast<int>(cell / static_cast<std::size_t>(raster.columns()));
    const PlanePoint c = raster.centre_of(column, row);
    ChartText label = text_at(text, c.x - width / 2, c.y, size, role);
    const Box box = label.box();
    if (!clear_spot(box, around)) continue;
    // Every cell centre within half a cell of the box is the constellation's: a boundary
    // between its cells and another's then passes outside the box.
    int c0, c1, r0, r1;
    raster.cells_in(box.grown(raster.cell() / 2), c0, c1, r0, r1);
    bool own = true;
    for (int r = r0; r <= r1 && own; ++r) {
      for (int k = c0; k <= c1 && own; ++k) own = raster.name_index(k, r) == index;
    }
    // A part of another constellation narrower than a cell, which the whole sky draws
    // near the poles, can still cross the box between the cells' centres.
    if (!own || !raster.holds_only(box.grown(1), index)) continue;
    return label;
  }
  return std::nullopt;
}

// The point of `box` nearest to `p`.
PlanePoint nearest_of(const Box& box, PlanePoint p) {
  return {std::clamp(p.x, box.left, box.right), std::clamp(p.y, box.top, box.bottom)};
}

// True when the leader from `from` to `to` crosses no text and, past the gap about
// the track's point `at`, not the track.
bool clear_leader(PlanePoint at, PlanePoint from, PlanePoint to, const Surroundings& around) {
  for (const ChartText& other : around.texts) {
    if (meets(from, to, other.box().grown(1))) return false;
  }
  const double length = std::sqrt(squared_distance(from, to));
  const int steps = static_cast<int>(std::ceil(length / 2));
  for (int s = 0; s <= steps; ++s) {
    const double t = steps > 0 ? static_cast<double>(s) / steps : 0;
    const PlanePoint p{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
    if (squared_distance(p, at) < 6.0 * 6.0) continue;
    if (around.track_index.meets(Box{p.x, p.y, p.x, p.y}.grown(0.5))) return false;
  }
  return true;
}

// The place for `text` nearest to one of `anchors` (points of the track), clear, on a
// ring about it, with the leader line from the point to it.
std::optional<std::pair<ChartText, Polyline>> name_beside(const std::vector<PlanePoint>& anchors,
                                                          const std::string& text, double size,
                                                          const Surroundings& around) {
  const double width = text_width(text, size);
  const ChartText probe = text_at(text, 0, 0, size, TextRole::kTrackConstellation);
  const double height = probe.box().bottom - probe.box().top;
  for (double ring = kFirstRing; ring <= kFarthestRing; ring += kRingStep) {
    for (const PlanePoint at : anchors) {
      for (int d = 0; d < kDirections; ++d) {
        const double angle = 2 * kPi * d / kDirections;
        const double ux = std::cos(angle), uy = std::sin(angle);
        // The box's side (or corner) towards the point is `ring` from it.
        auto side = [](double u) { return u > 0.2 ? 1.0 : u < -0.2 ? -1.0 : 0.0; };
        const double cx = at.x + ring * ux + side(ux) * width / 2;
        const double cy = at.y + ring * uy + side(uy) * height / 2;
        ChartText label = text_at(text, cx - width / 2, cy, size, TextRole::kTrackConstellation);
        const Box box = label.box();
        if (!clear_spot(box, around)) continue;
        const PlanePoint to = nearest_of(box.grown(1), at);
        const double length = std::sqrt(squared_distance(at, to));
        if (length < 2 * kLeaderGap) continue;  // too short to be seen
        const PlanePoint from{at.x + (to.x - at.x) * kLeaderGap / length,
                              at.y + (to.y - at.y) * kLeaderGap / length};
        if (!clear_leader(at, from, to, around)) continue;
        return std::pair{std::move(label), Polyline{from, to}};
      }
    }
  }
  return std::nullopt;
}

// At most kMostAnchors of `points`, spread evenly over them.
std::vector<PlanePoint> spread_over(const std::vector<PlanePoint>& points) {
  if (points.size() <= kMostAnchors) return points;
  std::vector<PlanePoint> spread;
  for (std::size_t k = 0; k < kMostAnchors; ++k) {
    spread.push_back(points[k * (points.size() - 1) / (kMostAnchors - 1)]);
  }
  return spread;
}

// The points of the track in the plot whose records carry `name`, at most kMostAnchors.
std::vector<PlanePoint> anchors_of(const ConstellationName& name, const NamedTrack& track,
                                   const Box& plot) {
  std::vector<PlanePoint> in_it;
  for (std::size_t i = 0; i < track.line.size(); ++i) {
    if (track.records[i].constellation == name && plot.contains(track.line[i])) {
      in_it.push_back(track.line[i]);
    }
  }
  return spread_over(in_it);
}

// `cells` ordered by their centres' distance to the nearest of `towards`.
void order_by_distance(std::vector<std::size_t>& cells, const std::vector<PlanePoint>& towards,
                       const SkyRaster& raster) {
  std::vector<std::pair<double, std::size_t>> keyed;
  keyed.reserve(cells.size());
  for (const std::size_t cell : cells) {
    const int column = static_cast<int>(cell % static_cast<std::size_t>(raster.columns()));
    const int row = static_cast<int>(cell / static_cast<std::size_t>(raster.columns()));
    const PlanePoint c = raster.centre_of(column, row);
    double nearest = std::numeric_limits<double>::infinity();
    for (const PlanePoint p : towards) nearest = std::min(nearest, squared_distance(c, p));
    keyed.emplace_back(nearest, cell);
  }
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::size_t k = 0; k < keyed.size(); ++k) cells[k] = keyed[k].second;
}

// The middle of `cells`' centres.
PlanePoint middle_of(const std::vector<std::size_t>& cells, const SkyRaster& raster) {
  double sum_x = 0, sum_y = 0;
  for (const std::size_t cell : cells) {
    const int column = static_cast<int>(cell % static_cast<std::size_t>(raster.columns()));
    const int row = static_cast<int>(cell / static_cast<std::size_t>(raster.columns()));
    const PlanePoint c = raster.centre_of(column, row);
    sum_x += c.x;
    sum_y += c.y;
  }
  const double count = static_cast<double>(cells.size());
  return {sum_x / count, sum_y / count};
}

}  // namespace

void add_constellation_names(const SkyRaster& raster, const ConstellationNameSet& on_track,
                             const NamedTrack& track, const Box& plot,
                             std::vector<ChartText>& texts, std::vector<Polyline>& leaders) {
  const std::size_t names = raster.names().size();
  std::vector<std::vector<std::size_t>> cells(names);
  for (int row = 0; row < raster.rows(); ++row) {
    for (int column = 0; column < raster.columns(); ++column) {
      const int index = raster.name_index(column, row);
      if (index < 0) continue;
      cells[static_cast<std::size_t>(index)].push_back(
          static_cast<std::size_t>(row) * static_cast<std::size_t>(raster.columns()) +
          static_cast<std::size_t>(column));
    }
  }
  auto on = [&](std::size_t index) { return on_track.count(raster.names()[index]) > 0; };
  std::vector<std::size_t> order(names);
  for (std::size_t index = 0; index < names; ++index) order[index] = index;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    if (on(a) != on(b)) return on(a);
    return cells[a].size() > cells[b].size();
  });
  const Surroundings around{raster, track.index, plot, texts, leaders};
  // The names of the track first, each inside its constellation where it can be; those
  // that find no room there are then placed beside the track, before the others take
  // the room by it.
  std::vector<std::pair<std::string, std::vector<PlanePoint>>> unplaced;
  auto place = [&](std::size_t index) {
    const std::string full(full_constellation_name(raster.names()[index]));
    if (full.empty()) return;
    const bool by_track = on(index);
    // A constellation whose records were all thinned away from the drawn track is named
    // as one the track does not pass through, inside it or not at all: a leader would
    // point at a part of the track elsewhere.
    std::vector<PlanePoint> anchors;
    if (by_track) anchors = anchors_of(raster.names()[index], track, plot);
    order_by_distance(
        cells[index],
        anchors.empty() ? std::vector<PlanePoint>{middle_of(cells[index], raster)} : anchors,
        raster);
    const TextRole role = by_track ? TextRole::kTrackConstellation : TextRole::kConstellation;
    for (const double scale : kInsideScales) {
      auto label = name_inside(cells[index], static_cast<int>(index), full,
                               (by_track ? kTrackNameSize : kNameSize) * scale, role, around);
      if (label) {
        texts.push_back(std::move(*label));
        return;
      }
    }
    if (by_track && !anchors.empty()) unplaced.emplace_back(full, std::move(anchors));
  };
  std::size_t k = 0;
  for (; k < order.size() && on(order[k]); ++k) place(order[k]);
  for (const auto& [text, at] : unplaced) {
    for (const double scale : kBesideScales) {
      auto beside = name_beside(at, text, kTrackNameSize * scale, around);
      if (beside) {
        texts.push_back(std::move(beside->first));
        leaders.push_back(std::move(beside->second));
        break;
      }
    }
  }
  for (; k < order.size(); ++k) place(order[k]);
}

}  // namespace quillmap
