// Measures the orbits JPL's solutions give against JPL's own answers kept in data/, and
// the shift each of the extra forces makes where no answer is kept: the figures of
// bench/README.md's table of the forces.
//
// Usage: jpl_orbits_tool [SOURCE_DIR]   (the repository's root; "." by default)

#include <erfa.h>

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <numbers>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "astronomy/calendar.h"
#include "base/failure_and_stop.h"
#include "elements/sbdb_elements.h"
#include "orbit/astrometric_place.h"
#include "orbit/elements_ephemeris.h"
#include "orbit/elements_state.h"
#include "orbit/extra_forces.h"
#include "orbit/integrated_orbit.h"
#include "orbit/planet_positions.h"
#include "orbit/solar_system_constants.h"
#include "orbit/time_scales.h"
#include "testing/reference_orbits.h"

using namespace quillmap;

namespace {

constexpr double kDegree = std::numbers::pi / 180;
constexpr double kAuKm = 149597870.700;

std::string file_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Failure("cannot read " + path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

double separation_arcsec(double ra1_deg, double dec1_deg, double ra2_deg, double dec2_deg) {
  return eraSeps(ra1_deg * kDegree, dec1_deg * kDegree, ra2_deg * kDegree, dec2_deg * kDegree) /
         kDegree * 3600;
}

// Which forces an orbit is integrated under.
enum class Forces { kNewtonian, kRelativity, kAll, kAllWithJ2 };

// The geocentric place of `e` at an hour of UTC under `forces`.
struct Orbit {
  Orbit(const OrbitalElements& e, Forces forces) : elements(e) {
    OrbitalElements carried = e;
    if (forces == Forces::kRelativity) carried.nongravitational.reset();
    const ExtraForces::EarthPosition earth = [this](double t) {
      return bodies.earth_from_tracks_at(t);
    };
    const ExtraForces::EarthPosition barycentre = [this](double t) {
      return bodies.at(PlanetPositions::kEarthMoonBarycentre, t);
    };
    ExtraForces extra = forces == Forces::kNewtonian
                            ? ExtraForces::none()
                            : ExtraForces(carried, earth, forces == Forces::kAllWithJ2, barycentre);
    orbit = std::make_unique<IntegratedOrbit>(heliocentric_state_at_epoch(e),
                                              e.epoch_jd_tdb - kJ2000, bodies, std::move(extra));
  }
  ObservedPlace place(int y, int m, int d, int h) {
    const double t = dynamical_time_of_utc(y, m, d, h).tdb;
    return astrometric_place(orbit->state_at(t), t, bodies, elements);
  }
  double geocentric_km(double t) {
    const StateVector x = orbit->state_at(t);
    const Vector3 g = bodies.earth_at(t, 0);
    return norm({x[0] - g[0], x[1] - g[1], x[2] - g[2]}) * kAuKm;
  }

  OrbitalElements elements;
  PlanetPositions bodies;
  std::unique_ptr<IntegratedOrbit> orbit;
};

// One row of a Horizons observer table in HMS: the hour of UTC and the astrometric RA
// and Dec (degrees).
struct TableRow {
  int y, m, d, h;
  double ra_deg, dec_deg;
};

std::vector<TableRow> horizons_rows(const std::string& text) {
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::vector<TableRow> rows;
  std::istringstream in(text);
  std::string line;
  bool inside = false;
  while (std::getline(in, line)) {
    if (line == "$$SOE") {
      inside = true;
    } else if (line == "$$EOE") {
      break;
    } else if (inside && line.size() > 60) {
      TableRow row{};
      char month[4] = {};
      int minute = 0, rh = 0, rm = 0, dd = 0, dm = 0;
      double second = 0, rs = 0, ds = 0;
      char sign = '+';
      if (std::sscanf(line.c_str(), " %d-%3s-%d %d:%d:%lf", &row.y, month, &row.d, &row.h, &minute,
                      &second) != 6 ||
          std::sscanf(line.c_str() + 30, "%d %d %lf %c%d %d %lf", &rh, &rm, &rs, &sign, &dd, &dm,
                      &ds) != 7) {
        throw Failure("a row that is not of the table's form: " + line);
      }
      for (int i = 0; i < 12; ++i) {
        if (std::string(month) == kMonths[i]) row.m = i + 1;
      }
      row.ra_deg = (rh + rm / 60.0 + rs / 3600) * 15;
      row.dec_deg = (sign == '-' ? -1 : 1) * (dd + dm / 60.0 + ds / 3600);
      rows.push_back(row);
    }
  }
  return rows;
}

// The place seen from a site on the Earth (east longitude and latitude in degrees,
// height in metres, WGS84), from the geocentric one: the site's offset turned by the
// Earth's rotation angle (UT1 taken as UTC; precession, nutation and polar motion left
// out: under 40 km of the site's place, 0.002" seen from 30 au).
std::pair<double, double> topocentric(const ObservedPlace& geocentric, int y, int m, int d, int h,
                                      double lon_deg, double lat_deg, double height_m) {
  double itrs[3];
  eraGd2gc(1, lon_deg * kDegree, lat_deg * kDegree, height_m, itrs);
  double jd0, jd1;
  eraCal2jd(y, m, d, &jd0, &jd1);
  const double era = eraEra00(jd0, jd1 + h / 24.0);
  const double c = std::cos(era), s = std::sin(era);
  const double site[3] = {(c * itrs[0] - s * itrs[1]) / 1e3 / kAuKm,
                          (s * itrs[0] + c * itrs[1]) / 1e3 / kAuKm, itrs[2] / 1e3 / kAuKm};
  const double ra = geocentric.ra_hours * 15 * kDegree, dec = geocentric.dec_degrees * kDegree;
  const double r = geocentric.earth_distance_au;
  double v[3] = {r * std::cos(dec) * std::cos(ra) - site[0],
                 r * std::cos(dec) * std::sin(ra) - site[1], r * std::sin(dec) - site[2]};
  double topo_ra, topo_dec;
  eraC2s(v, &topo_ra, &topo_dec);
  return {eraAnp(topo_ra) / kDegree, topo_dec / kDegree};
}

void halley(const std::string& root) {
  const std::vector<TableRow> rows =
      horizons_rows(file_text(root + "/data/horizons/1P_text_hms_extra_precision_flags.txt"));
  const OrbitalElements e = halley_jpl75();
  const auto worst_of = [&](Forces forces) {
    Orbit orbit(e, forces);
    double worst = 0;
    for (const TableRow& row : rows) {
      const ObservedPlace place = orbit.place(row.y, row.m, row.d, row.h);
      // Gemini North, as the table's header gives it.
      const auto [ra, dec] =
          topocentric(place, row.y, row.m, row.d, row.h, 204.5309, 19.8238126, 4246.72);
      worst = std::max(worst, separation_arcsec(ra, dec, row.ra_deg, row.dec_deg));
    }
    return worst;
  };
  std::printf(
      "| 1P/Halley, JPL#75 (epoch 1968-01-20, A1, A2), %zu hourly rows of 2025-11-12 "
      "from Gemini North | %.2f | %.2f | %.2f |\n",
      rows.size(), worst_of(Forces::kAll), worst_of(Forces::kRelativity),
      worst_of(Forces::kNewtonian));
}

// The largest shift between two force models over the given days, where no JPL table is
// kept to compare against.
double largest_shift(const OrbitalElements& e, Forces a, Forces b,
                     const std::vector<std::array<int, 3>>& days) {
  Orbit first(e, a), second(e, b);
  double worst = 0;
  for (const auto& [y, m, d] : days) {
    const ObservedPlace p = first.place(y, m, d, 0);
    const ObservedPlace q = second.place(y, m, d, 0);
    worst = std::max(
        worst, separation_arcsec(p.ra_hours * 15, p.dec_degrees, q.ra_hours * 15, q.dec_degrees));
  }
  return worst;
}

// The body an approach is to: the geocentre, or a planet (PlanetPositions' index).
struct Approached {
  const char* name;  // as SBDB's close-approach data names it
  int planet;        // a PlanetPositions::Track, or -1: the Earth
};
constexpr Approached kApproached[] = {{"Earth", -1}, {"Juptr", PlanetPositions::kJupiter}};

// The least distance (km) from `body` and its instant (days of TDB since J2000.0)
// within `half_window` days of t: a scan by a thousandth of the window, then finer
// about the least, each pass an integration of its own in increasing time.
std::pair<double, double> closest_approach(const OrbitalElements& e, Forces forces,
                                           const Approached& body, double t, double half_window) {
  double best_t = t, best = 1e300;
  double from = t - half_window, to = t + half_window, step = 2 * half_window / 1000;
  for (int pass = 0; pass < 4; ++pass) {
    Orbit orbit(e, forces);
    for (double u = from; u <= to; u += step) {
      const StateVector x = orbit.orbit->state_at(u);
      const Vector3 b = body.planet < 0
                            ? orbit.bodies.earth_at(u, 0)
                            : orbit.bodies.at(static_cast<PlanetPositions::Track>(body.planet), u);
      const double km = norm({x[0] - b[0], x[1] - b[1], x[2] - b[2]}) * kAuKm;
      if (km < best) best = km, best_t = u;
    }
    from = best_t - step, to = best_t + step, step /= 100;
  }
  return {best_t, best};
}

std::string tdb_text(double t) {
  int y, m, d;
  double f;
  eraJd2cal(kJ2000, t, &y, &m, &d, &f);
  const int seconds = static_cast<int>(std::lround(f * 86400));
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", y, m, d, seconds / 3600,
                seconds / 60 % 60, seconds % 60);
  return text;
}

// The close approaches SBDB's answer gives for its own orbit ("ca_data": "cd", "jd"
// TDB, "dist" au, "body") from `first_year` to `last_year`, against ours from the same
// orbit under `forces`.
void close_approaches(const std::string& file, const char* what, const char* date_wanted,
                      const std::vector<std::pair<const char*, Forces>>& models) {
  const nlohmann::json answer = nlohmann::json::parse(file_text(file));
  const OrbitalElements e = read_sbdb_elements(file_text(file)).elements;
  for (const nlohmann::json& approach : answer.at("ca_data")) {
    const std::string date = approach.at("cd").get<std::string>();
    if (!date.starts_with(date_wanted)) continue;
    const std::string body_name = approach.at("body").get<std::string>();
    const Approached* body = nullptr;
    for (const Approached& b : kApproached) {
      if (body_name == b.name) body = &b;
    }
    if (!body) continue;
    const double jd = std::stod(approach.at("jd").get<std::string>());
    const double au = std::stod(approach.at("dist").get<std::string>());
    for (const auto& [model, forces] : models) {
      // Ours is looked for within a day of a deep approach, within 60 days of a far
      // one (after the 2029 flyby Apophis's orbit is tens of degrees from JPL's).
      const double half_window = au < 0.01 ? 1 : 60;
      const auto [t, km] = closest_approach(e, forces, *body, jd - kJ2000, half_window);
      std::printf("| %s, %s | %s | %s (%s TDB) | %.0f |", what, body_name.c_str(), model,
                  date.c_str(), tdb_text(jd - kJ2000).c_str(), au * kAuKm);
      if (std::fabs(t - (jd - kJ2000)) > 0.999 * half_window) {
        std::printf(" none within %.0f days | | |\n", half_window);
      } else {
        std::printf(" %.0f | %+.0f | %+.0f |\n", km, km - au * kAuKm, (t - (jd - kJ2000)) * 86400);
      }
    }
  }
}

void approaches(const std::string& root) {
  std::printf(
      "\nClose approaches against SBDB's own for the same orbit (its \"ca_data\"):\n\n"
      "| orbit, body | forces | JPL's (TDB) | JPL's km | ours km | ours - JPL's km | "
      "ours - JPL's s |\n|---|---|---|---:|---:|---:|---:|\n");
  const std::vector<std::pair<const char*, Forces>> all_and_none = {
      {"all", Forces::kAll},
      {"all and J2", Forces::kAllWithJ2},
      {"without A2", Forces::kRelativity},
      {"Newtonian", Forces::kNewtonian}};
  const std::string sbdb = root + "/data/astroquery/jplsbdb/";
  const char* const apophis = "Apophis, orbit 199 (epoch 2008-09-24, A2)";
  close_approaches(sbdb + "apophis.dat", apophis, "2029-Apr-13", all_and_none);
  close_approaches(sbdb + "apophis.dat", apophis, "2058-May-26", {{"all", Forces::kAll}});
  close_approaches(sbdb + "apophis.dat", apophis, "2058-Nov-07", {{"all", Forces::kAll}});
  const char* const phaethon = "3200 Phaethon, orbit 628 (epoch 2011-11-08, A2)";
  close_approaches(sbdb + "phaethon.dat", phaethon, "2017-Dec-16",
                   {{"all", Forces::kAll}, {"Newtonian", Forces::kNewtonian}});
  close_approaches(sbdb + "phaethon.dat", phaethon, "2093-Dec-14", {{"all", Forces::kAll}});
  close_approaches(sbdb + "67P.dat", "67P, K154/2 (epoch 2010-10-24, A1-A3, DT)", "2018-Nov-11",
                   {{"all", Forces::kAll}, {"without A1-A3", Forces::kRelativity}});
}

}  // namespace

