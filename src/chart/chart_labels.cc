#include "chart/chart_labels.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "chart/chart_date.h"
#include "chart/constellation_full_names.h"

namespace {

constexpr double kDateSize = 10;
constexpr double kNameSize = 11;
constexpr double kTrackNameSize = 14;
constexpr double kLeastLabelSpacing = 45;  // between labelled points, so the track can be read

bool clear_of(const Box& box, const std::vector<ChartText>& texts, double gap) {
  for (const ChartText& other : texts) {
    if (other.box().grown(gap).overlaps(box)) return false;
  }
  return true;
}

// A step of the date labels: `days` of the month or `months`, the other 0.
struct DateStep {
  int days;
  int months;
};

constexpr DateStep kDateSteps[] = {{1, 0}, {2, 0}, {5, 0},  {10, 0}, {0, 1},  {0, 2},
                                   {0, 3}, {0, 6}, {0, 12}, {0, 24}, {0, 60}, {0, 120}};

long step_key(const TrackDate& date, const DateStep& step) {
  if (step.days > 0) return (date.year * 12L + date.month) * 100 + (date.day - 1) / step.days;
  return (date.year * 12L + date.month - 1) / step.months;
}

// The points to label under `step`, in track order.
std::vector<std::size_t> date_candidates(const std::vector<TrackPoint>& records,
                                         const DateStep& step) {
  std::vector<std::size_t> chosen{0};
  std::optional<long> previous_key;
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (!day_number(records[i].date)) continue;
    const long key = step_key(records[i].date, step);
    if (previous_key && key != *previous_key && i + 1 < records.size() && i != 0) {
      chosen.push_back(i);
    }
    previous_key = key;
  }
  if (records.size() > 1) chosen.push_back(records.size() - 1);
  return chosen;
}

// True when no two labelled points of `chosen` that follow each other are nearer than
// kLeastLabelSpacing; the last point may be, when the one before it is dropped.
bool spaced_out(const Polyline& track, std::vector<std::size_t>& chosen) {
  auto apart = [&](std::size_t a, std::size_t b) {
    return std::hypot(track[a].x - track[b].x, track[a].y - track[b].y);
  };
  if (chosen.size() > 2 && apart(chosen[chosen.size() - 2], chosen.back()) < kLeastLabelSpacing) {
    chosen.erase(chosen.end() - 2);
  }
  for (std::size_t k = 1; k + 1 < chosen.size(); ++k) {
    if (apart(chosen[k - 1], chosen[k]) < kLeastLabelSpacing) return false;
  }
  return true;
}

// The label texts of `chosen`: the year at the first, the last and where it changes.
std::vector<std::string> date_label_texts(const std::vector<TrackPoint>& records,
                                          const std::vector<std::size_t>& chosen) {
  std::vector<std::string> texts;
  int previous_year = -2;
  for (std::size_t k = 0; k < chosen.size(); ++k) {
    const TrackDate& date = records[chosen[k]].date;
    const bool with_year = k == 0 || k + 1 == chosen.size() || date.year != previous_year;
    texts.push_back(date_text(date, with_year));
    previous_year = date.year;
  }
  return texts;
}

// A place for `text` beside `at` inside `plot`, clear of `texts` and of the track.
std::optional<ChartText> date_label_beside(PlanePoint at, const std::string& text,
                                           const TrackIndex& track_index, const Box& plot,
                                           const std::vector<ChartText>& texts) {
  const double width = text_width(text, kDateSize);
  const double half_height = kDateSize * 0.55;
  const std::pair<double, double> places[] = {
      {at.x + 6, at.y},
      {at.x - 6 - width, at.y},
      {at.x - width / 2, at.y - 6 - half_height},
      {at.x - width / 2, at.y + 6 + half_height},
      {at.x + 4, at.y - 4 - half_height},
      {at.x - 4 - width, at.y - 4 - half_height},
      {at.x + 4, at.y + 4 + half_height},
      {at.x - 4 - width, at.y + 4 + half_height},
  };
  for (const auto& [left, middle_y] : places) {
    ChartText label = text_at(text, left, middle_y, kDateSize, TextRole::kDateLabel);
    const Box box = label.box();
    if (!plot.contains(box.grown(2)) || !clear_of(box, texts, 2) ||
        track_index.meets(box.grown(1))) {
      continue;
    }
    return label;
  }
  return std::nullopt;
}

// Places the labels of `chosen`, the first and the last before the others. With
// `all_or_none`, places nothing unless every one finds room.
std::vector<std::size_t> place_date_labels(const Polyline& track,
                                           const std::vector<TrackPoint>& records,
                                           const std::vector<std::size_t>& chosen,
                                           const TrackIndex& track_index, const Box& plot,
                                           bool all_or_none, std::vector<ChartText>& texts) {
  const std::vector<std::string> label_texts = date_label_texts(records, chosen);
  std::vector<std::size_t> order(chosen.size());
  for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
  if (order.size() > 2) std::rotate(order.begin() + 1, order.end() - 1, order.end());
  std::vector<ChartText> placed = texts;
  std::vector<std::size_t> labelled;
  for (const std::size_t k : order) {
    auto label = date_label_beside(track[chosen[k]], label_texts[k], track_index, plot, placed);
    if (!label) {
      if (all_or_none) return {};
      continue;
    }
    placed.push_back(std::move(*label));
    labelled.push_back(chosen[k]);
  }
  texts = std::move(placed);
  std::sort(labelled.begin(), labelled.end());
  return labelled;
}

}  // namespace

