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

namespace quillmap {

// A label with no room gives nothing of its own to the next shown: the first label shown
// has the year, and so has each shown in a year the one shown before it was not.
TEST(DateLabelsTest, TheYearStandsOnTheFirstLabelShownAndWhereTheShownOnesChangeIt) {
  const Equinox j2000 = *parse_equinox("J2000");
  const std::vector<TrackPoint> points =
      great_circle_track(j2000, {5.0, 20.0}, {8.0, 28.0}, 1000, 24);  // some three years
  TrackChart chart("TRACK", j2000, shared_boundary_table());
  for (const TrackPoint& p : points) chart.add(p);
  const ChartLayout layout = chart.layout();
  const TrackIndex index(layout.track_path, layout.plot);
  // A text over the track's start, so that its first label finds no room.
  const PlanePoint start = layout.track_line.front();
  std::vector<ChartText> texts{
      text_at(std::string(30, 'X'), start.x - 90, start.y, 40, TextRole::kCaption)};
  const std::vector<std::size_t> labelled =
      add_date_labels(layout.track_line, layout.track_records, index, layout.plot, texts);
  ASSERT_GE(labelled.size(), 3u);
  EXPECT_NE(labelled.front(), 0u);  // the start had no room
  std::vector<const ChartText*> shown;
  for (const ChartText& text : texts) {
    if (text.role == TextRole::kDateLabel) shown.push_back(&text);
  }
  ASSERT_EQ(shown.size(), labelled.size());
  // Labels are in texts in the order placed: the first (here none), the last, then the
  // others in track order.
  std::vector<std::string> in_track_order;
  for (std::size_t k = 1; k < shown.size(); ++k) in_track_order.push_back(shown[k]->text);
  in_track_order.push_back(shown.front()->text);
  const std::regex with_year("\\d{4}-\\d\\d-\\d\\d");
  EXPECT_TRUE(std::regex_match(in_track_order.front(), with_year)) << in_track_order.front();
  for (std::size_t k = 1; k < labelled.size(); ++k) {
    const TrackDate& date = layout.track_records[labelled[k]].date;
    const TrackDate& before = layout.track_records[labelled[k - 1]].date;
    if (date.year != before.year) {
      EXPECT_TRUE(std::regex_match(in_track_order[k], with_year)) << in_track_order[k];
    }
  }
}

}  // namespace quillmap
