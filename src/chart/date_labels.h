#ifndef QUILLMAP_CHART_DATE_LABELS_H_
#define QUILLMAP_CHART_DATE_LABELS_H_

#include <cstddef>
#include <vector>

#include "chart/chart_text.h"
#include "chart/plane_geometry.h"
#include "chart/track_index.h"
#include "chart/track_point.h"

namespace quillmap {

// Adds date labels to `texts` beside points of the drawn track `track` (whose records
// are `records`), none overlapping a text already there, one another or the track, all
// inside `plot`: at the first and the last point and wherever the date passes a step.
// A track of less than 48 hours is labelled in hours (steps of 1, 2, 3, 6 or 12 hours;
// "hh" + "h", with "mm-dd " where the day changes and the year at the first and the
// last), a longer one in days of the month (1, 2, 5 or 10: every such day but a 31st)
// or months (1, 2, 3, 6, 12, 24, 60 or 120; "mm-dd", with the year at the first, the
// last and where it changes); one of less than 10 days in hours where that labels more
// points when days label fewer than six. The spread points are the smallest step's,
// taken along the track each at least 45 units from the one kept before and from the
// last. The smallest step is taken whose labelled points are 45 units apart, at least as
// many as the spread points up to six, and whose labels all find room; when none is,
// the spread points are labelled where they find room. Returns the points labelled.
std::vector<std::size_t> add_date_labels(const Polyline& track,
                                         const std::vector<TrackPoint>& records,
                                         const TrackIndex& track_index, const Box& plot,
                                         std::vector<ChartText>& texts);

}  // namespace quillmap

#endif  // QUILLMAP_CHART_DATE_LABELS_H_