int main(int argc, char** argv) {
  const std::string root = argc > 1 ? argv[1] : ".";
  try {
    std::printf(
        "| case | all forces (\") | without the non-gravitational (\") | Newtonian (\") "
        "|\n|---|---:|---:|---:|\n");
    halley(root);
    const OrbitalElements comet =
        read_sbdb_elements(file_text(root + "/data/astroquery/jplsbdb/67P.dat")).elements;
    const OrbitalElements phaethon =
        read_sbdb_elements(file_text(root + "/data/astroquery/jplsbdb/phaethon.dat")).elements;
    std::printf(
        "\nWhere no JPL table is kept, the shift each term makes (\"):\n\n"
        "| case | the non-gravitational terms | relativity |\n|---|---:|---:|\n");
    const std::vector<std::array<int, 3>> comet_days = {
        {2018, 1, 1}, {2019, 1, 1}, {2020, 1, 1}, {2021, 1, 1}, {2021, 11, 2}, {2022, 12, 31}};
    std::printf("| 67P, SBDB K154/2 (epoch 2010-10-24, A1-A3, DT), 2018-2022 | %.1f | %.1f |\n",
                largest_shift(comet, Forces::kAll, Forces::kRelativity, comet_days),
                largest_shift(comet, Forces::kRelativity, Forces::kNewtonian, comet_days));
    const std::vector<std::array<int, 3>> phaethon_days = {
        {2017, 12, 10}, {2017, 12, 14}, {2017, 12, 16}, {2017, 12, 17}, {2017, 12, 20}};
    std::printf("| 3200 Phaethon, SBDB 628 (epoch 2011-11-08, A2), December 2017 | %.2f | %.2f |\n",
                largest_shift(phaethon, Forces::kAll, Forces::kRelativity, phaethon_days),
                largest_shift(phaethon, Forces::kRelativity, Forces::kNewtonian, phaethon_days));
    approaches(root);
  } catch (const Failure& failure) {
    std::fprintf(stderr, "jpl_orbits_tool: %s\n", failure.what());
    return 1;
  }
  return 0;
}
