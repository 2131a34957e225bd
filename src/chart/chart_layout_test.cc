#include "chart/chart_layout.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "astronomy/angle_units.h"
#include "chart/chart_date.h"
#include "chart/chart_equinox.h"
#include "chart/constellation_full_names.h"
#include "chart/track_chart.h"
#include "gtest/gtest.h"
#include "testing/track_test_support.h"

namespace quillmap {

namespace {

struct TrackCase {
  const char* what;
  const char* equinox;
  SkyPosition from;
  SkyPosition to;
  int count;
  int hours_apart;
};

// Across 0 h, over the north pole, near the south pole, a long one, and in each equinox
// form.
const TrackCase kTracks[] = {
    {"across 0 h", "J2000", {22.5, -5.0}, {0.8, 12.0}, 120, 24},
    {"over the north pole", "B1950", {2.0, 70.0}, {14.0, 60.0}, 2000, 24},
    {"round the south pole", "J2050.5", {1.0, -75.0}, {10.0, -80.0}, 300, 12},
    {"as the table gives it", "B1875", {5.0, 20.0}, {6.5, 28.0}, 90, 24},
    {"of date", "date", {17.0, -30.0}, {19.5, -15.0}, 200, 24},
    {"a third of the sky", "J2000", {8.0, 10.0}, {15.0, -40.0}, 5000, 6},
};

ChartLayout chart_of(const TrackCase& c, std::vector<TrackPoint>* points = nullptr) {
  TrackChart chart("TESTOBJ", *parse_equinox(c.equinox), shared_boundary_table());
  const std::vector<TrackPoint> track =
      great_circle_track(*parse_equinox(c.equinox), c.from, c.to, c.count, c.hours_apart);
  for (const TrackPoint& p : track) chart.add(p);
  if (points) *points = track;
  return chart.layout();
}

// True when every position 2 arcseconds from the record's, all round, gets the record's
// name: the record is more than an arcsecond from any boundary.
bool clear_of_boundaries(const TrackPoint& point, const Equinox& equinox) {
  Precession precession(equinox);
  const SkyVector centre = direction_of({point.ra_hours, point.dec_degrees});
  const SkyVector east = normalised(cross({0, 0, 1}, centre));
  const SkyVector north = cross(centre, east);
  for (int k = 0; k < 16; ++k) {
    const double a = k * kPi / 8;
    SkyVector v;
    for (std::size_t i = 0; i < 3; ++i) {
      v[i] =
          centre[i] + 2 * kRadiansPerArcsecond * (std::cos(a) * east[i] + std::sin(a) * north[i]);
    }
    const SkyPosition p = position_of(v);
    if (record_name(precession, p.ra_hours, p.dec_degrees, point.date) != point.constellation) {
      return false;
    }
  }
  return true;
}

std::string text_of(const ConstellationName& name) { return std::string(name.begin(), name.end()); }

}  // namespace

TEST(ChartLayoutTest, EveryDrawnRecordLiesInsideTheOutlineOfItsConstellation) {
  for (const TrackCase& c : kTracks) {
    const ChartLayout layout = chart_of(c);
    ASSERT_FALSE(layout.track_line.empty()) << c.what;
    int checked = 0;
    for (std::size_t i = 0; i < layout.track_line.size(); ++i) {
      const TrackPoint& record = layout.track_records[i];
      if (!clear_of_boundaries(record, *parse_equinox(c.equinox))) continue;
      ++checked;
      for (const auto& [name, outline] : layout.outlines) {
        EXPECT_EQ(encloses(outline, layout.track_line[i]), name == record.constellation)
            << c.what << ": record " << i << " of " << text_of(record.constellation)
            << ", outline of " << text_of(name);
      }
    }
    EXPECT_GT(checked, static_cast<int>(layout.track_line.size()) * 9 / 10) << c.what;
    EXPECT_GE(layout.outlines.size(), 2u) << c.what;
  }
}

TEST(ChartLayoutTest, TheTrackIsInsideTheFieldWithAMarginOfAtLeastTenDegrees) {
  for (const TrackCase& c : kTracks) {
    const ChartLayout layout = chart_of(c);
    EXPECT_FALSE(layout.projection.is_whole_sky()) << c.what;
    const Box inner = layout.plot.grown(-10);
    for (const PlanePoint& p : layout.track_line) {
      EXPECT_TRUE(inner.contains(p)) << c.what << ": " << p.x << ", " << p.y;
    }
    const double middle_x = (layout.plot.left + layout.plot.right) / 2;
    const double height = angle_between(*layout.projection.to_sky({middle_x, layout.plot.top}),
                                        *layout.projection.to_sky({middle_x, layout.plot.bottom}));
    EXPECT_GE(height / kRadiansPerDegree, 10.0 - 1e-9) << c.what;
  }
}

TEST(ChartLayoutTest, TextsLieInsideTheChartAndOverlapNoOther) {
  for (const TrackCase& c : kTracks) {
    const ChartLayout layout = chart_of(c);
    const Box chart{0, 0, ChartLayout::kWidth, ChartLayout::kHeight};
    const std::vector<ChartText>& texts = layout.texts;
    for (std::size_t i = 0; i < texts.size(); ++i) {
      EXPECT_TRUE(chart.contains(texts[i].box())) << c.what << ": " << texts[i].text;
      if (texts[i].role != TextRole::kTitle && texts[i].role != TextRole::kCaption) {
        EXPECT_TRUE(layout.plot.contains(texts[i].box())) << c.what << ": " << texts[i].text;
      }
      for (std::size_t j = i + 1; j < texts.size(); ++j) {
        EXPECT_FALSE(texts[i].box().overlaps(texts[j].box()))
            << c.what << ": " << texts[i].text << " and " << texts[j].text;
      }
    }
  }
}

TEST(ChartLayoutTest, DatesAreLabelledWithTheYearAtTheEndsAndWhereItChanges) {
  const ChartLayout layout = chart_of(kTracks[1]);  // 2024-01-01 to 2029-06-22
  std::vector<std::string> dates;
  for (const ChartText& text : layout.texts) {
    if (text.role == TextRole::kDateLabel) dates.push_back(text.text);
  }
  ASSERT_GE(dates.size(), 6u);
  EXPECT_NE(std::find(dates.begin(), dates.end(), "2024-01-01"), dates.end());
  EXPECT_NE(std::find(dates.begin(), dates.end(), "2029-06-22"), dates.end());
  for (const char* year : {"2025-", "2026-", "2027-", "2028-", "2029-"}) {
    EXPECT_TRUE(std::any_of(dates.begin(), dates.end(), [&](const std::string& d) {
      return d.rfind(year, 0) == 0;
    })) << year;
  }
  for (const std::string& d : dates) EXPECT_TRUE(d.size() == 5 || d.size() == 10) << d;
}

TEST(ChartLayoutTest, EachNameStandsInsideItsConstellationOrIsLedFromTheTrackInIt) {
  for (const TrackCase& c : kTracks) {
    const ChartLayout layout = chart_of(c);
    ChartEquinox equinox(*parse_equinox(c.equinox), layout.boundary_date);
    std::vector<std::string> track_names, named;
    for (const auto& [name, outline] : layout.outlines) {
      track_names.emplace_back(full_constellation_name(name));
    }
    for (const ChartText& text : layout.texts) {
      if (text.role != TextRole::kConstellation && text.role != TextRole::kTrackConstellation) {
        continue;
      }
      named.push_back(text.text);
      const bool on_track =
          std::find(track_names.begin(), track_names.end(), text.text) != track_names.end();
      EXPECT_EQ(text.role == TextRole::kTrackConstellation, on_track) << c.what << text.text;
    }
    EXPECT_EQ(misplaced_name(layout, equinox), "") << c.what;
    // The track's constellations in view stand out by name.
    for (const std::string& name : track_names) {
      EXPECT_NE(std::find(named.begin(), named.end(), name), named.end()) << c.what << name;
    }
  }
}

TEST(ChartLayoutTest, BoundariesAreTheTablesStraightEdgesOnlyInItsOwnEquinox) {
  // Every point of a B1875.0 boundary lies on a bound of the table; precessed to J2000.0
  // they move off them by up to a degree and a half.
  std::vector<double> ra_bounds, dec_bounds;
  for (const BoundaryRow& row : shared_boundary_table().rows) {
    ra_bounds.push_back(row.ra_low_hours);
    ra_bounds.push_back(row.ra_high_hours);
    dec_bounds.push_back(row.dec_low_degrees);
  }
  auto on_a_bound = [&](SkyPosition p) {
    auto near = [](const std::vector<double>& bounds, double value, double within) {
      return std::any_of(bounds.begin(), bounds.end(),
                         [&](double b) { return std::abs(b - value) < within; });
    };
    return near(ra_bounds, p.ra_hours, 1e-7) || near(ra_bounds, p.ra_hours + 24, 1e-7) ||
           near(dec_bounds, p.dec_degrees, 1e-6);
  };
  for (const char* equinox : {"B1875", "J2000"}) {
    TrackCase c = kTracks[3];
    c.equinox = equinox;
    const ChartLayout layout = chart_of(c);
    std::size_t points = 0, off = 0;
    for (const Polyline& line : layout.boundary_lines) {
      for (std::size_t i = 1; i + 1 < line.size(); ++i) {  // the ends may be cut by the plot
        ++points;
        off += on_a_bound(position_of(*layout.projection.to_sky(line[i]))) ? 0 : 1;
      }
    }
    ASSERT_GT(points, 100u);
    if (std::string(equinox) == "B1875") {
      EXPECT_EQ(off, 0u);
    } else {
      EXPECT_GT(off, points * 9 / 10);
    }
  }
}

TEST(ChartLayoutTest, UnderTheEquinoxOfDateTheBoundariesTakeTheMiddleDate) {
  const ChartLayout layout = chart_of(kTracks[4]);  // 200 days from 2024-01-01 0h
  ASSERT_TRUE(layout.boundary_date.has_value());
  EXPECT_EQ(*layout.boundary_date, (TrackDate{2024, 4, 9, 12}));
  EXPECT_FALSE(chart_of(kTracks[0]).boundary_date.has_value());
}

TEST(ChartLayoutTest, AChartOfNoRecordsOrOfOneIsStillAChart) {
  TrackChart empty("NONE", *parse_equinox("J2000"), shared_boundary_table());
  const ChartLayout none = empty.layout();
  EXPECT_TRUE(none.track_line.empty());
  EXPECT_FALSE(none.boundary_lines.empty());
  EXPECT_EQ(none.texts.front().text, "NONE   no positions   equinox J2000.0");
  const auto caption_of = [](const ChartLayout& layout) {
    const auto caption =
        std::find_if(layout.texts.begin(), layout.texts.end(),
                     [](const ChartText& t) { return t.role == TextRole::kCaption; });
    return caption == layout.texts.end() ? std::string() : caption->text;
  };
  EXPECT_EQ(caption_of(none), "0 records, 0 dots drawn");  // no marks to tell of

  TrackChart single("ONE", *parse_equinox("J2000"), shared_boundary_table());
  single.add(great_circle_track(*parse_equinox("J2000"), {5.5, 0}, {5.6, 1}, 1)[0]);
  single.add({24.0, 0.0, {2024, 1, 2, 0}, std::nullopt, {}});  // off the sky
  const ChartLayout one = single.layout();
  EXPECT_EQ(one.track_line.size(), 1u);
  const auto caption = std::find_if(one.texts.begin(), one.texts.end(), [](const ChartText& t) {
    return t.role == TextRole::kCaption;
  });
  ASSERT_NE(caption, one.texts.end());
  EXPECT_EQ(caption->text,
            "2 records, 1 dot drawn; start: ring, end: square; 1 record off the sky not drawn; "
            "magnitudes 8.0 to 8.0");
}

TEST(ChartLayoutTest, AMillionRecordsAreDrawnFromABoundedTrack) {
  TrackChart chart("LONG", *parse_equinox("J2000"), shared_boundary_table());
  const std::vector<TrackPoint> track =
      great_circle_track(*parse_equinox("J2000"), {3.0, 10.0}, {4.0, 20.0}, 1000, 1);
  for (int i = 0; i < 1000000; ++i) chart.add(track[static_cast<std::size_t>(i / 1000)]);
  const ChartLayout layout = chart.layout();
  EXPECT_LE(layout.track_records.size(), ThinnedTrack::kDefaultCapacity + 1);
  EXPECT_EQ(layout.track_records.front().date, track.front().date);
  EXPECT_EQ(layout.track_records.back().date, track.back().date);
}

namespace {

// Tracks that no field about them holds: the asteroid in its last day before it
// strikes (2008 TC3's shape) from one side and the other, and one round the equator.
struct WideTrack {
  const char* what;
  std::vector<TrackPoint> points;
};

std::vector<WideTrack> wide_tracks() {
  const Equinox j2000 = *parse_equinox("J2000");
  std::vector<TrackPoint> round;
  for (const auto& [from, to] : {std::pair{0.0, 7.9}, {8.0, 15.9}, {16.0, 23.8}}) {
    for (const TrackPoint& p : great_circle_track(j2000, {from, 0.0}, {to, 0.0}, 40, 1)) {
      round.push_back(p);
      round.back().date = track_date_of(
          *hour_numbered(hour_number(*calendar_hour(2024, 1, 1, 0)) + long(round.size())));
    }
  }
  return {
      {"nearest at the end", close_approach_track(j2000, {23.0, -10.0}, {5.0, 20.0}, 29, 22)},
      {"nearest later still",
       close_approach_track(j2000, {23.0, -10.0}, {5.0, 20.0}, 29, 26, 3000)},
      {"nearest at the start", close_approach_track(j2000, {12.0, 40.0}, {20.0, 10.0}, 29, 4)},
      {"round the equator", round},
  };
}

ChartLayout layout_of(const std::vector<TrackPoint>& points) {
  TrackChart chart("2008 TC3", *parse_equinox("J2000"), shared_boundary_table());
  for (const TrackPoint& p : points) chart.add(p);
  return chart.layout();
}

}  // namespace

TEST(ChartLayoutTest, ATrackNoFieldHoldsIsDrawnWholeOnTheWholeSky) {
  for (const WideTrack& c : wide_tracks()) {
    const ChartLayout layout = layout_of(c.points);
    EXPECT_TRUE(layout.projection.is_whole_sky()) << c.what;
    // The start and the end are the track's, and every drawn point and dot is in the plot.
    ASSERT_FALSE(layout.track_line.empty()) << c.what;
    EXPECT_EQ(layout.track_records.front().date, c.points.front().date) << c.what;
    EXPECT_EQ(layout.track_records.back().date, c.points.back().date) << c.what;
    const auto start = layout.projection.to_plane(
        direction_of({c.points.front().ra_hours, c.points.front().dec_degrees}));
    ASSERT_TRUE(start.has_value());
    EXPECT_EQ(layout.track_line.front(), *start) << c.what;
    for (const PlanePoint& p : layout.track_line) {
      EXPECT_TRUE(layout.plot.grown(-10).contains(p)) << c.what << ": " << p.x << ", " << p.y;
    }
    EXPECT_EQ(layout.dots.front(), 0u) << c.what;
    EXPECT_EQ(layout.dots.back(), layout.track_line.size() - 1) << c.what;
    // The texts are inside the plot and overlap no other; each name stands inside its
    // own constellation, or beside the track where the track is in it.
    ChartEquinox equinox(*parse_equinox("J2000"), std::nullopt);
    for (std::size_t i = 0; i < layout.texts.size(); ++i) {
      const ChartText& text = layout.texts[i];
      if (text.role != TextRole::kTitle && text.role != TextRole::kCaption) {
        EXPECT_TRUE(layout.plot.contains(text.box())) << c.what << ": " << text.text;
      }
      for (std::size_t j = i + 1; j < layout.texts.size(); ++j) {
        EXPECT_FALSE(text.box().overlaps(layout.texts[j].box()))
            << c.what << ": " << text.text << " and " << layout.texts[j].text;
      }
    }
    EXPECT_EQ(misplaced_name(layout, equinox), "") << c.what;
    // Each point is where its record is on the sky.
    for (std::size_t i = 0; i < layout.track_line.size(); ++i) {
      const TrackPoint& record = layout.track_records[i];
      const auto back = layout.projection.to_sky(layout.track_line[i]);
      ASSERT_TRUE(back.has_value()) << c.what;
      EXPECT_LT(angle_between(*back, direction_of({record.ra_hours, record.dec_degrees})), 1e-9)
          << c.what << ": " << i;
    }
  }
}

TEST(ChartLayoutTest, OnTheWholeSkyTheTrackIsBrokenWhereItCrossesTheCutMeridian) {
  for (const WideTrack& c : wide_tracks()) {
    const ChartLayout layout = layout_of(c.points);
    const bool round = std::string(c.what) == "round the equator";
    EXPECT_EQ(layout.track_path.size(), round ? 2u : 1u) << c.what;
    // No drawn piece jumps across the ellipse.
    for (const Polyline& piece : layout.track_path) {
      for (std::size_t i = 1; i < piece.size(); ++i) {
        EXPECT_LT(std::abs(piece[i].x - piece[i - 1].x), 30) << c.what << ": " << i;
      }
    }
  }
}

TEST(ChartLayoutTest, RecordsFarApartAreJoinedAlongTheGreatCircle) {
  // The asteroid moves on a straight line, so its records lie on one great circle
  // through the observer; so must the line drawn between them, 30 degrees apart or more.
  for (const WideTrack& c : wide_tracks()) {
    if (std::string(c.what) == "round the equator") continue;
    const ChartLayout layout = layout_of(c.points);
    const SkyVector first = direction_of({c.points.front().ra_hours, c.points.front().dec_degrees});
    const SkyVector last = direction_of({c.points.back().ra_hours, c.points.back().dec_degrees});
    const SkyVector pole = normalised(cross(first, last));
    std::size_t points = 0;
    for (const Polyline& piece : layout.track_path) {
      for (const PlanePoint& p : piece) {
        const auto v = layout.projection.to_sky(p);
        ASSERT_TRUE(v.has_value());
        EXPECT_LT(std::abs(dot(*v, pole)), 0.02 * kRadiansPerDegree) << c.what;
        ++points;
      }
    }
    EXPECT_GT(points, layout.track_line.size() + 50) << c.what;
  }
}

TEST(ChartLayoutTest, TheWholeSkyHasItsGridLabelsAndTheNamesOfTheTracksConstellations) {
  const ChartLayout layout = layout_of(wide_tracks().front().points);
  std::vector<std::string> grid, names;
  for (const ChartText& text : layout.texts) {
    if (text.role == TextRole::kGridLabel) grid.push_back(text.text);
    if (text.role == TextRole::kTrackConstellation) names.push_back(text.text);
  }
  for (const char* label : {"0h", "3h", "6h", "9h", "12h", "+30\xc2\xb0", "0\xc2\xb0",
                            "-30\xc2\xb0", "+60\xc2\xb0", "-60\xc2\xb0"}) {
    EXPECT_NE(std::find(grid.begin(), grid.end(), label), grid.end()) << label;
  }
  EXPECT_GE(names.size(), 4u);
  EXPECT_GT(layout.boundary_lines.size(), 300u);
}

TEST(ChartLayoutTest, TheDrawnTrackEndsAtTheLastRecordWithItsDotAndDate) {
  const Equinox j2000 = *parse_equinox("J2000");
  // The last record where the one before it is, a day later; a hair's breadth past it;
  // and at the end of a track thinned as it was read.
  std::vector<TrackPoint> repeated = great_circle_track(j2000, {3.0, 10.0}, {5.0, 25.0}, 200);
  repeated.push_back(repeated.back());
  repeated.back().date = {2024, 7, 19, 0};
  std::vector<TrackPoint> near = great_circle_track(j2000, {3.0, 10.0}, {5.0, 25.0}, 200);
  near.push_back(near.back());
  near.back().ra_hours += 1e-4;
  near.back().date = {2024, 7, 19, 6};
  const std::vector<TrackPoint> thinned =
      great_circle_track(j2000, {20.0, -10.0}, {23.0, 5.0}, 9001, 1);
  for (const std::vector<TrackPoint>* points :
       std::initializer_list<const std::vector<TrackPoint>*>{&repeated, &near, &thinned}) {
    const TrackPoint& last = points->back();
    const ChartLayout layout = layout_of(*points);
    const std::string what = date_text(last.date, true);
    ASSERT_FALSE(layout.track_line.empty()) << what;
    EXPECT_EQ(layout.track_records.back().date, last.date) << what;
    const auto end = layout.projection.to_plane(direction_of({last.ra_hours, last.dec_degrees}));
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(layout.track_line.back(), *end) << what;
    EXPECT_EQ(layout.dots.back(), layout.track_line.size() - 1) << what;
    const auto label = std::find_if(
        layout.texts.begin(), layout.texts.end(),
        [&](const ChartText& t) { return t.role == TextRole::kDateLabel && t.text == what; });
    ASSERT_NE(label, layout.texts.end()) << what;
    const Box near_end =
        Box{end->x, end->y, end->x, end->y}.grown(6 + label->box().right - label->box().left);
    EXPECT_TRUE(near_end.contains(label->box())) << what;
  }
}

}  // namespace quillmap
