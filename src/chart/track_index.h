#ifndef QUILLMAP_CHART_TRACK_INDEX_H_
#define QUILLMAP_CHART_TRACK_INDEX_H_

#include <cstddef>
#include <vector>

#include "chart/plane_geometry.h"

// The segments of the drawn track sorted into squares of the chart, to ask quickly
// whether a label would cover the track.
class TrackIndex {
 public:
  TrackIndex(const Polyline& track, const Box& plot);

  // True when a segment of the track, or its only point, meets `box`.
  bool meets(const Box& box) const;

 private:
  static constexpr double kSquare = 20;

  const Polyline& track_;
  Box plot_;
  int columns_;
  int rows_;
  std::vector<std::vector<std::size_t>> squares_;  // segments by square: their first point
};

#endif  // QUILLMAP_CHART_TRACK_INDEX_H_
