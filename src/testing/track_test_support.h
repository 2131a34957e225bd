#ifndef QUILLMAP_TESTING_TRACK_TEST_SUPPORT_H_
#define QUILLMAP_TESTING_TRACK_TEST_SUPPORT_H_

// Tracks made up for the tests and benchmarks of the chart: positions along a path,
// each named as the run names a listing's position; and a check of where a chart puts
// the names of the constellations.

#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "astronomy/calendar.h"
#include "astronomy/equinox.h"
#include "astronomy/precession.h"
#include "chart/chart_date.h"
#include "chart/chart_equinox.h"
#include "chart/chart_layout.h"
#include "chart/constellation_full_names.h"
#include "chart/sky_direction.h"
#include "chart/track_point.h"
#include "constellation/boundary_table.h"
#include "constellation/constellation_lookup.h"

namespace quillmap {

inline const BoundaryTable& shared_boundary_table() {
  static const BoundaryTable table = build_boundary_table();
  return table;
}

// The name the run gives the position (ra_hours, dec_degrees) of equinox `precession`'s
// at `date` (a valid date): the position as Singles, referred to B1875.0, looked up by first match.
inline ConstellationName record_name(Precession& precession, double ra_hours, double dec_degrees,
                                     const TrackDate& date) {
  const double epoch = calendar_hour(date.year, date.month, date.day, date.hour)->julian_epoch;
  const TablePosition referred = precession.to_table_equinox(
      static_cast<Single>(ra_hours), static_cast<Single>(dec_degrees), epoch);
  const int row =
      first_matching_row(shared_boundary_table(), referred.ra_hours, referred.dec_degrees);
  return shared_boundary_table().names[static_cast<std::size_t>(row)];
}

// `count` records `hours_apart` hours apart from 2024-01-01 0h, on the great circle
// from `from` to `to` (any two directions not opposite), evenly spread, with a
// magnitude that runs from 8 to 11; positions are rounded to what a listing's columns
// hold (1/10^4 hour, 1/10^4 degree) and named for `equinox`.
inline std::vector<TrackPoint> great_circle_track(const Equinox& equinox, SkyPosition from,
                                                  SkyPosition to, int count, int hours_apart = 24) {
  Precession precession(equinox);
  const SkyVector a = direction_of(from), b = direction_of(to);
  const double angle = angle_between(a, b);
  const SkyVector normal =
      normalised(cross(cross(a, b), a));  // in the plane, at a right angle to a
  const long first_hour = hour_number(*calendar_hour(2024, 1, 1, 0));
  std::vector<TrackPoint> points;
  for (int i = 0; i < count; ++i) {
    const double t = count > 1 ? angle * i / (count - 1) : 0.0;
    SkyVector v;
    for (std::size_t k = 0; k < 3; ++k) v[k] = std::cos(t) * a[k] + std::sin(t) * normal[k];
    SkyPosition p = position_of(v);
    p.ra_hours = std::round(p.ra_hours * 1e4) / 1e4;
    if (p.ra_hours >= 24) p.ra_hours = 0;
    p.dec_degrees = std::round(p.dec_degrees * 1e4) / 1e4;
    const TrackDate date =
        track_date_of(*hour_numbered(first_hour + static_cast<long>(i) * hours_apart));
    points.push_back({p.ra_hours, p.dec_degrees, date, 8.0 + 3.0 * i / std::max(1, count - 1),
                      record_name(precession, p.ra_hours, p.dec_degrees, date)});
  }
  return points;
}

// The direction at a right angle to `from` on the great circle from `from` towards
// `towards` (not along or opposite `from`).
inline SkyPosition right_angle_towards(SkyPosition from, SkyPosition towards) {
  const SkyVector f = direction_of(from), t = direction_of(towards);
  const double along = dot(f, t);
  return position_of(normalised({t[0] - along * f[0], t[1] - along * f[1], t[2] - along * f[2]}));
}

// The direction `degrees` before `at` on the great circle from `at` to `towards`: where a
// track along that circle comes from.
inline SkyPosition before_on_circle(SkyPosition at, SkyPosition towards, double degrees) {
  const SkyVector a = direction_of(at);
  const SkyVector ahead = direction_of(right_angle_towards(at, towards));
  const double angle = degrees * std::numbers::pi / 180;
  SkyVector v;
  for (std::size_t k = 0; k < 3; ++k) v[k] = std::cos(angle) * a[k] - std::sin(angle) * ahead[k];
  return position_of(v);
}

// As close_approach_track (below), but `count` (at least 2) records `hours_apart` hours apart
// from `first` (a valid date), nearest at record `nearest`.
inline std::vector<TrackPoint> flyby_track(const Equinox& equinox, SkyPosition from,
                                           SkyPosition closest, int count, int nearest,
                                           double miss_km, double speed_km_s,
                                           const TrackDate& first, int hours_apart = 1) {
  Precession precession(equinox);
  const SkyVector towards_start = direction_of(from);
  const SkyVector nearest_direction = direction_of(closest);
  const long first_hour =
      hour_number(*calendar_hour(first.year, first.month, first.day, first.hour));
  std::vector<TrackPoint> points;
  for (int i = 0; i < count; ++i) {
    const double km_past_nearest = speed_km_s * 3600.0 * hours_apart * (i - nearest);
    SkyVector at;
    for (std::size_t k = 0; k < 3; ++k) {
      at[k] = miss_km * nearest_direction[k] - km_past_nearest * towards_start[k];
    }
    SkyPosition p = position_of(at);
    p.ra_hours = std::round(p.ra_hours * 1e4) / 1e4;
    if (p.ra_hours >= 24) p.ra_hours = 0;
    p.dec_degrees = std::round(p.dec_degrees * 1e4) / 1e4;
    const TrackDate date =
        track_date_of(*hour_numbered(first_hour + static_cast<long>(i) * hours_apart));
    points.push_back({p.ra_hours, p.dec_degrees, date, 20.0 - 10.0 * i / (count - 1),
                      record_name(precession, p.ra_hours, p.dec_degrees, date)});
  }
  return points;
}

// `count` (at least 2) hourly records from 2008-10-06 0h of an object that passes
// `miss_km` from the observer at `speed_km_s` on a straight line, nearest at record
// `nearest` (0 to count - 1), as a small asteroid does in the day before it strikes the
// Earth (2008 TC3): slow for most of the records, then across half the sky in the last
// hours. The object comes from near `from` and is nearest in the direction `closest`, at
// a right angle to it; positions rounded as great_circle_track's, named for `equinox`.
inline std::vector<TrackPoint> close_approach_track(const Equinox& equinox, SkyPosition from,
                                                    SkyPosition closest, int count, int nearest,
                                                    double miss_km = 10000,
                                                    double speed_km_s = 6.0) {
  return flyby_track(equinox, from, closest, count, nearest, miss_km, speed_km_s,
                     track_date_of(*calendar_hour(2008, 10, 6, 0)));
}

// Made up, no service's answer: an hourly track of an asteroid in its last 29 hours
// before it passes 100,000 km from the observer, from Ophiuchus through Libra, Virgo
// and Corvus into Crater, some 85 degrees in a day (2008 TC3's kind of sweep, held by
// a field).
inline std::vector<TrackPoint> sweep_into_crater_track(const Equinox& equinox) {
  const SkyPosition from{17.2, -3.0};
  return close_approach_track(equinox, from, right_angle_towards(from, {11.6, -18.0}), 29, 28,
                              100000);
}

// Made up, no service's answer: hourly from 2029-04-11 0h, four days of an asteroid
// that passes 38,000 km from the observer at 7.4 km/s on 04-13 21h, from the south
// (Hydra) through Corvus, Crater, Sextans, Cancer, Auriga and Perseus to Triangulum,
// the sweep of Apophis in April 2029 (drawn on the whole sky).
inline std::vector<TrackPoint> flyby_to_triangulum_track(const Equinox& equinox) {
  const SkyPosition triangulum{2.2, 32.0};
  const SkyPosition from = before_on_circle({12.4, -18.0}, triangulum, 20);
  return flyby_track(equinox, from, right_angle_towards(from, triangulum), 96, 69, 38000, 7.4,
                     {2029, 4, 11, 0});
}

// What is wrong with where `layout` puts the names of the constellations, "" when
// nothing: each stands inside its own constellation (the corners of its box show it,
// in `equinox`), or, one of the track's, is joined by one of the leader lines to a
// point of the track whose record names it: the line starts beside the point and ends
// on the name's box.
inline std::string misplaced_name(const ChartLayout& layout, ChartEquinox& equinox) {
  for (const ChartText& text : layout.texts) {
    if (text.role != TextRole::kConstellation && text.role != TextRole::kTrackConstellation) {
      continue;
    }
    const Box box = text.box();
    bool inside = true;
    for (const PlanePoint corner :
         {PlanePoint{box.left, box.top}, PlanePoint{box.right, box.top},
          PlanePoint{box.left, box.bottom}, PlanePoint{box.right, box.bottom}}) {
      const std::optional<SkyVector> there = layout.projection.to_sky(corner);
      inside =
          inside && there &&
          full_constellation_name(equinox.name_at(*there, shared_boundary_table())) == text.text;
    }
    if (inside) continue;
    if (text.role == TextRole::kConstellation) return text.text + ": outside its constellation";
    bool led = false;
    for (const Polyline& leader : layout.leader_lines) {
      if (!box.grown(1.5).contains(leader.back())) continue;
      for (std::size_t i = 0; i < layout.track_line.size(); ++i) {
        const PlanePoint p = layout.track_line[i];
        led = led || (full_constellation_name(layout.track_records[i].constellation) == text.text &&
                      std::hypot(leader.front().x - p.x, leader.front().y - p.y) < 3.5);
      }
    }
    if (!led) return text.text + ": outside its constellation, with no leader from the track";
  }
  return "";
}

}  // namespace quillmap

#endif  // QUILLMAP_TESTING_TRACK_TEST_SUPPORT_H_
