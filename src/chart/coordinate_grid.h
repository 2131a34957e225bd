#ifndef QUILLMAP_CHART_COORDINATE_GRID_H_
#define QUILLMAP_CHART_COORDINATE_GRID_H_

#include <string>
#include <vector>

#include "chart/chart_projection.h"
#include "chart/chart_text.h"
#include "chart/plane_geometry.h"
#include "chart/sky_raster.h"

namespace quillmap {

// One line of the grid, of constant right ascension (a meridian, `value` in hours) or
// of constant declination (a parallel, `value` in degrees), as drawn: its parts
// clipped to the plot, and its label.
struct GridLine {
  std::string label;
  bool is_meridian;
  double value;
  std::vector<Polyline> parts;
};

// The lines of constant right ascension and of constant declination across the view, in
// the equinox of the chart, clipped to `plot`: steps chosen from round values so that
// about seven of each cross it (right ascension in whole hours or minutes of time,
// declination in whole degrees).
std::vector<GridLine> coordinate_grid(const ChartProjection& projection, const Box& plot,
                                      const SkyRaster& raster);

// Adds to `texts` a label for each line of `grid`, inside the plot and overlapping no
// text already there, and leaves out one that finds no such room. In a field, where
// the line meets the edge of `plot`, each kind in a row of its own: right ascension
// along the bottom (the top where more than twice as many meridians end there),
// declination along the left (the right where more than twice as many parallels end
// there); a line that does not reach its kind's side, or whose label would stand in the
// other kind's row, has no label. On the whole sky, a meridian's below the equator and a
// parallel's beyond its end at the ellipse's edge.
void add_grid_labels(const std::vector<GridLine>& grid, const ChartProjection& projection,
                     const Box& plot, std::vector<ChartText>& texts);

}  // namespace quillmap

#endif  // QUILLMAP_CHART_COORDINATE_GRID_H_
