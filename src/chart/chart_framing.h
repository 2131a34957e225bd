#ifndef QUILLMAP_CHART_CHART_FRAMING_H_
#define QUILLMAP_CHART_CHART_FRAMING_H_

#include <vector>

#include "chart/plane_geometry.h"
#include "chart/sky_direction.h"
#include "chart/stereographic_projection.h"

// The projection that shows the track `directions` (unit vectors; none is no track)
// inside `plot`: centred on the middle of the track's extent (first the direction of
// `direction_sum`, the sum over every record, then the middle of the box around the
// track seen from there), a margin of a tenth of the extent and a degree more on every
// side, the smaller side of `plot` at least 10 degrees wide, and nothing farther than
// 120 degrees from the centre at a side's middle. No track is a 10-degree field about
// 0 h, 0 degrees.
StereographicProjection frame_track(const std::vector<SkyVector>& directions,
                                    const SkyVector& direction_sum, const Box& plot);

#endif  // QUILLMAP_CHART_CHART_FRAMING_H_
