// Measures the orbit from elements against published places, perturbed and two-body,
// and the interpolation of the planets' and the Earth's positions against ERFA itself:
// the figures of bench/README.md's table of the elements' accuracy.
//
// Usage: elements_accuracy_tool [PYEPHEM_RA_DEG PYEPHEM_DEC_DEG]
//   the place PyEphem gives for Ceres on 2000-01-01 0h (bench/pyephem_rows.py --place),
//   to put its error in the same table.

#include <erfa.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>

#include "astronomy/calendar.h"
#include "orbit/astrometric_place.h"
#include "orbit/conic_motion.h"
#include "orbit/elements_ephemeris.h"
#include "orbit/elements_state.h"
#include "orbit/planet_positions.h"
#include "orbit/solar_system_constants.h"
#include "orbit/swiss_ephemeris.h"
#include "orbit/time_scales.h"
#include "testing/reference_orbits.h"

using namespace quillmap;

namespace {

double separation_arcsec(double ra1_deg, double dec1_deg, double ra2_deg, double dec2_deg) {
  constexpr double r = std::numbers::pi / 180;
  return eraSeps(ra1_deg * r, dec1_deg * r, ra2_deg * r, dec2_deg * r) / r * 3600;
}

// The place the two-body orbit of the elements gives at that hour of UTC.
ObservedPlace two_body_place(const OrbitalElements& e, int y, int m, int d, int h) {
  PlanetPositions bodies;
  const double t = dynamical_time_of_utc(y, m, d, h).tdb;
  const StateVector at_epoch = heliocentric_state_at_epoch(e);
  return astrometric_place(propagate_conic(at_epoch, t - (e.epoch_jd_tdb - kJ2000), kSunGm), t,
                           bodies, e);
}

ObservedPlace perturbed_place(const OrbitalElements& e, int y, int m, int d, int h) {
  ElementsEphemeris ephemeris(e);
  return ephemeris.place_at(calendar_hour(y, m, d, h).value());
}

struct Reference {
  const char* what;
  OrbitalElements elements;
  int y, m, d;
  double ra_deg, dec_deg;
};

double hms(int h, int m, double s) { return (h + m / 60.0 + s / 3600) * 15; }
double dms_south(int d, int m, int s) { return -(d + m / 60.0 + s / 3600.0); }

void print_interpolation_errors() {
  PlanetPositions bodies;
  const char* names[PlanetPositions::kTrackCount] = {"Mercury",
                                                     "Venus",
                                                     "Mars",
                                                     "Jupiter",
                                                     "Saturn",
                                                     "Uranus",
                                                     "Neptune",
                                                     "Pluto",
                                                     "Ceres",
                                                     "Pallas",
                                                     "Juno",
                                                     "Vesta",
                                                     "Earth-Moon barycentre",
                                                     "Sun from the barycentre",
                                                     "Moon from the Earth (coarse)",
                                                     "Moon from the Earth",
                                                     "far: Mercury (not used)",
                                                     "far: Venus",
                                                     "far: Mars",
                                                     "far: Jupiter",
                                                     "far: Saturn",
                                                     "far: Uranus",
                                                     "far: Neptune",
                                                     "far: Pluto",
                                                     "far: Ceres",
                                                     "far: Pallas",
                                                     "far: Juno",
                                                     "far: Vesta",
                                                     "far: Earth-Moon barycentre"};
  const auto exact = [](int track, double t) {
    return PlanetPositions::ephemeris_place(static_cast<PlanetPositions::Track>(track), t);
  };
  std::printf(
      "\n| body | grid step (d) | largest position error 2000-2020 (km) | of its distance |\n");
  std::printf("|---|---:|---:|---:|\n");
  constexpr double kKilometres = 149597870.7;
  for (int k = 0; k < PlanetPositions::kTrackCount; ++k) {
    const double step = PlanetPositions::kStepDays[static_cast<std::size_t>(k)];
    double worst = 0, worst_relative = 0;
    // Points at every grid interval's quarter, middle and three quarters, 2000 to 2020.
    for (double t = -182.5; t < 7122.5; t += step) {
      for (double f : {0.25, 0.5, 0.75}) {
        const Vector3 a = bodies.at(static_cast<PlanetPositions::Track>(k), t + f * step);
        const Vector3 b = exact(k, t + f * step);
        const double error = norm({a[0] - b[0], a[1] - b[1], a[2] - b[2]});
        worst = std::max(worst, error);
        worst_relative = std::max(worst_relative, error / norm(b));
      }
    }
    std::printf("| %s | %g | %.2f | %.1e |\n", names[k], step, worst * kKilometres, worst_relative);
  }
  double worst = 0;
  for (double t = -182.5; t < 7122.5; t += 0.37) {
    const Vector3 a = bodies.earth_from_tracks_at(t);
    const Vector3 b = ephemeris_position(EphemerisBody::kEarth, t);
    worst = std::max(worst, norm({a[0] - b[0], a[1] - b[1], a[2] - b[2]}));
  }
  std::printf("| Earth (the barycentre less the Moon's share) | 8, 1 | %.2f | |\n",
              worst * kKilometres);
}

}  // namespace