std::vector<std::size_t> add_date_labels(const Polyline& track,
                                         const std::vector<TrackPoint>& records,
                                         const TrackIndex& track_index, const Box& plot,
                                         std::vector<ChartText>& texts) {
  if (track.empty()) return {};
  for (const DateStep& step : kDateSteps) {
    std::vector<std::size_t> chosen = date_candidates(records, step);
    if (!spaced_out(track, chosen)) continue;
    std::vector<std::size_t> labelled =
        place_date_labels(track, records, chosen, track_index, plot, true, texts);
    if (!labelled.empty()) return labelled;
  }
  return place_date_labels(track, records, date_candidates(records, kDateSteps[11]), track_index,
                           plot, false, texts);
}

namespace {

// The best place for `text` inside the cells of constellation `index`: clear of the
// other constellations' cells, of `texts` and, unless `over_track`, of the track, as
// near the middle of its cells as can be.
std::optional<ChartText> name_inside(const SkyRaster& raster, int index, const std::string& text,
                                     double size, TextRole role, bool over_track,
                                     const TrackIndex& track_index, const Box& plot,
                                     const std::vector<ChartText>& texts) {
  double sum_x = 0, sum_y = 0;
  long count = 0;
  for (int row = 0; row < raster.rows(); ++row) {
    for (int column = 0; column < raster.columns(); ++column) {
      if (raster.name_index(column, row) != index) continue;
      const PlanePoint c = raster.centre_of(column, row);
      sum_x += c.x;
      sum_y += c.y;
      ++count;
    }
  }
  if (count == 0) return std::nullopt;
  const PlanePoint middle{sum_x / static_cast<double>(count), sum_y / static_cast<double>(count)};
  const double width = text_width(text, size);
  std::optional<ChartText> best;
  double best_distance = std::numeric_limits<double>::infinity();
  for (int row = 0; row < raster.rows(); ++row) {
    for (int column = 0; column < raster.columns(); ++column) {
      if (raster.name_index(column, row) != index) continue;
      const PlanePoint c = raster.centre_of(column, row);
      const double distance =
          (c.x - middle.x) * (c.x - middle.x) + (c.y - middle.y) * (c.y - middle.y);
      if (distance >= best_distance) continue;
      ChartText label = text_at(text, c.x - width / 2, c.y, size, role);
      const Box box = label.box();
      if (!plot.contains(box.grown(3))) continue;
      int c0, c1, r0, r1;
      // Every cell centre within a cell of the box is the constellation's: a boundary
      // between its cells and another's then passes outside the box.
      raster.cells_in(box.grown(raster.cell()), c0, c1, r0, r1);
      bool own = true;
      for (int r = r0; r <= r1 && own; ++r) {
        for (int k = c0; k <= c1 && own; ++k) own = raster.name_index(k, r) == index;
      }
      if (!own || !clear_of(box, texts, 3)) continue;
      // Clear of the dots and of the start and end marks too.
      if (!over_track && track_index.meets(box.grown(6))) continue;
      best = std::move(label);
      best_distance = distance;
    }
  }
  return best;
}

}  // namespace

void add_constellation_names(const SkyRaster& raster, const std::set<ConstellationName>& on_track,
                             const TrackIndex& track_index, const Box& plot,
                             std::vector<ChartText>& texts) {
  std::vector<std::pair<int, long>> order;  // index, and the cells it has
  for (int index = 0; index < static_cast<int>(raster.names().size()); ++index) {
    long cells = 0;
    for (int row = 0; row < raster.rows(); ++row) {
      for (int column = 0; column < raster.columns(); ++column) {
        cells += raster.name_index(column, row) == index ? 1 : 0;
      }
    }
    order.emplace_back(index, cells);
  }
  auto on = [&](int index) {
    return on_track.count(raster.names()[static_cast<std::size_t>(index)]) > 0;
  };
  std::stable_sort(order.begin(), order.end(), [&](const auto& a, const auto& b) {
    if (on(a.first) != on(b.first)) return on(a.first);
    return a.second > b.second;
  });
  for (const auto& [index, cells] : order) {
    const std::string_view full =
        full_constellation_name(raster.names()[static_cast<std::size_t>(index)]);
    if (full.empty()) continue;
    const bool track = on(index);
    const TextRole role = track ? TextRole::kTrackConstellation : TextRole::kConstellation;
    bool placed = false;
    for (const double scale : {1.0, 0.8, 0.65}) {
      for (const bool over_track : {false, true}) {
        if (placed) break;
        auto label = name_inside(raster, index, std::string(full),
                                 (track ? kTrackNameSize : kNameSize) * scale, role, over_track,
                                 track_index, plot, texts);
        if (label) {
          texts.push_back(std::move(*label));
          placed = true;
        }
      }
    }
  }
}
