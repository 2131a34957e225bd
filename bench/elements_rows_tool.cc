// Computes N rows from one set of orbital elements, as a catalog from elements would,
// one every STEP hours (1 unless given):
// - by default (1) Ceres's osculating elements of 2020-01-01 TDB from Horizons
//   (astroquery's test data, `data/astroquery/jplhorizons/ceres_elements.txt`), rows
//   from 2000-01-01 0h UTC on;
// - with --comet, Hale-Bopp's CometEls line (`data/elements/skyfield_hale_bopp.txt`,
//   epoch 2020-02-24), rows from 2020-01-01 0h UTC on.
// Prints the number of rows and the sums of their right ascensions and declinations
// (so no work is left out), for bench/elements.sh to time against PyEphem computing the
// same rows (bench/pyephem_rows.py) and to count its instructions.
//
// Usage: elements_rows_tool [--comet] N [STEP_HOURS]

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "astronomy/calendar.h"
#include "base/failure_and_stop.h"
#include "orbit/elements_ephemeris.h"
#include "testing/reference_orbits.h"

using namespace quillmap;

int main(int argc, char** argv) {
  const bool comet = argc > 1 && std::strcmp(argv[1], "--comet") == 0;
  if (comet) --argc, ++argv;
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: elements_rows_tool [--comet] N [STEP_HOURS]\n");
    return 2;
  }
  const long rows = std::atol(argv[1]);
  const int step = argc == 3 ? std::atoi(argv[2]) : 1;
  if (step < 1) return 2;
  const OrbitalElements elements = comet ? hale_bopp_from_mpc_line() : ceres_from_horizons_2020();

  try {
    ElementsEphemeris ephemeris(elements);
    // Hours counted on the calendar, as the rows of a run are.
    int year = comet ? 2020 : 2000, month = 1, day = 1, hour = 0;
    double ra_sum = 0, dec_sum = 0, magnitude_sum = 0;
    for (long row = 0; row < rows; ++row) {
      const ObservedPlace place = ephemeris.place_at(calendar_hour(year, month, day, hour).value());
      ra_sum += place.ra_hours;
      dec_sum += place.dec_degrees;
      magnitude_sum += place.magnitude.value_or(0);
      for (hour += step; hour >= 24; hour -= 24) {
        if (!calendar_hour(year, month, ++day, 0)) {
          day = 1;
          if (++month == 13) month = 1, ++year;
        }
      }
    }
    std::printf("%ld rows, RA sum %.6f h, Dec sum %.6f deg, magnitude sum %.4f\n", rows, ra_sum,
                dec_sum, magnitude_sum);
  } catch (const Failure& failure) {
    std::fprintf(stderr, "elements_rows_tool: %s\n", failure.what());
    return 1;
  }
  return 0;
}
