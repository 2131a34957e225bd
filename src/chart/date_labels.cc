#include "chart/date_labels.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "chart/chart_date.h"

namespace quillmap {

namespace {

constexpr double kDateSize = 10;
constexpr double kLeastLabelSpacing = 45;  // between labelled points, so the track can be read
constexpr long kLongestHourTrack = 48;     // hours from the first record to the last
constexpr std::size_t kFewestLabels = 6;   // on a track long enough to take them
constexpr long kLongestFewDays = 10 * 24;  // hours: the longest track that may take hours

// A step of the date labels: `hours`, `days` of the month or `months`, the others 0.
struct DateStep {
  int hours;
  int days;
  int months;
};

constexpr DateStep kHourSteps[] = {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {6, 0, 0}, {12, 0, 0}};
constexpr DateStep kDaySteps[] = {{0, 1, 0},  {0, 2, 0},  {0, 5, 0},  {0, 10, 0},
                                  {0, 0, 1},  {0, 0, 2},  {0, 0, 3},  {0, 0, 6},
                                  {0, 0, 12}, {0, 0, 24}, {0, 0, 60}, {0, 0, 120}};

long floor_divided(long value, long by) { return value / by - (value % by < 0 ? 1 : 0); }

// The number of the step `date` falls in: it changes where the date passes a step. A
// step of days starts on the 1st and every `days` days after it, but not on a 31st
// (which would be a day before the next 1st): the last step of a month runs to its end.
std::optional<long> step_key(const TrackDate& date, const DateStep& step) {
  const std::optional<CalendarHour> hour = calendar_hour_of(date);
  if (!hour) return std::nullopt;
  if (step.hours > 0) return floor_divided(hour_number(*hour), step.hours);
  const long month = date.year * 12L + date.month - 1;
  if (step.days > 0) {
    const int last = (31 - step.days) / step.days;
    return month * 100 + std::min((date.day - 1) / step.days, last);
  }
  return floor_divided(month, step.months);
}

// The points to label under `step`, in track order: the first, the last, and each
// where the step changes.
std::vector<std::size_t> date_candidates(const std::vector<TrackPoint>& records,
                                         const DateStep& step) {
  std::vector<std::size_t> chosen{0};
  std::optional<long> previous_key;
  for (std::size_t i = 0; i < records.size(); ++i) {
    const std::optional<long> key = step_key(records[i].date, step);
    if (!key) continue;
    if (previous_key && *key != *previous_key && i + 1 < records.size() && i != 0) {
      chosen.push_back(i);
    }
    previous_key = key;
  }
  if (records.size() > 1) chosen.push_back(records.size() - 1);
  return chosen;
}

double apart(const Polyline& track, std::size_t a, std::size_t b) {
  return std::hypot(track[a].x - track[b].x, track[a].y - track[b].y);
}

// True when no two labelled points of `chosen` that follow each other are nearer than
// kLeastLabelSpacing, once the point before the last is dropped where it is that near
// the last.
bool spaced_out(const Polyline& track, std::vector<std::size_t>& chosen) {
  if (chosen.size() > 2 &&
      apart(track, chosen[chosen.size() - 2], chosen.back()) < kLeastLabelSpacing) {
    chosen.erase(chosen.end() - 2);
  }
  for (std::size_t k = 1; k < chosen.size(); ++k) {
    if (apart(track, chosen[k - 1], chosen[k]) < kLeastLabelSpacing) return false;
  }
  return true;
}

// Of `chosen`, the first, the last, and between them each at least kLeastLabelSpacing
// from the one kept before it and from the last.
std::vector<std::size_t> spread_along(const Polyline& track,
                                      const std::vector<std::size_t>& chosen) {
  std::vector<std::size_t> kept{chosen.front()};
  if (chosen.size() == 1) return kept;
  for (std::size_t k = 1; k + 1 < chosen.size(); ++k) {
    if (apart(track, kept.back(), chosen[k]) >= kLeastLabelSpacing) kept.push_back(chosen[k]);
  }
  while (kept.size() > 1 && apart(track, kept.back(), chosen.back()) < kLeastLabelSpacing) {
    kept.pop_back();
  }
  kept.push_back(chosen.back());
  return kept;
}

std::string hour_text(int hour) {
  if (hour < 0 || hour > 23) return "??h";
  return std::to_string(hour) + "h";
}

// The text of a label at `date`, the last of the track's labels when `last`, after the
// label `shown_before` (nothing when none is shown before it). In days: "mm-dd", the year
// at the first shown, the last and where it changes. In hours: "hh" + "h", the day before
// it at the first shown, the last and where it changes, with the year at the first shown
// and the last.
std::string date_label_text(const TrackDate& date, bool last, const TrackDate* shown_before,
                            bool in_hours) {
  const bool end = last || shown_before == nullptr;
  if (in_hours) {
    const bool same_day = shown_before && shown_before->year == date.year &&
                          shown_before->month == date.month && shown_before->day == date.day;
    return end || !same_day ? date_text(date, end) + " " + hour_text(date.hour)
                            : hour_text(date.hour);
  }
  return date_text(date, end || date.year != shown_before->year);
}

// A place for `text` beside `at` inside `plot`, clear of `texts` and of the track.
std::optional<ChartText> date_label_beside(PlanePoint at, const std::string& text,
                                           const TrackIndex& track_index, const Box& plot,
                                           const std::vector<ChartText>& texts) {
  const double width = text_width(text, kDateSize);
  const double half_height = kDateSize * 0.55;
  const std::pair<double, double> places[] = {
      {at.x + 6, at.y},
      {at.x - 6 - width, at.y},
      {at.x - width / 2, at.y - 6 - half_height},
      {at.x - width / 2, at.y + 6 + half_height},
      {at.x + 4, at.y - 4 - half_height},
      {at.x - 4 - width, at.y - 4 - half_height},
      {at.x + 4, at.y + 4 + half_height},
      {at.x - 4 - width, at.y + 4 + half_height},
  };
  for (const auto& [left, middle_y] : places) {
    ChartText label = text_at(text, left, middle_y, kDateSize, TextRole::kDateLabel);
    const Box box = label.box();
    if (!plot.contains(box.grown(2)) || !clear_of(box, texts, 2) ||
        track_index.meets(box.grown(1))) {
      continue;
    }
    return label;
  }
  return std::nullopt;
}

// Places the labels of `chosen`, the first and the last before the others. With
// `all_or_none`, places nothing unless every one finds room.
std::vector<std::size_t> place_date_labels(const Polyline& track,
                                           const std::vector<TrackPoint>& records,
                                           const std::vector<std::size_t>& chosen, bool in_hours,
                                           const TrackIndex& track_index, const Box& plot,
                                           bool all_or_none, std::vector<ChartText>& texts) {
  // The first, the last, then the others in track order: each label's text is made when
  // it is placed, after the one shown before it, so that a label with no room takes
  // nothing from the next (its year, its day).
  std::vector<std::size_t> order(chosen.size());
  for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
  if (order.size() > 2) std::rotate(order.begin() + 1, order.end() - 1, order.end());
  std::vector<ChartText> placed = texts;
  std::vector<std::size_t> labelled;
  const TrackDate* shown_before = nullptr;  // the last label shown before the one placed
  for (const std::size_t k : order) {
    const bool last = k + 1 == chosen.size() && k != 0;
    const TrackDate& date = records[chosen[k]].date;
    const std::string text = date_label_text(date, last, last ? nullptr : shown_before, in_hours);
    auto label = date_label_beside(track[chosen[k]], text, track_index, plot, placed);
    if (!label) {
      if (all_or_none) return {};
      continue;
    }
    placed.push_back(std::move(*label));
    labelled.push_back(chosen[k]);
    if (!last) shown_before = &date;
  }
  texts = std::move(placed);
  std::sort(labelled.begin(), labelled.end());
  return labelled;
}

// The hours from the first record with a date to the last, or nothing when none has one.
std::optional<long> span_in_hours(const std::vector<TrackPoint>& records) {
  std::optional<long> first, last;
  for (const TrackPoint& record : records) {
    const std::optional<CalendarHour> hour = calendar_hour_of(record.date);
    if (!hour) continue;
    if (!first) first = hour_number(*hour);
    last = hour_number(*hour);
  }
  if (!first) return std::nullopt;
  return *last - *first;
}

// Labels the track with the first of `steps` that suits it (see add_date_labels), in a
// copy of `texts`.
std::vector<std::size_t> label_by(const std::vector<DateStep>& steps, bool in_hours,
                                  const Polyline& track, const std::vector<TrackPoint>& records,
                                  const TrackIndex& track_index, const Box& plot,
                                  std::vector<ChartText>& texts) {
  // A step is taken only when it labels as many points as spreading the smallest step's
  // along the track would, up to six: a step that leaves out all but the ends of a track
  // that is slow at one of them reads worse than labels a little irregular.
  const std::vector<std::size_t> spread =
      spread_along(track, date_candidates(records, steps.front()));
  const std::size_t fewest = std::min<std::size_t>(spread.size(), kFewestLabels);
  for (const DateStep& step : steps) {
    std::vector<std::size_t> chosen = date_candidates(records, step);
    if (!spaced_out(track, chosen) || chosen.size() < fewest) continue;
    std::vector<std::size_t> labelled =
        place_date_labels(track, records, chosen, in_hours, track_index, plot, true, texts);
    if (!labelled.empty()) return labelled;
  }
  // No step labels every point it picks: the smallest step's points, spread along the
  // track, each where it finds room.
  return place_date_labels(track, records, spread, in_hours, track_index, plot, false, texts);
}

}  // namespace

std::vector<std::size_t> add_date_labels(const Polyline& track,
                                         const std::vector<TrackPoint>& records,
                                         const TrackIndex& track_index, const Box& plot,
                                         std::vector<ChartText>& texts) {
  if (track.empty()) return {};
  const std::vector<DateStep> hours(std::begin(kHourSteps), std::end(kHourSteps));
  const std::vector<DateStep> days(std::begin(kDaySteps), std::end(kDaySteps));
  const std::optional<long> span = span_in_hours(records);
  if (span && *span < kLongestHourTrack) {
    return label_by(hours, true, track, records, track_index, plot, texts);
  }
  std::vector<ChartText> in_days = texts;
  std::vector<std::size_t> labelled =
      label_by(days, false, track, records, track_index, plot, in_days);
  // A track of a few days that moves fast between them gets too few labels in days.
  if (span && *span < kLongestFewDays && labelled.size() < kFewestLabels) {
    std::vector<ChartText> in_hours = texts;
    std::vector<std::size_t> by_hours =
        label_by(hours, true, track, records, track_index, plot, in_hours);
    if (by_hours.size() > labelled.size()) {
      texts = std::move(in_hours);
      return by_hours;
    }
  }
  texts = std::move(in_days);
  return labelled;
}

}  // namespace quillmap