int main(int argc, char** argv) {
  const Reference references[] = {
      {"(1) Ceres, MPC line (epoch 2020-05-31), 2020-06-17", ceres_from_mpc_line(), 2020, 6, 17,
       23.1437 * 15, -17.323},
      {"C/1995 O1, MPC line (epoch 2020-02-24), 2020-05-31", hale_bopp_from_mpc_line(), 2020, 5, 31,
       hms(23, 59, 16.6), dms_south(84, 46, 58)},
      {"C/1995 O1, 2020-06-02", hale_bopp_from_mpc_line(), 2020, 6, 2, hms(23, 59, 49.3),
       dms_south(84, 49, 27)},
      {"C/1995 O1, 2020-06-04", hale_bopp_from_mpc_line(), 2020, 6, 4, hms(0, 0, 18.9),
       dms_south(84, 51, 57)},
      {"(1) Ceres, Horizons (epoch 2020-01-01), 2000-01-01", ceres_from_horizons_2020(), 2000, 1, 1,
       188.70280, 9.09829},
  };
  std::printf("| case | perturbed error (\") | two-body error (\") |%s\n",
              argc == 3 ? " PyEphem two-body error (\") |" : "");
  std::printf("|---|---:|---:|%s\n", argc == 3 ? "---:|" : "");
  for (const Reference& r : references) {
    const ObservedPlace p = perturbed_place(r.elements, r.y, r.m, r.d, 0);
    const ObservedPlace k = two_body_place(r.elements, r.y, r.m, r.d, 0);
    std::printf("| %s | %.2f | %.2f |", r.what,
                separation_arcsec(p.ra_hours * 15, p.dec_degrees, r.ra_deg, r.dec_deg),
                separation_arcsec(k.ra_hours * 15, k.dec_degrees, r.ra_deg, r.dec_deg));
    if (argc == 3 && r.y == 2000) {
      std::printf(" %.0f |",
                  separation_arcsec(std::atof(argv[1]), std::atof(argv[2]), r.ra_deg, r.dec_deg));
    } else if (argc == 3) {
      std::printf(" |");
    }
    std::printf("\n");
  }
  // Ceres carried 20 years forwards from the elements of 2000 against the place of JPL's
  // own elements of 2020 at their epoch (its orbit, where no table of those years is kept).
  {
    const OrbitalElements from_2000 = ceres_from_horizons_2000();
    double worst = 0;
    for (int day : {1, 2}) {
      const ObservedPlace p = perturbed_place(from_2000, 2020, 1, day, 0);
      const ObservedPlace k = two_body_place(ceres_from_horizons_2020(), 2020, 1, day, 0);
      worst = std::max(
          worst, separation_arcsec(p.ra_hours * 15, p.dec_degrees, k.ra_hours * 15, k.dec_degrees));
    }
    std::printf(
        "\nCeres, Horizons' elements of 2000 carried to 2020-01-01, against Horizons' own of "
        "2020: %.3f\"\n",
        worst);
  }
  // Two-body against perturbed a few days from the epoch: where both should agree.
  const OrbitalElements ceres = ceres_from_horizons_2020();
  double worst = 0;
  for (int day = 1; day <= 5; ++day) {
    const ObservedPlace p = perturbed_place(ceres, 2020, 1, day, 0);
    const ObservedPlace k = two_body_place(ceres, 2020, 1, day, 0);
    worst = std::max(
        worst, separation_arcsec(p.ra_hours * 15, p.dec_degrees, k.ra_hours * 15, k.dec_degrees));
  }
  std::printf("\nCeres, 2020-01-01 to 05, perturbed against two-body: at most %.4f\"\n", worst);
  print_interpolation_errors();
  return 0;
}
