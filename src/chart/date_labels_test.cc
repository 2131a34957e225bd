#include "chart/date_labels.h"

#include <algorithm>
#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include "chart/track_chart.h"
#include "gtest/gtest.h"
#include "testing/track_test_support.h"

namespace quillmap {

namespace {

// The date labels of the chart of `points`, placed alone on it, and the points they
// label.
struct DateLabels {
  ChartLayout layout;
  std::vector<std::size_t> points;
  std::vector<ChartText> labels;
};

DateLabels date_labels_of(const std::vector<TrackPoint>& points) {
  TrackChart chart("TRACK", *parse_equinox("J2000"), shared_boundary_table());
  for (const TrackPoint& p : points) chart.add(p);
  DateLabels d{chart.layout(), {}, {}};
  const TrackIndex index(d.layout.track_path, d.layout.plot);
  d.points =
      add_date_labels(d.layout.track_line, d.layout.track_records, index, d.layout.plot, d.labels);
  return d;
}

struct DatedTrack {
  const char* what;
  std::vector<TrackPoint> points;
  bool in_hours;
};

std::vector<DatedTrack> dated_tracks() {
  const Equinox j2000 = *parse_equinox("J2000");
  return {
      {"ten hours", great_circle_track(j2000, {9.0, 10.0}, {9.6, 16.0}, 11, 1), true},
      {"47 hours", great_circle_track(j2000, {9.0, 10.0}, {10.0, 20.0}, 48, 1), true},
      {"Ophiuchus to Crater in a day", sweep_into_crater_track(j2000), true},
      {"four days, fast between them", flyby_to_triangulum_track(j2000), true},
      {"twelve days", great_circle_track(j2000, {9.0, 10.0}, {10.0, 20.0}, 12 * 24 + 1, 1), false},
      {"four months", great_circle_track(j2000, {5.0, 20.0}, {6.5, 28.0}, 120), false},
  };
}

}  // namespace

TEST(DateLabelsTest, AShortTrackIsLabelledInHoursALongOneInDays) {
  const std::regex hours("(\\d{4}-)?(\\d\\d-\\d\\d )?\\d{1,2}h");
  const std::regex days("(\\d{4}-)?\\d\\d-\\d\\d");
  for (const DatedTrack& c : dated_tracks()) {
    const DateLabels d = date_labels_of(c.points);
    ASSERT_GE(d.labels.size(), 2u) << c.what;
    for (const ChartText& label : d.labels) {
      EXPECT_TRUE(std::regex_match(label.text, c.in_hours ? hours : days))
          << c.what << ": " << label.text;
    }
    // The first and the last are labelled with the year, and in hours with the hour.
    const std::string first = date_text(c.points.front().date, true);
    const std::string last = date_text(c.points.back().date, true);
    const std::string suffix_first =
        c.in_hours ? " " + std::to_string(c.points.front().date.hour) + "h" : "";
    const std::string suffix_last =
        c.in_hours ? " " + std::to_string(c.points.back().date.hour) + "h" : "";
    auto labelled = [&](const std::string& text) {
      return std::any_of(d.labels.begin(), d.labels.end(),
                         [&](const ChartText& t) { return t.text == text; });
    };
    EXPECT_TRUE(labelled(first + suffix_first)) << c.what;
    EXPECT_TRUE(labelled(last + suffix_last)) << c.what;
  }
}

TEST(DateLabelsTest, AtLeastSixLabelsSpreadAlongTheTrackOverlappingNothing) {
  for (const DatedTrack& c : dated_tracks()) {
    if (std::string(c.what) == "47 hours") continue;  // two labels could be all it holds
    const DateLabels d = date_labels_of(c.points);
    EXPECT_GE(d.points.size(), 6u) << c.what;
    ASSERT_EQ(d.points.size(), d.labels.size()) << c.what;
    EXPECT_EQ(d.points.front(), 0u) << c.what;
    EXPECT_EQ(d.points.back(), d.layout.track_line.size() - 1) << c.what;
    for (std::size_t k = 1; k < d.points.size(); ++k) {
      const PlanePoint a = d.layout.track_line[d.points[k - 1]];
      const PlanePoint b = d.layout.track_line[d.points[k]];
      EXPECT_GE(std::hypot(a.x - b.x, a.y - b.y), 45.0) << c.what << ": label " << k;
    }
    for (std::size_t i = 0; i < d.labels.size(); ++i) {
      const Box box = d.labels[i].box();
      EXPECT_TRUE(d.layout.plot.contains(box)) << c.what << ": " << d.labels[i].text;
      for (std::size_t j = i + 1; j < d.labels.size(); ++j) {
        EXPECT_FALSE(box.overlaps(d.labels[j].box()))
            << c.what << ": " << d.labels[i].text << " and " << d.labels[j].text;
      }
      for (const Polyline& piece : d.layout.track_path) {
        for (std::size_t k = 0; k + 1 < piece.size(); ++k) {
          EXPECT_FALSE(meets(piece[k], piece[k + 1], box)) << c.what << ": " << d.labels[i].text;
        }
      }
    }
  }
}

TEST(DateLabelsTest, AStepOfDaysStartsOnTheFirstAndNeverOnAThirtyFirst) {
  // January and March have a 31st, a day before the next 1st: a step of 10 days that
  // started on it left no room for the step, and the four months got three labels.
  const DateLabels d = date_labels_of(dated_tracks()[5].points);
  std::vector<std::string> inner;
  for (const ChartText& label : d.labels) {
    if (label.text.size() == 5) inner.push_back(label.text);
  }
  ASSERT_GE(inner.size(), 6u);
  for (const std::string& text : inner) {
    const std::string day = text.substr(3);
    EXPECT_TRUE(day == "01" || day == "11" || day == "21") << text;
  }
  EXPECT_NE(std::find(inner.begin(), inner.end(), "02-01"), inner.end());
  EXPECT_NE(std::find(inner.begin(), inner.end(), "04-01"), inner.end());
}

}  // namespace quillmap
