#ifndef QUILLMAP_CHART_CHART_LAYOUT_H_
#define QUILLMAP_CHART_CHART_LAYOUT_H_

#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "astronomy/equinox.h"
#include "chart/chart_projection.h"
#include "chart/chart_text.h"
#include "chart/plane_geometry.h"
#include "chart/thinned_track.h"
#include "constellation/boundary_table.h"
#include "constellation/constellation_name.h"

namespace quillmap {

// What a chart is drawn from: the thinned track and what was counted while it was read.
struct TrackSummary {
  std::string object_name;
  Equinox equinox;
  std::vector<ThinnedTrack::Kept> kept;  // in order, the first and the last record among them
  std::size_t records = 0;               // every record given
  std::size_t off_sky = 0;               // of them, those with no position on the sky
  std::optional<double> faintest;        // largest magnitude given
  std::optional<double> brightest;       // smallest magnitude given
  ConstellationNameSet constellations;   // the names the records carry
  std::optional<TrackDate> first_date;   // of the first record on the sky
  std::optional<TrackDate> last_date;    // of the last
};

// The chart in its own units: 1000 wide and 750 high, x to the right and y downward,
// the sky inside `plot` and the title above it, the caption below.
struct ChartLayout {
  static constexpr double kWidth = 1000;
  static constexpr double kHeight = 750;

  ChartLayout(const Box& plot_box, const ChartProjection& plot_projection)
      : plot(plot_box), projection(plot_projection) {}

  Box plot;
  ChartProjection projection;
  std::vector<Polyline> grid_lines;      // right ascension and declination, clipped to plot
  std::vector<Polyline> boundary_lines;  // constellation boundaries, clipped to plot
  Polyline track_line;                   // the point of every drawn record, in order
  // The line drawn through them, in pieces: along the great circle between two records
  // more than 5 degrees apart (unless that would take more than 20,000 points), and broken where
  // the projection cuts the sky (on the whole sky, the meridian at the ellipse's ends); not
  // clipped.
  std::vector<Polyline> track_path;
  std::vector<TrackPoint> track_records;  // the record of each point of track_line
  std::vector<std::size_t> dots;          // the points of track_line that get a dot, in the plot
  std::vector<ChartText> texts;           // title, caption, names, grid and date labels
  // From a point of the track to the name of its constellation placed beside it, where
  // the name found no room inside the constellation: two points, at the track and at
  // the name's box.
  std::vector<Polyline> leader_lines;
  // For each constellation the track passes through (by its table name), its whole
  // outline as the boundary lines draw it, before they are clipped.
  std::map<ConstellationName, std::vector<Polyline>> outlines;
  // Under the equinox of date, the one date whose equinox the boundaries are drawn in.
  std::optional<TrackDate> boundary_date;
};

// Lays out the chart of `track`: a stereographic projection about the middle of the
// track, north up, with a field of at least 10 degrees and a margin around the track,
// or the whole sky where no such field holds the track (frame_track);
// the boundaries of `table` precessed from B1875.0 to the track's equinox (under the
// equinox of date, that of the day halfway between the first and the last date); the
// names of the constellations in view, each inside its own part, or, one the records
// name with no room there, beside the track where it passes through (see
// add_constellation_names); the grid; the track with its start, end and date labels;
// the title and the caption, which counts the dots drawn. No two texts overlap, and
// every text lies inside the chart.
ChartLayout lay_out_chart(const TrackSummary& track, const BoundaryTable& table);

}  // namespace quillmap

#endif  // QUILLMAP_CHART_CHART_LAYOUT_H_
