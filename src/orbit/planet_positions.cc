#include "orbit/planet_positions.h"

#include <cmath>
#include <cstdint>
#include <utility>

#include "orbit/solar_system_constants.h"

namespace quillmap {

namespace {

constexpr std::array<EphemerisBody, PlanetPositions::kPointMasses> kPointMassBodies = {
    EphemerisBody::kMercury, EphemerisBody::kVenus,  EphemerisBody::kMars,
    EphemerisBody::kJupiter, EphemerisBody::kSaturn, EphemerisBody::kUranus,
    EphemerisBody::kNeptune, EphemerisBody::kPluto,  EphemerisBody::kCeres,
    EphemerisBody::kPallas,  EphemerisBody::kJuno,   EphemerisBody::kVesta};

std::array<double, PlanetPositions::kPointMasses> point_mass_gms() {
  std::array<double, PlanetPositions::kPointMasses> gm{};
  // Mercury, Venus, Mars, Jupiter, Saturn, Uranus, Neptune in eraPlan94's order.
  constexpr int kRatioIndex[] = {0, 1, 3, 4, 5, 6, 7};
  for (int p = 0; p < 7; ++p) {
    gm[static_cast<std::size_t>(p)] =
        kSunGm / kSunToPlanetMassRatio[static_cast<std::size_t>(kRatioIndex[p])];
  }
  gm[PlanetPositions::kPluto] = kSunGm * kDe431PlutoGmKm / kDe431SunGmKm;
  for (std::size_t a = 0; a < 4; ++a) {
    gm[PlanetPositions::kCeres + a] = kSunGm * kDe431AsteroidGmKm[a] / kDe431SunGmKm;
  }
  return gm;
}

}  // namespace

const std::array<double, PlanetPositions::kPointMasses> kPointMassGm = point_mass_gms();
const double kEarthMoonGm = kSunGm / kSunToPlanetMassRatio[2];
const double kEarthGm = kEarthMoonGm * kEarthToMoonMassRatio / (1 + kEarthToMoonMassRatio);
const double kMoonGm = kEarthMoonGm / (1 + kEarthToMoonMassRatio);

namespace {

template <std::size_t... k>
std::array<InterpolatedTrack, PlanetPositions::kTrackCount> make_tracks(
    PlanetPositions* bodies, Vector3 (*grid_point)(PlanetPositions*, int, double),
    std::index_sequence<k...>) {
  return {InterpolatedTrack([bodies, grid_point](double t) { return grid_point(bodies, k, t); },
                            PlanetPositions::kStepDays[k], 8, kEphemerisFirstDay,
                            kEphemerisLastDay)...};
}

}  // namespace

PlanetPositions::PlanetPositions()
    : tracks_((open_ephemeris(), make_tracks(
                                     this,
                                     [](PlanetPositions* bodies, int track, double t) {
                                       return bodies->grid_point(static_cast<Track>(track), t);
                                     },
                                     std::make_index_sequence<kTrackCount>()))) {}

Vector3 PlanetPositions::ephemeris_place(Track track, double t) {
  if (track >= kFarMercury) track = static_cast<Track>(track - kFarMercury);
  if (track < kPointMasses) {
    return ephemeris_position(kPointMassBodies[static_cast<std::size_t>(track)], t);
  }
  if (track == kSunBarycentric) return ephemeris_position(EphemerisBody::kSun, t);
  const Vector3 earth = ephemeris_position(EphemerisBody::kEarth, t);
  const Vector3 moon = ephemeris_position(EphemerisBody::kMoon, t);
  if (track == kMoonFromEarth || track == kCoarseMoonFromEarth) {
    return {moon[0] - earth[0], moon[1] - earth[1], moon[2] - earth[2]};
  }
  constexpr double f = 1 / (1 + kEarthToMoonMassRatio);
  return {earth[0] + f * (moon[0] - earth[0]), earth[1] + f * (moon[1] - earth[1]),
          earth[2] + f * (moon[2] - earth[2])};
}

Vector3 PlanetPositions::exact(Track track, double t) {
  // One call for a body of its own; two (the Earth and the Moon) for the others.
  const Track body = track >= kFarMercury ? static_cast<Track>(track - kFarMercury) : track;
  calls_ += body < kPointMasses || body == kSunBarycentric ? 1 : 2;
  return ephemeris_place(track, t);
}

void PlanetPositions::fill_instant(std::int64_t instant) {
  // Every track asked for so far but the Moon's fine one whose grid holds the instant,
  // and that has not got it.
  const double t = static_cast<double>(instant) * kInstantDays;
  for (int track = 0; track < kTrackCount; ++track) {
    if (track == kMoonFromEarth || !(wanted_ & (1u << track))) continue;
    InterpolatedTrack& grid = tracks_[static_cast<std::size_t>(track)];
    const double index = t / grid.step_days();
    if (index != std::floor(index)) continue;
    const auto n = static_cast<std::int64_t>(index);
    if (!grid.holds(n)) grid.store(n, exact(static_cast<Track>(track), t));
  }
}

Vector3 PlanetPositions::grid_point(Track track, double t) {
  // The Moon's grid, the finest, only where the Moon is asked for.
  if (track == kMoonFromEarth) return exact(track, t);
  wanted_ |= 1u << track;
  const auto instant = static_cast<std::int64_t>(std::floor(t / kInstantDays + 0.5));
  constexpr std::int64_t kRun = 64;  // instants filled in order rather than apart
  if (last_instant_ >= first_instant_ && instant > last_instant_ &&
      instant - last_instant_ <= kRun) {
    while (last_instant_ < instant) fill_instant(++last_instant_);
  } else if (last_instant_ >= first_instant_ && instant < first_instant_ &&
             first_instant_ - instant <= kRun) {
    while (first_instant_ > instant) fill_instant(--first_instant_);
  } else if (instant < first_instant_ || instant > last_instant_) {
    first_instant_ = last_instant_ = instant;
    fill_instant(instant);
  } else {
    fill_instant(instant);  // within the run, but since dropped from the ring
  }
  const InterpolatedTrack& grid = tracks_[static_cast<std::size_t>(track)];
  return grid.held(static_cast<std::int64_t>(t / grid.step_days()));
}

void PlanetPositions::far_at(double t, std::array<Vector3, kFarTracks>& out) {
  // The tracks of each grid share their weights.
  const InterpolatedTrack::Weights coarse = tracks_[kFarMercury + kMars].weights_at(t);
  const InterpolatedTrack::Weights fine = tracks_[kFarMercury + kVenus].weights_at(t);
  for (std::size_t k = kVenus; k < out.size(); ++k) {
    const bool sixteen = k == kVenus || k == kEarthMoonBarycentre;
    out[k] = tracks_[kFarMercury + k].combine(sixteen ? fine : coarse);
  }
}

Vector3 PlanetPositions::earth_from_tracks_at(double t, Track moon_track) {
  const Vector3 barycentre = at(kEarthMoonBarycentre, t);
  const Vector3 moon = at(moon_track, t);
  constexpr double f = 1 / (1 + kEarthToMoonMassRatio);
  return {barycentre[0] - f * moon[0], barycentre[1] - f * moon[1], barycentre[2] - f * moon[2]};
}

Vector3 PlanetPositions::earth_at(double t, double distance_au) {
  const double gap = last_observer_time_ ? std::abs(t - *last_observer_time_) : 1e9;
  last_observer_time_ = t;
  if (distance_au > 5 && gap < 4) return earth_from_tracks_at(t, kCoarseMoonFromEarth);
  if (distance_au >= kNearObserverAu && distance_au <= 5 && gap < 1) {
    return earth_from_tracks_at(t);
  }
  ++calls_;
  return ephemeris_position(EphemerisBody::kEarth, t);
}

}  // namespace quillmap
