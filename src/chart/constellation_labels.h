#ifndef QUILLMAP_CHART_CONSTELLATION_LABELS_H_
#define QUILLMAP_CHART_CONSTELLATION_LABELS_H_

#include <vector>

#include "chart/chart_text.h"
#include "chart/plane_geometry.h"
#include "chart/sky_raster.h"
#include "chart/track_index.h"
#include "chart/track_point.h"
#include "constellation/constellation_name.h"

namespace quillmap {

// The drawn track as the names are placed by it: its points in the plot (`line`), the
// record of each (`records`), and the index of the line through them.
struct NamedTrack {
  const Polyline& line;
  const std::vector<TrackPoint>& records;
  const TrackIndex& index;
};

// Adds to `texts` the full name of each constellation of `raster`, clear of the other
// texts, of `leaders` and of the track, inside `plot`. Those of `on_track` (the names the
// records carry) come first, larger, each inside the cells the raster gives it as near
// as can be to the track's points in it; one with no room there, even made smaller,
// stands beside the track where the track is in it, and a leader line from that point
// of the track to the name is added to `leaders` (two points: at the track, at the
// name). One of `on_track` with no drawn point in it (its records thinned away), and
// any other name, stands inside its cells as near their middle as can be, or is left
// out.
void add_constellation_names(const SkyRaster& raster, const ConstellationNameSet& on_track,
                             const NamedTrack& track, const Box& plot,
                             std::vector<ChartText>& texts, std::vector<Polyline>& leaders);

}  // namespace quillmap

#endif  // QUILLMAP_CHART_CONSTELLATION_LABELS_H_
