#include "chart/constellation_labels.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "chart/chart_equinox.h"
#include "chart/constellation_full_names.h"
#include "chart/track_chart.h"
#include "gtest/gtest.h"
#include "testing/track_test_support.h"

namespace quillmap {

namespace {

struct NamedTrackCase {
  const char* what;
  std::vector<TrackPoint> points;
};

// Tracks whose constellations were left unnamed: a sweep of tens of degrees in a day
// and a flyby across the sky, each made up (no service's answer), with its records'
// names as the run gives them; the asteroid nearest at the start, which crosses a
// corner of Canes Venatici and of Piscis Austrinus; four months and ten hours.
std::vector<NamedTrackCase> named_track_cases() {
  const Equinox j2000 = *parse_equinox("J2000");
  return {
      {"Ophiuchus to Crater in a day", sweep_into_crater_track(j2000)},
      {"flyby to Triangulum", flyby_to_triangulum_track(j2000)},
      {"nearest at the start", close_approach_track(j2000, {12.0, 40.0}, {20.0, 10.0}, 29, 4)},
      {"nearest at the end", close_approach_track(j2000, {23.0, -10.0}, {5.0, 20.0}, 29, 22)},
      {"four months", great_circle_track(j2000, {5.0, 20.0}, {6.5, 28.0}, 120)},
      {"ten hours", great_circle_track(j2000, {9.0, 10.0}, {9.6, 16.0}, 11, 1)},
  };
}

ChartLayout layout_of(const std::vector<TrackPoint>& points) {
  TrackChart chart("TRACK", *parse_equinox("J2000"), shared_boundary_table());
  for (const TrackPoint& p : points) chart.add(p);
  return chart.layout();
}

std::vector<std::string> record_names(const std::vector<TrackPoint>& points) {
  std::vector<std::string> names;
  for (const TrackPoint& p : points) {
    const std::string full(full_constellation_name(p.constellation));
    if (std::find(names.begin(), names.end(), full) == names.end()) names.push_back(full);
  }
  return names;
}

}  // namespace

TEST(ConstellationLabelsTest, TheTracksCrossTheConstellationsTheyAreMadeFor) {
  const std::vector<NamedTrackCase> cases = named_track_cases();
  for (const auto& [what, names] :
       {std::pair{0, std::vector<std::string>{"Ophiuchus", "Libra", "Virgo", "Corvus", "Crater"}},
        std::pair{1, std::vector<std::string>{"Hydra", "Corvus", "Crater", "Triangulum"}},
        std::pair{2, std::vector<std::string>{"Canes Venatici", "Piscis Austrinus"}}}) {
    const std::vector<std::string> given = record_names(cases[what].points);
    for (const std::string& name : names) {
      EXPECT_NE(std::find(given.begin(), given.end(), name), given.end())
          << cases[what].what << ": " << name;
    }
  }
  EXPECT_FALSE(layout_of(cases[0].points).projection.is_whole_sky());
  EXPECT_TRUE(layout_of(cases[1].points).projection.is_whole_sky());
}

TEST(ConstellationLabelsTest, EveryConstellationARecordNamesIsNamedInBold) {
  for (const NamedTrackCase& c : named_track_cases()) {
    const ChartLayout layout = layout_of(c.points);
    for (const std::string& name : record_names(c.points)) {
      EXPECT_TRUE(std::any_of(layout.texts.begin(), layout.texts.end(),
                              [&](const ChartText& t) {
                                return t.role == TextRole::kTrackConstellation && t.text == name;
                              }))
          << c.what << ": " << name;
    }
  }
}

TEST(ConstellationLabelsTest, ANameStandsInItsConstellationOrBesideTheTrackClearOfEverything) {
  for (const NamedTrackCase& c : named_track_cases()) {
    const ChartLayout layout = layout_of(c.points);
    ChartEquinox equinox(*parse_equinox("J2000"), std::nullopt);
    EXPECT_EQ(misplaced_name(layout, equinox), "") << c.what;
    for (std::size_t i = 0; i < layout.texts.size(); ++i) {
      const ChartText& text = layout.texts[i];
      if (text.role != TextRole::kConstellation && text.role != TextRole::kTrackConstellation) {
        continue;
      }
      const Box box = text.box();
      EXPECT_TRUE(layout.plot.contains(box)) << c.what << ": " << text.text;
      for (std::size_t j = 0; j < layout.texts.size(); ++j) {
        EXPECT_TRUE(i == j || !box.overlaps(layout.texts[j].box()))
            << c.what << ": " << text.text << " and " << layout.texts[j].text;
      }
      // Not over the line, a dot (radius 2), the start's ring or the end's square.
      for (const Polyline& piece : layout.track_path) {
        for (std::size_t k = 0; k + 1 < piece.size(); ++k) {
          EXPECT_FALSE(meets(piece[k], piece[k + 1], box)) << c.what << ": " << text.text;
        }
      }
      for (const std::size_t dot : layout.dots) {
        EXPECT_FALSE(box.grown(2).contains(layout.track_line[dot])) << c.what << ": " << text.text;
      }
      for (const PlanePoint end : {layout.track_line.front(), layout.track_line.back()}) {
        EXPECT_FALSE(box.grown(5.5).contains(end)) << c.what << ": " << text.text;
      }
      // No other name's leader crosses it.
      for (const Polyline& leader : layout.leader_lines) {
        if (box.grown(1.5).contains(leader.back())) continue;  // its own
        EXPECT_FALSE(meets(leader.front(), leader.back(), box)) << c.what << ": " << text.text;
      }
    }
  }
}

TEST(ConstellationLabelsTest, ANameWithNoRoomInsideIsLedFromNearbyOnTheTrack) {
  // Canes Venatici and Piscis Austrinus have a record each, by corners of them too
  // small on the whole sky for their names.
  const ChartLayout layout = layout_of(named_track_cases()[2].points);
  ASSERT_GE(layout.leader_lines.size(), 2u);
  for (const Polyline& leader : layout.leader_lines) {
    ASSERT_EQ(leader.size(), 2u);
    const double length =
        std::hypot(leader.back().x - leader.front().x, leader.back().y - leader.front().y);
    EXPECT_GT(length, 0.5);
    EXPECT_LT(length, 60.0);
  }
}

TEST(ConstellationLabelsTest, NoLeaderPointsAtTheTrackWhereItsConstellationIsNot) {
  // Records spread at random over the sky, thinned to a few kept ones: most names the
  // records carry have no drawn point, and none of those may be led from the track.
  const Equinox j2000 = *parse_equinox("J2000");
  Precession precession(j2000);
  std::mt19937 random(20240101);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  const long first_hour = hour_number(*calendar_hour(2000, 1, 1, 0));
  std::vector<TrackPoint> points;
  for (int i = 0; i < 20000; ++i) {
    const double ra = std::round(unit(random) * 24 * 1e4) / 1e4;
    const double dec =
        std::round(std::asin(2 * unit(random) - 1) * 180 / 3.14159265358979 * 1e4) / 1e4;
    const TrackDate date = track_date_of(*hour_numbered(first_hour + i));
    points.push_back({ra >= 24 ? 0 : ra, dec, date, std::nullopt,
                      record_name(precession, ra >= 24 ? 0 : ra, dec, date)});
  }
  const ChartLayout layout = layout_of(points);
  ChartEquinox equinox(j2000, std::nullopt);
  EXPECT_EQ(misplaced_name(layout, equinox), "");
}

}  // namespace quillmap
