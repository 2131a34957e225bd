#include "orbit/elements_ephemeris.h"

#include <erfa.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <numbers>
#include <optional>
#include <string>

#include "astronomy/calendar.h"
#include "base/failure_and_stop.h"
#include "orbit/astrometric_place.h"
#include "orbit/conic_motion.h"
#include "orbit/elements_state.h"
#include "orbit/observer_site.h"
#include "orbit/planet_positions.h"
#include "orbit/solar_system_constants.h"
#include "orbit/time_scales.h"
#include "testing/elements_of_state.h"
#include "testing/reference_orbits.h"

namespace quillmap {

namespace {

constexpr double kDegree = std::numbers::pi / 180;

CalendarHour hour_of(int year, int month, int day, int hour) {
  return calendar_hour(year, month, day, hour).value();
}

// The angle (arcseconds) between two places given in hours and degrees.
double separation_arcsec(double ra1_hours, double dec1_deg, double ra2_hours, double dec2_deg) {
  const double a1 = ra1_hours * 15 * kDegree, d1 = dec1_deg * kDegree;
  const double a2 = ra2_hours * 15 * kDegree, d2 = dec2_deg * kDegree;
  const double x = std::cos(d1) * std::cos(a1) - std::cos(d2) * std::cos(a2);
  const double y = std::cos(d1) * std::sin(a1) - std::cos(d2) * std::sin(a2);
  const double z = std::sin(d1) - std::sin(d2);
  return 2 * std::asin(std::sqrt(x * x + y * y + z * z) / 2) / kDegree * 3600;
}

// Seen from Flagstaff, Ceres at 1.7 au moves by its parallax, about 4", towards where
// the site is at each row's own instant of UTC: the geocentric place less the site's
// position then, within 0.005" (the light's time to the site differs by 0.02 s).
TEST(ElementsEphemeris, ASiteMovesThePlaceByItsParallaxAtTheRowsInstant) {
  std::string reason;
  const std::optional<ObserverSite> site =
      parse_observer_site("248.3473,35.1844866,2106.9128", reason);
  ASSERT_TRUE(site) << reason;
  ElementsEphemeris geocentre(ceres_from_mpc_line());
  ElementsEphemeris topocentre(ceres_from_mpc_line(), *site);
  for (const int hour : {0, 6, 12, 18, 23}) {
    SCOPED_TRACE(hour);
    const CalendarHour utc = hour_of(2020, 6, 17, hour);
    const ObservedPlace geo = geocentre.place_at(utc);
    const ObservedPlace topo = topocentre.place_at(utc);
    const double utc_days = 7472.5 + hour / 24.0;  // 2020-06-17 0h is JD 2459017.5
    const Vector3 at =
        site_position_gcrs_au(*site, utc_days, dynamical_time_of_utc(2020, 6, 17, hour).tt);
    double direction[3];
    eraS2c(geo.ra_hours * 15 * kDegree, geo.dec_degrees * kDegree, direction);
    double seen[3];
    for (int k = 0; k < 3; ++k) seen[k] = direction[k] * geo.earth_distance_au - at[k];
    double ra = 0, dec = 0;
    eraC2s(seen, &ra, &dec);
    EXPECT_LT(separation_arcsec(topo.ra_hours, topo.dec_degrees, eraAnp(ra) / kDegree / 15,
                                dec / kDegree),
              0.005);
    const double shift =
        separation_arcsec(topo.ra_hours, topo.dec_degrees, geo.ra_hours, geo.dec_degrees);
    EXPECT_GT(shift, 1.0);
    EXPECT_LT(shift, 8.8 / 1.5);
  }
}

TEST(ElementsEphemeris, CeresFromItsMpcLineMatchesThePublishedPlace) {
  ElementsEphemeris ephemeris(ceres_from_mpc_line());
  const ObservedPlace place = ephemeris.place_at(hour_of(2020, 6, 17, 0));
  // The published place is given to 0.0001 h (1.5") and 0.001 degree (3.6").
  EXPECT_LT(separation_arcsec(place.ra_hours, place.dec_degrees, 23.1437, -17.323), 3.0)
      << place.ra_hours << " " << place.dec_degrees;
}

TEST(ElementsEphemeris, HaleBoppFromItsMpcLineMatchesTheMpcsPerturbedEphemeris) {
  struct Row {
    int day_of_june;  // 0 is May 31
    int ra_h, ra_m;
    double ra_s;
    int dec_d, dec_m, dec_s;
    double delta, r, m1;
  };
  const Row rows[] = {
      {0, 23, 59, 16.6, -84, 46, 58, 43.266, 43.621, 22.6},
      {1, 23, 59, 33.3, -84, 48, 12, 43.265, 43.625, 22.6},
      {2, 23, 59, 49.3, -84, 49, 27, 43.265, 43.628, 22.6},
      {3, 0, 0, 4.5, -84, 50, 42, 43.265, 43.631, 22.6},
      {4, 0, 0, 18.9, -84, 51, 57, 43.265, 43.635, 22.6},
  };
  ElementsEphemeris ephemeris(hale_bopp_from_mpc_line());
  for (const Row& row : rows) {
    SCOPED_TRACE(row.day_of_june);
    const CalendarHour hour =
        row.day_of_june == 0 ? hour_of(2020, 5, 31, 0) : hour_of(2020, 6, row.day_of_june, 0);
    const ObservedPlace place = ephemeris.place_at(hour);
    const double ra = row.ra_h + row.ra_m / 60.0 + row.ra_s / 3600;
    const double dec = -(-row.dec_d + row.dec_m / 60.0 + row.dec_s / 3600.0);
    EXPECT_LT(separation_arcsec(place.ra_hours, place.dec_degrees, ra, dec), 2.0)
        << place.ra_hours << " " << place.dec_degrees;
    EXPECT_NEAR(place.earth_distance_au, row.delta, 0.0006);
    EXPECT_NEAR(place.sun_distance_au, row.r, 0.0006);
    ASSERT_TRUE(place.magnitude.has_value());
    EXPECT_NEAR(*place.magnitude, row.m1, 0.1);
  }
}

// The number after `name=` in Horizons' header text.
double horizons_value(const std::string& text, const std::string& name) {
  const auto at = text.find(" " + name + "=");
  if (at == std::string::npos) throw std::runtime_error(name + " not in the header");
  return std::stod(text.substr(at + name.size() + 2));
}

std::string read_data_file(const std::string& name) {
  std::ifstream in(QUILLMAP_SOURCE_DIR "/data/astroquery/jplhorizons/" + name);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Ceres's elements osculating at 2020-01-01 TDB, from the header of Horizons' ELEMENTS
// answer in astroquery's test data.
OrbitalElements ceres_from_horizons_header() {
  const std::string text = read_data_file("ceres_elements.txt");
  const std::string header = text.substr(text.find("Initial IAU76/J2000"));
  OrbitalElements e;
  e.designation = "1 Ceres";
  e.epoch_jd_tdb = horizons_value(header, "EPOCH");
  e.eccentricity = horizons_value(header, "EC");
  e.perihelion_distance_au = horizons_value(header, "QR");
  e.perihelion_time_jd_tdb = horizons_value(header, "TP");
  e.ascending_node_deg = horizons_value(header, "OM");
  e.argument_of_perihelion_deg = horizons_value(header, "W");
  e.inclination_deg = horizons_value(header, "IN");
  e.magnitude_law = OrbitalElements::MagnitudeLaw::kMinorPlanet;
  e.absolute_magnitude = horizons_value(header, "H");
  e.magnitude_slope = horizons_value(header, "G");
  return e;
}

// The ICRF right ascension and declination (degrees) and the magnitude of the one row
// of Horizons' observer table in astroquery's test data, 2000-01-01 0h UT.
struct HorizonsRow {
  double ra_deg, dec_deg, magnitude;
};
HorizonsRow ceres_row_of_horizons_table() {
  const std::string text = read_data_file("ceres_ephemerides.txt");
  std::string row = text.substr(text.find("$$SOE") + 6);
  // Fields: date, JDUT, two flags, RA, DEC, ..., APmag the 21st.
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (int k = 0; k < 21; ++k) {
    const std::size_t comma = row.find(',', start);
    fields.push_back(row.substr(start, comma - start));
    start = comma + 1;
  }
  return {std::stod(fields[4]), std::stod(fields[5]), std::stod(fields[20])};
}

// Among DE431's bodies the orbit is JPL's own to a few tenths of an arcsecond after 20
// years (measured 0.15"; the planets of ERFA's series left 1.95", the Moon with the
// Earth or a missing asteroid some tenths).
TEST(ElementsEphemeris, CeresCarriedTwentyYearsBackMatchesHorizons) {
  const HorizonsRow horizons = ceres_row_of_horizons_table();
  ElementsEphemeris ephemeris(ceres_from_horizons_header());
  const ObservedPlace place = ephemeris.place_at(hour_of(2000, 1, 1, 0));
  EXPECT_LT(
      separation_arcsec(place.ra_hours, place.dec_degrees, horizons.ra_deg / 15, horizons.dec_deg),
      0.3)
      << place.ra_hours * 15 << " " << place.dec_degrees;
  ASSERT_TRUE(place.magnitude.has_value());
  EXPECT_NEAR(*place.magnitude, horizons.magnitude, 0.01);
}

// And forwards: the same answer's one row, Ceres osculating at 2000-01-01, carried to
// 2020 lands where JPL's own elements of 2020 put it (measured 0.081").
TEST(ElementsEphemeris, CeresCarriedTwentyYearsOnMatchesHorizonsOwnElements) {
  ElementsEphemeris carried(ceres_from_horizons_2000()), at_epoch(ceres_from_horizons_header());
  const ObservedPlace place = carried.place_at(hour_of(2020, 1, 1, 0));
  const ObservedPlace jpl = at_epoch.place_at(hour_of(2020, 1, 1, 0));
  EXPECT_LT(separation_arcsec(place.ra_hours, place.dec_degrees, jpl.ra_hours, jpl.dec_degrees),
            0.2);
}

TEST(ElementsEphemeris, RefusesAnEpochOutsideTheEphemerisBeforeComputing) {
  for (const double epoch : {2378496.0, 2597642.0, 2000000.5}) {
    OrbitalElements elements = ceres_from_horizons_header();
    elements.epoch_jd_tdb = epoch;
    try {
      ElementsEphemeris ephemeris(elements);
      ADD_FAILURE() << epoch << " was taken";
    } catch (const Failure& failure) {
      EXPECT_NE(std::string(failure.what()).find("outside the years 1800 to 2399"),
                std::string::npos)
          << failure.what();
    }
  }
  OrbitalElements first_day = ceres_from_horizons_header();
  first_day.epoch_jd_tdb = 2378497.5;  // 1800-01-02
  EXPECT_NO_THROW(ElementsEphemeris{first_day});
}

// 1P/Halley from JPL's solution 75 of 1968, carried 58 years through two perihelia and
// seen from Gemini North as JPL's header places it (204.5309 E, 19.8238126 N, 4246.72 m
// above WGS84: the road of --site=LON,LAT,ALT), lands within 0.5" of JPL's own topocentric
// table of 2025-11-12 (measured: within 0.1"; UT1 taken as UTC moves the site by at most
// 13.5" about the axis, 0.002" seen at 35 au). Without its non-gravitational A1 and A2 it
// is 6.8" off: a fault in those terms, or in the site's place, shows.
TEST(ElementsEphemeris, HalleyFromJplSolution75AtASiteMatchesJplIn2025) {
  std::ifstream in(QUILLMAP_SOURCE_DIR "/data/horizons/1P_text_hms_extra_precision_flags.txt");
  std::string line;
  while (std::getline(in, line) && line != "$$SOE") {
  }
  std::string reason;
  const std::optional<ObserverSite> site =
      parse_observer_site("204.5309,19.8238126,4246.72", reason);
  ASSERT_TRUE(site) << reason;
  ElementsEphemeris ephemeris(halley_jpl75(), *site);
  int rows = 0;
  while (std::getline(in, line) && line != "$$EOE") {
    int day = 0, hour = 0, rh = 0, rm = 0, dd = 0, dm = 0;
    double rs = 0, ds = 0;
    char sign = 0;
    ASSERT_EQ(std::sscanf(line.c_str(), " 2025-Nov-%d %d:", &day, &hour), 2) << line;
    ASSERT_EQ(std::sscanf(line.c_str() + 30, "%d %d %lf %c%d %d %lf", &rh, &rm, &rs, &sign, &dd,
                          &dm, &ds),
              7)
        << line;
    const ObservedPlace place = ephemeris.place_at(hour_of(2025, 11, day, hour));
    const double jpl_ra_hours = rh + rm / 60.0 + rs / 3600;
    const double jpl_dec = (sign == '-' ? -1 : 1) * (dd + dm / 60.0 + ds / 3600);
    EXPECT_LT(separation_arcsec(place.ra_hours, place.dec_degrees, jpl_ra_hours, jpl_dec), 0.5)
        << line;
    ++rows;
  }
  EXPECT_EQ(rows, 25);
}

TEST(ElementsEphemeris, NearItsEpochTheOrbitIsAlmostItsConic) {
  // Five days from the epoch the planets move Ceres by a hundredth of an arcsecond
  // (measured 0.009"); a fault in the state, the frame or the light time would not
  // leave the two this close.
  const OrbitalElements ceres = ceres_from_horizons_header();
  ElementsEphemeris ephemeris(ceres);
  PlanetPositions bodies;
  const StateVector at_epoch = heliocentric_state_at_epoch(ceres);
  for (int day = 1; day <= 5; ++day) {
    const ObservedPlace perturbed = ephemeris.place_at(hour_of(2020, 1, day, 0));
    const double t = dynamical_time_of_utc(2020, 1, day, 0).tdb;
    const ObservedPlace conic = astrometric_place(
        propagate_conic(at_epoch, t - (ceres.epoch_jd_tdb - kJ2000), kSunGm), t, bodies, ceres);
    EXPECT_LT(separation_arcsec(perturbed.ra_hours, perturbed.dec_degrees, conic.ra_hours,
                                conic.dec_degrees),
              0.05)
        << day;
  }
}

TEST(ElementsEphemeris, AnEarlierInstantIsRightToo) {
  ElementsEphemeris fresh(ceres_from_mpc_line());
  const ObservedPlace expected = fresh.place_at(hour_of(2019, 6, 1, 5));
  ElementsEphemeris ephemeris(ceres_from_mpc_line());
  ephemeris.place_at(hour_of(2021, 1, 1, 0));
  const ObservedPlace again = ephemeris.place_at(hour_of(2019, 6, 1, 5));
  EXPECT_LT(
      separation_arcsec(again.ra_hours, again.dec_degrees, expected.ra_hours, expected.dec_degrees),
      1e-4);
  EXPECT_NEAR(again.elongation_degrees, expected.elongation_degrees, 1e-7);
}

TEST(ElementsEphemeris, RefusesElementsThatAreNoOrbit) {
  OrbitalElements e = ceres_from_mpc_line();
  e.perihelion_distance_au = 0;
  EXPECT_THROW(ElementsEphemeris{e}, Failure);
}

// An orbit that no run could carry to its rows: a circle grazing the Sun (a period of
// three hours) carried 20 years would take the integrator minutes. The work is bounded,
// so it is a Failure with its reason, after a few seconds.
TEST(ElementsEphemeris, AnOrbitThatCannotBeCarriedToItsRowsIsAFailure) {
  OrbitalElements e = ceres_from_mpc_line();
  e.perihelion_distance_au = 0.005;
  e.eccentricity = 0;
  ElementsEphemeris ephemeris(e);
  try {
    ephemeris.place_at(hour_of(2040, 6, 1, 0));
    ADD_FAILURE() << "integrated after all";
  } catch (const Failure& failure) {
    EXPECT_EQ(std::string(failure.what()),
              "the orbit cannot be integrated to the rows within 5000000 evaluations of the "
              "planets' pull: its period is too short, or its epoch too far from them");
  }
}

// A body the elements put inside a planet is refused before anything is computed; one
// whose orbit strikes the Earth, at the row that reaches the impact (a point mass would
// be carried through it and out again).
TEST(ElementsEphemeris, RefusesABodyInsideAPlanetOrStrikingTheEarth) {
  constexpr double kKm = 1 / 149597870.700;
  constexpr double kEpochJd = 2458849.5;  // 2020-01-01 0h TDB
  const double t = kEpochJd - kJ2000;
  PlanetPositions bodies;
  const auto at = [&](const Vector3& centre, const Vector3& offset_km, const Vector3& velocity) {
    return StateVector{centre[0] + offset_km[0] * kKm,
                       centre[1] + offset_km[1] * kKm,
                       centre[2] + offset_km[2] * kKm,
                       velocity[0],
                       velocity[1],
                       velocity[2]};
  };
  const Vector3 jupiter = bodies.at(PlanetPositions::kJupiter, t);
  const Vector3 jupiter_later = bodies.at(PlanetPositions::kJupiter, t + 1e-3);
  const Vector3 earth = bodies.earth_at(t, 0), earth_later = bodies.earth_at(t + 1e-3, 0);
  const auto rate = [](const Vector3& a, const Vector3& b, double dv_x) {
    return Vector3{(b[0] - a[0]) / 1e-3 + dv_x, (b[1] - a[1]) / 1e-3, (b[2] - a[2]) / 1e-3};
  };
  const double ten_km_s = 10 * 86400 * kKm;
  const struct Case {
    const char* what;
    StateVector state;
    const char* reason_start;
  } cases[] = {
      {"at Jupiter's centre, moving with it",
       at(jupiter, {1000, 0, 0}, rate(jupiter, jupiter_later, 0)),
       "the elements put the body inside Jupiter at their epoch"},
      {"inside the Earth", at(earth, {0, 3000, 0}, rate(earth, earth_later, ten_km_s)),
       "the elements put the body inside the Earth at their epoch"},
      {"50000 km out, falling at 10 km/s",
       at(earth, {50000, 0, 0}, rate(earth, earth_later, -ten_km_s)),
       "the orbit strikes the Earth at 2020-01-01 01:"},
  };
  for (const Case& c : cases) {
    try {
      ElementsEphemeris ephemeris(elements_of_state(c.state, kEpochJd));
      ephemeris.place_at(hour_of(2020, 1, 2, 0));
      ADD_FAILURE() << c.what << ": computed after all";
    } catch (const Failure& failure) {
      EXPECT_TRUE(std::string(failure.what()).starts_with(c.reason_start))
          << c.what << ": " << failure.what();
    }
  }
  // The same elements as a state again: the test's own inverse holds.
  const StateVector round_trip = heliocentric_state_at_epoch(
      elements_of_state(at(earth, {50000, 0, 0}, rate(earth, earth_later, -ten_km_s)), kEpochJd));
  EXPECT_NEAR(round_trip[0], earth[0] + 50000 * kKm, 1e-9);
  EXPECT_NEAR(round_trip[1], earth[1], 1e-9);
}

}  // namespace

}  // namespace quillmap
