#include "chart/coordinate_grid.h"

#include <string>
#include <vector>

#include "chart/track_chart.h"
#include "gtest/gtest.h"
#include "testing/track_test_support.h"

namespace quillmap {

namespace {

struct FieldTrack {
  const char* what;
  const char* equinox;
  std::vector<TrackPoint> points;
};

// Fields of each shape: wide and short, tilted across 0 h, near a pole, a day's sweep,
// and small ones of ten hours and four months.
std::vector<FieldTrack> field_tracks() {
  const Equinox j2000 = *parse_equinox("J2000");
  const Equinox b1950 = *parse_equinox("B1950");
  return {
      {"across 0 h", "J2000", great_circle_track(j2000, {22.5, -5.0}, {0.8, 12.0}, 120)},
      {"round the north", "B1950", great_circle_track(b1950, {2.0, 70.0}, {14.0, 60.0}, 200)},
      {"a third of the sky", "J2000", great_circle_track(j2000, {8.0, 10.0}, {15.0, -40.0}, 500)},
      {"Ophiuchus to Crater in a day", "J2000", sweep_into_crater_track(j2000)},
      {"ten hours", "J2000", great_circle_track(j2000, {9.0, 10.0}, {9.6, 16.0}, 11, 1)},
      {"four months", "J2000", great_circle_track(j2000, {5.0, 20.0}, {6.5, 28.0}, 120)},
  };
}

bool is_right_ascension(const std::string& label) {
  return !label.empty() && (label.back() == 'h' || label.back() == 'm');
}

}  // namespace

TEST(CoordinateGridTest, EachKindOfGridLabelKeepsToItsOwnRow) {
  for (const FieldTrack& c : field_tracks()) {
    TrackChart chart("TRACK", *parse_equinox(c.equinox), shared_boundary_table());
    for (const TrackPoint& p : c.points) chart.add(p);
    const ChartLayout layout = chart.layout();
    ASSERT_FALSE(layout.projection.is_whole_sky()) << c.what;
    std::vector<Box> ra, dec;
    for (const ChartText& text : layout.texts) {
      if (text.role != TextRole::kGridLabel) continue;
      (is_right_ascension(text.text) ? ra : dec).push_back(text.box());
    }
    // Round a pole the parallels are rings that seldom reach an edge.
    ASSERT_GE(ra.size(), 2u) << c.what;
    ASSERT_GE(dec.size(), std::string(c.what) == "round the north" ? 1u : 2u) << c.what;
    // The right ascensions stand in one row along the top or the bottom, the
    // declinations in one column along the left or the right.
    Box row = ra.front(), column = dec.front();
    for (const Box& b : ra) {
      EXPECT_EQ(b.top, ra.front().top) << c.what;
      row = {std::min(row.left, b.left), b.top, std::max(row.right, b.right), b.bottom};
    }
    for (const Box& b : dec) {
      const bool left = b.left == dec.front().left, right = b.right == dec.front().right;
      EXPECT_TRUE(left || right) << c.what;
      column = {std::min(column.left, b.left), std::min(column.top, b.top),
                std::max(column.right, b.right), std::max(column.bottom, b.bottom)};
    }
    const bool row_at_edge = row.top - layout.plot.top < 20 || layout.plot.bottom - row.bottom < 20;
    const bool column_at_edge =
        column.left - layout.plot.left < 10 || layout.plot.right - column.right < 10;
    EXPECT_TRUE(row_at_edge) << c.what;
    EXPECT_TRUE(column_at_edge) << c.what;
    // Neither kind stands in the other's row.
    const Box ra_band{layout.plot.left, row.top, layout.plot.right, row.bottom};
    for (const Box& b : dec) EXPECT_FALSE(b.overlaps(ra_band)) << c.what;
    const Box dec_band{column.left, layout.plot.top, column.right, layout.plot.bottom};
    for (const Box& b : ra) EXPECT_FALSE(b.overlaps(dec_band)) << c.what;
  }
}

}  // namespace quillmap
