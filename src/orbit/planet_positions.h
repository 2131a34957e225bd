#ifndef QUILLMAP_ORBIT_PLANET_POSITIONS_H_
#define QUILLMAP_ORBIT_PLANET_POSITIONS_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "orbit/interpolated_track.h"
#include "orbit/state_vector.h"
#include "orbit/swiss_ephemeris.h"

namespace quillmap {

// The bodies whose pull the orbit feels, at their DE431 places (`ephemeris_position`),
// each interpolated on a grid of its own (`InterpolatedTrack`, 8 points), so that the
// orbit's many force evaluations and rows cost no ephemeris call each; a grid point is
// computed only where an evaluation or a row needs it. The grids are powers of two of
// days from J2000.0, nested, and every body asked for so far that a grid instant holds
// is computed at once (libswe evaluates the Sun, the Earth and the Moon once for all
// bodies of an instant: about 13,500 instructions, then 4,000 to 7,000 a body). The Earth and the
// Moon as the Earth-Moon barycentre (heliocentric, smooth) and the Moon from the Earth (the monthly
// part) on a finer grid, so that an encounter with either is computed from places good to metres.
// Times t are days of TDB since J2000.0; positions au, ICRF axes.
class PlanetPositions {
 public:
  // The bodies held on grids; the first kPointMasses pull the orbit as points.
  enum Track : int {
    kMercury,
    kVenus,
    kMars,
    kJupiter,
    kSaturn,
    kUranus,
    kNeptune,
    kPluto,
    kCeres,
    kPallas,
    kJuno,
    kVesta,
    kEarthMoonBarycentre,  // heliocentric
    kSunBarycentric,       // the Sun from the solar system's barycentre
    kCoarseMoonFromEarth,  // geocentric, for an observer of a far body
    kMoonFromEarth,        // geocentric
    kFarMercury,           // Mercury ... the Earth-Moon barycentre again, on coarse grids
    kTrackCount = kFarMercury + kEarthMoonBarycentre + 1,
  };
  static constexpr int kPointMasses = kVesta + 1;
  static constexpr int kFarTracks = kEarthMoonBarycentre + 1;

  // The grid steps (d). Their largest interpolation errors against the ephemeris, at
  // the quarters, middles and three quarters of the grid intervals, 2000-2020 (measured):
  // Mercury 1,460 km (its eccentric orbit's harmonics), Venus 1.7, Mars 3.8, Jupiter 4.8,
  // Saturn 34, Uranus, Neptune and Pluto 416 (the Sun's yearly wobble, which heliocentric
  // places carry), Ceres 11, Pallas 32, Juno 81, Vesta 15, the Earth-Moon barycentre 1.1
  // and the Moon from the Earth 0.11 (the files' own steps; 1,620 on the coarse grid),
  // the Sun 4.8 km. Errors that swing with the grid's own period move an orbit far less
  // than a steady error would.
  // The far tracks, on 16- and 32-day grids, are for a body far from them all
  // (`PerturbedMotion`): Venus 290 km, the Earth-Moon barycentre 18, Mars 660, Jupiter,
  // Saturn, Uranus and Neptune 4.8, Pluto 14, the asteroids as above; an error
  // in the Sun's pull by a body (the indirect term) that a coarse grid aliases to a
  // slow one would move a far body steadily, so each is kept below 1e-15 au/d^2.
  // Mercury's far track is not used: far away its pull is the Sun's.
  static constexpr std::array<double, kTrackCount> kStepDays = {
      4, 8,  16, 32, 64, 128, 128, 128, 32, 32, 32, 32, 8,  32, 4,
      1, 32, 16, 32, 32, 32,  32,  32,  32, 32, 32, 32, 32, 16};

  // Throws `Failure` when the ephemeris files cannot be found (`open_ephemeris`).
  PlanetPositions();
  PlanetPositions(const PlanetPositions&) = delete;
  PlanetPositions& operator=(const PlanetPositions&) = delete;

  // The far tracks' positions at t, Venus ... the Earth-Moon barycentre (Mercury's
  // left as it is).
  void far_at(double t, std::array<Vector3, kFarTracks>& out);
  // The interpolated position of a track's body at t.
  Vector3 at(Track track, double t) {
    return tracks_[static_cast<std::size_t>(track)].position_at(t);
  }
  // The geocentre, heliocentric, for an observer at t of a body `distance_au` away (0:
  // not known). Straight from the ephemeris (one call) for a body nearer than
  // kNearObserverAu or not known, where the tables' kilometre (the files' own steps,
  // which the tables round off) would be seen, and for rows a grid step or more apart
  // (where the Moon's grid would take eight calls); else, the time asked before being
  // within a grid step of the Moon's, from the tables: the fine ones (1 day; within 1.1
  // km, 0.0015" seen from 0.1 au) up to 5 au, the coarse ones (4 days; within 21 km,
  // under 0.006" seen from 5 au) beyond.
  static constexpr double kNearObserverAu = 0.1;
  Vector3 earth_at(double t, double distance_au);
  // The geocentre from the tracks alone, with the Moon's fine or coarse grid.
  Vector3 earth_from_tracks_at(double t, Track moon = kMoonFromEarth);
  // The Sun, from the solar system's barycentre.
  Vector3 sun_barycentric_at(double t) { return at(kSunBarycentric, t); }

  // A track's place at t straight from the ephemeris, what its grid points are (the
  // Earth-Moon barycentre and the Moon from the Earth made from the Earth's and the
  // Moon's places, DE431's mass ratio).
  static Vector3 ephemeris_place(Track track, double t);
  // The ephemeris calls made so far (grid points and direct places).
  long ephemeris_calls() const { return calls_; }

 private:
  Vector3 grid_point(Track track, double t);
  void fill_instant(std::int64_t instant);
  Vector3 exact(Track track, double t);

  std::array<InterpolatedTrack, kTrackCount> tracks_;
  // The grid instants (multiples of the finest step but the Moon's, kInstantDays) filled in
  // one unbroken run, lowest and highest: a grid point asked for beyond them has the
  // instants between filled first, in order, so that libswe reads its files forwards
  // (or backwards) rather than back and forth (a jump of a month costs it twice a step's).
  static constexpr double kInstantDays = 4;
  std::int64_t first_instant_ = 0, last_instant_ = -1;
  std::optional<double> last_observer_time_;
  std::uint32_t wanted_ = 0;  // the tracks asked for so far, which an instant fills
  long calls_ = 0;
};

// GM (au^3/d^2) of each point mass of PlanetPositions, and of the Earth and the Moon.
extern const std::array<double, PlanetPositions::kPointMasses> kPointMassGm;
extern const double kEarthGm;
extern const double kMoonGm;
extern const double kEarthMoonGm;

}  // namespace quillmap

#endif  // QUILLMAP_ORBIT_PLANET_POSITIONS_H_
