#ifndef QUILLMAP_CHART_COORDINATE_GRID_H_
#define QUILLMAP_CHART_COORDINATE_GRID_H_

#include <vector>

#include "chart/chart_text.h"
#include "chart/plane_geometry.h"
#include "chart/sky_raster.h"
#include "chart/stereographic_projection.h"

// Lines of constant right ascension and of constant declination across the view, in
// the equinox of the chart, clipped to `plot`: steps chosen from round values so that
// about seven of each cross it (right ascension in whole hours or minutes of time,
// declination in whole degrees).
std::vector<Polyline> grid_lines(const StereographicProjection& projection, const Box& plot,
                                 const SkyRaster& raster);

// Adds to `texts` a label for each grid line where it meets the edge of `plot` (right
// ascension preferably at the bottom, declination at the left), inside the plot and
// overlapping no text already there; a label that finds no such room is left out.
void add_grid_labels(const StereographicProjection& projection, const Box& plot,
                     const SkyRaster& raster, std::vector<ChartText>& texts);

#endif  // QUILLMAP_CHART_COORDINATE_GRID_H_
