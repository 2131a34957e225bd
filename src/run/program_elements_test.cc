// Catalogs computed from orbital elements by the built program: the MPC's comet line of
// C/1995 O1 against the MPC's own ephemeris from it, a minor-planet file of several
// objects picked by every spelling of one, and each input refused with its reason
// before an older catalog is touched.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "orbit/planet_positions.h"
#include "orbit/solar_system_constants.h"
#include "testing/console_texts.h"
#include "testing/elements_of_state.h"
#include "testing/program_test_support.h"
#include "testing/source_test_support.h"

namespace quillmap {

namespace {

constexpr std::size_t kRecordBytes = 102;
const std::string kOlderCatalog = "an older catalog";
const std::string kTryHelp = "Try 'quillmap --help'.\n";

// The MPC's lines (CometEls.txt and MPCORB.DAT layouts) of C/1995 O1, (1) Ceres and
// (2) Pallas.
const std::string kHaleBopp =
    "    CJ95O010  1997 03 29.6333  0.916241  0.994928  130.6448  283.3593   88.9908  20200224  "
    "-2.0  4.0  C/1995 O1 (Hale-Bopp)                                    MPC106342";
const std::string kCeres =
    "00001    3.4   0.15 K205V 162.68631   73.73161   80.28698   10.58862  0.0775571  0.21406009 "
    "  2.7676569  0 MPO492748  6751 115 1801-2019 0.60 M-v 30h Williams   0000      (1) Ceres    "
    "          20190915";
const std::string kPallas =
    "00002    4.1   0.11 K205V 153.10993  310.93152  172.91881   34.92250  0.2303420  0.21374432 "
    "  2.7705736  0 MPO492748  8523 111 1804-2019 0.58 M-v 28h Williams   0000      (2) Pallas   "
    "          20190910";
const std::string kMpcorbHeader =
    "MINOR PLANET CENTER ORBIT DATABASE (MPCORB)\n\n"
    "Des'n     H     G   Epoch     M        Peri.      Node       Incl.       e            n     "
    "      a        Reference #Obs #Opp    Arc    rms  Perts   Computer\n"
    "-----------------------------------------------------------------------------------------"
    "----------------------------------------------------------------------------\n";

// `line` with `text` written over it from the 1-based column `column`.
std::string overwritten(std::string line, std::size_t column, const std::string& text) {
  return line.replace(column - 1, text.size(), text);
}

const std::vector<std::string> kFiveDays = {"--from=2020-05-31", "--to=2020-06-04"};

std::vector<std::string> with(std::vector<std::string> arguments,
                              const std::vector<std::string>& more) {
  arguments.insert(arguments.end(), more.begin(), more.end());
  return arguments;
}

double sexagesimal(int whole, int minutes, double seconds) {
  const double magnitude = std::abs(whole) + minutes / 60.0 + seconds / 3600.0;
  return whole < 0 ? -magnitude : magnitude;
}

// A body falling on the Earth (an SBDB answer made here from a state 2 million km out,
// falling at 10 km/s) is refused at the row that reaches the impact: the rows before it
// are in the catalog, none after, and the reason names the instant.
TEST(ProgramElements, AnOrbitThatStrikesTheEarthStopsAtTheImpact) {
  constexpr double kKm = 1 / 149597870.700;
  constexpr double kEpochJd = 2458849.5;  // 2020-01-01 0h TDB
  PlanetPositions bodies;
  const double t = kEpochJd - kJ2000;
  const Vector3 e0 = bodies.earth_at(t, 0), e1 = bodies.earth_at(t + 1e-3, 0);
  const double speed = 10 * 86400 * kKm;
  const OrbitalElements e =
      elements_of_state({e0[0] + 2e6 * kKm, e0[1], e0[2], (e1[0] - e0[0]) / 1e-3 - speed,
                         (e1[1] - e0[1]) / 1e-3, (e1[2] - e0[2]) / 1e-3},
                        kEpochJd);
  const auto pair = [](const char* name, double value) {
    char text[96];
    std::snprintf(text, sizeof text, R"({"name": "%s", "value": "%.17g"})", name, value);
    return std::string(text);
  };
  const std::string answer =
      R"({"signature": {"source": "NASA/JPL Small-Body Database (SBDB) API", "version": "1.3"},)"
      R"( "object": {"fullname": "Impactor", "des": "Impactor"}, "orbit": {"epoch": "2458849.5",)"
      R"( "equinox": "J2000", "elements": [)" +
      pair("e", e.eccentricity) + ", " + pair("q", e.perihelion_distance_au) + ", " +
      pair("tp", e.perihelion_time_jd_tdb) + ", " + pair("i", e.inclination_deg) + ", " +
      pair("om", e.ascending_node_deg) + ", " + pair("w", e.argument_of_perihelion_deg) + "]}}\n";
  ScratchDirectory dir;
  dir.write("IMPACT.TXT", answer);
  const ProgramResult result = run_program(
      dir, "", {.arguments = {"--from=2020-01-01", "--to=2020-01-05", "--step=1h", "IMPACT", "A"}});
  EXPECT_EQ(result.exit_status, 3);
  EXPECT_EQ(result.errors,
            "quillmap: IMPACT.TXT: the orbit strikes the Earth at 2020-01-03 06:52 TDB\n");
  // 2020-01-01 0h to 2020-01-03 6h: 55 hourly rows before the impact at 6:52 (the
  // geocentric distance on the integrated path is 6580 km at 6:52 and 5671 km at 6:53).
  EXPECT_EQ(dir.read("IMPACT.VXC").size(), 55 * kRecordBytes);
}

}  // namespace

// The MPC's perturbed ephemeris of C/1995 O1 from this very line (geocentre, J2000,
// 0 h UTC), printed to 0.1 s and 1": each record's position, to 0.0001 h and
// 0.0001 degree, lies within the two roundings of it, the magnitude is the MPC's.
TEST(ProgramElements, TheCometLineGivesTheMpcsPositionsOverFiveDays) {
  struct Published {
    const char* date;  // the record's first 12 bytes
    double ra_hours;
    double dec_degrees;
  };
  const Published published[] = {
      {"0531 00 2020", sexagesimal(23, 59, 16.6), sexagesimal(-84, 46, 58)},
      {"0601 00 2020", sexagesimal(23, 59, 33.3), sexagesimal(-84, 48, 12)},
      {"0602 00 2020", sexagesimal(23, 59, 49.3), sexagesimal(-84, 49, 27)},
      {"0603 00 2020", sexagesimal(0, 0, 4.5), sexagesimal(-84, 50, 42)},
      {"0604 00 2020", sexagesimal(0, 0, 18.9), sexagesimal(-84, 51, 57)},
  };
  ScratchDirectory dir;
  dir.write("HB.TXT", kHaleBopp + "\n");
  const ProgramResult result = run_program(dir, "", {.arguments = with(kFiveDays, {"HB", "C"})});
  ASSERT_EQ(result.exit_status, 0) << result.errors;
  // The MPC's line has no non-gravitational terms: the run says so, once, at its end.
  EXPECT_EQ(result.errors,
            "quillmap: HB.TXT: the comet's orbit is computed without non-gravitational forces: "
            "these elements give none (JPL's SBDB and Horizons answers give them)\n");
  EXPECT_NE(result.output.find(console_text::kComplete), std::string::npos);
  const std::string catalog = dir.read("HB.VXC");
  ASSERT_EQ(catalog.size(), 5 * kRecordBytes);
  const double ra_allowed = 0.00005 + 0.05 / 3600;  // hours
  const double dec_allowed = 0.00005 + 0.5 / 3600;  // degrees
  for (std::size_t i = 0; i < 5; ++i) {
    const std::string record = catalog.substr(i * kRecordBytes, kRecordBytes);
    SCOPED_TRACE(record);
    EXPECT_EQ(record.substr(0, 12), published[i].date);
    EXPECT_EQ(record.substr(12, 12), "HB          ");
    EXPECT_EQ(record.substr(36, 12), "Octans      ");
    EXPECT_EQ(record.substr(87, 5), "T22.6");
    EXPECT_EQ(record.substr(100, 2), "\r\n");
    double ra_off = std::stod(record.substr(61, 8)) - published[i].ra_hours;
    ra_off -= 24 * std::round(ra_off / 24);  // across 0 h
    EXPECT_LE(std::abs(ra_off), ra_allowed);
    EXPECT_LE(std::abs(std::stod(record.substr(70, 8)) - published[i].dec_degrees), dec_allowed);
  }
}

// MPCORB.DAT with its header: each spelling of Ceres picks its line alone, and the
// same rows as the file of Ceres's line alone; no match or several are refused with
// the objects the file holds.
TEST(ProgramElements, ObjectPicksOneOfAMinorPlanetFileByEverySpelling) {
  ScratchDirectory dir;
  dir.write("ALONE.TXT", kCeres + "\n");
  ASSERT_EQ(run_program(dir, "", {.arguments = with(kFiveDays, {"ALONE", "A"})}).exit_status, 0);
  const std::string alone = dir.read("ALONE.VXC");
  ASSERT_EQ(alone.size(), 5 * kRecordBytes);
  for (const char* spelling : {"(1) Ceres", "Ceres", "  ceres ", "1", "00001", "(1)CERES"}) {
    SCOPED_TRACE(spelling);
    ScratchDirectory each;
    each.write("MPCORB.DAT", kMpcorbHeader + kCeres + "\n\n" + kPallas + "\n");
    const ProgramResult result = run_program(
        each, "",
        {.arguments = with(kFiveDays, {"--listing=MPCORB.DAT", std::string("--object=") + spelling,
                                       "ALONE", "A"})});
    EXPECT_EQ(result.exit_status, 0) << result.errors;
    EXPECT_EQ(result.errors, "");
    EXPECT_EQ(each.read("ALONE.VXC"), alone);
  }

  struct Refusal {
    std::vector<std::string> object;
    std::string reason;
  };
  const Refusal refusals[] = {
      {{},
       "the file holds the elements of 2 objects; choose one with --object: (1) Ceres and "
       "(2) Pallas"},
      {{"--object=Vesta"}, "no object 'Vesta' in the file; it holds (1) Ceres and (2) Pallas"},
      {{"--object=00003"}, "no object '00003' in the file; it holds (1) Ceres and (2) Pallas"},
  };
  for (const Refusal& refusal : refusals) {
    SCOPED_TRACE(refusal.reason);
    ScratchDirectory each;
    each.write("MPCORB.DAT", kMpcorbHeader + kCeres + "\n\n" + kPallas + "\n");
    each.write("ALONE.VXC", kOlderCatalog);
    const ProgramResult result =
        run_program(each, "",
                    {.arguments = with(with(kFiveDays, refusal.object),
                                       {"--listing=MPCORB.DAT", "ALONE", "A"})});
    EXPECT_EQ(result.exit_status, 3);
    EXPECT_EQ(result.errors, "quillmap: MPCORB.DAT: " + refusal.reason + "\n");
    EXPECT_EQ(each.read("ALONE.VXC"), kOlderCatalog);
  }
}

// A window of a thousand years gives the catalog's two centuries of rows, and one line
// on standard error tells how many rows before and after them were left out (the
// dates counted by Python's datetime).
TEST(ProgramElements, AWindowPastTheYearsKeptWritesThemAndSaysSo) {
  ScratchDirectory dir;
  dir.write("CERES.TXT", kCeres + "\n");
  const ProgramResult result = run_program(
      dir, "",
      {.arguments = {"--from=1500-01-01", "--to=2499-12-31", "--step=100d", "CERES", "A"}});
  EXPECT_EQ(result.exit_status, 0) << result.errors;
  EXPECT_EQ(result.errors,
            "quillmap: CERES.TXT: 1827 rows before 2000 and 1096 rows after 2199 left out: a "
            "catalog holds the years 2000 to 2199\n");
  const std::string catalog = dir.read("CERES.VXC");
  ASSERT_EQ(catalog.size(), 730 * kRecordBytes);
  EXPECT_EQ(catalog.substr(0, 12), "0320 00 2000");
  EXPECT_EQ(catalog.substr(catalog.size() - kRecordBytes, 12), "1023 00 2199");
}

// Each input refused: its reason on standard error, the status, and the older
// catalog beside it byte for byte. The reasons of a line name the line; the usage
// errors end with the hint.
TEST(ProgramElements, BadInputIsRefusedWithItsReasonBeforeTheCatalog) {
  struct Case {
    const char* what;
    std::string file;  // T.TXT
    std::vector<std::string> arguments;
    int exit_status;
    std::string errors;
  };
  const std::string header_and_ceres = kMpcorbHeader + kCeres + "\n";
  const std::vector<std::string> ceres = with(kFiveDays, {"--object=Ceres"});
  const Case cases[] = {
      {"e below 0", overwritten(kCeres, 71, "-0.077557") + "\n", kFiveDays, 3,
       "quillmap: T.TXT: line 1: eccentricity below 0\n"},
      {"e of 1 or more with a", overwritten(kCeres, 71, "1.0775571") + "\n", kFiveDays, 3,
       "quillmap: T.TXT: line 1: eccentricity of 1 or more with a semi-major axis\n"},
      {"a of 0", overwritten(kCeres, 93, "  0.0000000") + "\n", kFiveDays, 3,
       "quillmap: T.TXT: line 1: semi-major axis not above 0\n"},
      {"a below 0", overwritten(kCeres, 93, " -2.7676569") + "\n", kFiveDays, 3,
       "quillmap: T.TXT: line 1: semi-major axis not above 0\n"},
      {"q of 0", overwritten(kHaleBopp, 31, " 0.000000") + "\n", kFiveDays, 3,
       "quillmap: T.TXT: line 1: perihelion distance not above 0\n"},
      {"q inside the Sun", overwritten(kHaleBopp, 31, " 0.000001") + "\n", kFiveDays, 3,
       "quillmap: T.TXT: line 1: perihelion distance below the Sun's radius (0.00465 au): the "
       "body strikes the Sun\n"},
      {"q beyond the Oort cloud", overwritten(kHaleBopp, 31, " 200000.0") + "\n", kFiveDays, 3,
       "quillmap: T.TXT: line 1: perihelion distance above 100000 au: beyond the Oort cloud, no "
       "orbit about the Sun\n"},
      {"e of 1000", overwritten(kHaleBopp, 42, "1000.000") + "\n", kFiveDays, 3,
       "quillmap: T.TXT: line 1: eccentricity above 100: no body that crosses the solar system "
       "is near it (the fastest known, 3I/ATLAS, has 6.1)\n"},
      {"inclination above 180", overwritten(kHaleBopp, 72, "188.9908") + "\n", kFiveDays, 3,
       "quillmap: T.TXT: line 1: inclination outside 0-180 degrees\n"},
      {"inclination below 0", overwritten(kCeres, 60, " -0.58862") + "\n", kFiveDays, 3,
       "quillmap: T.TXT: line 1: inclination outside 0-180 degrees\n"},
      {"an epoch the planets' positions do not reach", overwritten(kHaleBopp, 82, "4020") + "\n",
       kFiveDays, 3,
       "quillmap: T.TXT: line 1: epoch of osculation outside the years 1000-3000, where the "
       "planets' positions hold\n"},
      {"an orbit line cut short", header_and_ceres + kPallas.substr(0, 80) + "\n", ceres, 3,
       "quillmap: T.TXT: line 6: orbit line cut short: 80 bytes, where the elements end in "
       "column 103\n"},
      {"a pasted line with a typo", overwritten(kHaleBopp, 31, " 0.39l434") + "\n", kFiveDays, 3,
       "quillmap: T.TXT: line 1: perihelion distance (columns 31-39) is no number: "
       "'0.39l434'\n"},
      {"a window wholly after the years kept",
       kHaleBopp + "\n",
       {"--from=2200-01-01", "--to=2300-01-01"},
       64,
       "quillmap: T.TXT: --from, --to and --step ask for rows of 2200-01-01 to 2300-01-01, none "
       "of them in the years a catalog holds, 2000 to 2199\n" +
           kTryHelp},
      {"a comet line cut short", kHaleBopp + "\n" + kHaleBopp.substr(0, 60) + "\n", kFiveDays, 3,
       "quillmap: T.TXT: line 2: comet elements line cut short: 60 bytes, without the "
       "designation of columns 103-158\n"},
      {"a field that is no number", header_and_ceres + overwritten(kPallas, 27, "153.1x993") + "\n",
       ceres, 3,
       "quillmap: T.TXT: line 6: mean anomaly (columns 27-35) is no number: '153.1x993'\n"},
      {"an unknown packed date", header_and_ceres + overwritten(kPallas, 21, "K20Z1") + "\n", ceres,
       3, "quillmap: T.TXT: line 6: unknown packed date 'K20Z1' in columns 21-25\n"},
      {"no elements", "just some text\n", with(kFiveDays, {"--format=elements"}), 3,
       "quillmap: T.TXT: no orbital elements in the file\n"},
      {"an empty file", "", with(kFiveDays, {"--format=elements"}), 3,
       "quillmap: T.TXT: no orbital elements in the file\n"},
      {"--to before --from",
       kHaleBopp + "\n",
       {"--from=2020-06-04", "--to=2020-05-31"},
       64,
       "quillmap: '--to' is before '--from'\n" + kTryHelp},
      {"a step of 0", kHaleBopp + "\n", with(kFiveDays, {"--step=0h"}), 64,
       "quillmap: invalid step '0h': a whole number from 1 and d (days) or h (hours), such as "
       "1d\n" +
           kTryHelp},
      {"more rows than the limit",
       kHaleBopp + "\n",
       {"--from=1000-01-01", "--to=2999-12-31", "--step=1h"},
       64,
       "quillmap: T.TXT: --from, --to and --step ask for 17531617 rows; one run computes at most "
       "10000000\n" +
           kTryHelp},
      {"elements without the dates",
       kHaleBopp + "\n",
       {},
       64,
       "quillmap: T.TXT: a file of orbital elements needs --from and --to: the rows to "
       "compute\n" +
           kTryHelp},
      {"--format=elements without the dates",
       kHaleBopp + "\n",
       {"--format=elements"},
       64,
       "quillmap: '--format=elements' needs '--from' and '--to'\n" + kTryHelp},
      {"the dates with a listing",
       fixed_line("2025 01 01 00", "13.3948", "-5.8550", "79.3", "8.9") + "\r\n", kFiveDays, 64,
       "quillmap: T.TXT: --from and --to compute rows from orbital elements; this file gives its "
       "rows itself\n" +
           kTryHelp},
      {"the dates with a service table",
       source_file("data/astroquery/jplhorizons/ceres_ephemerides.txt"), kFiveDays, 64,
       "quillmap: T.TXT: --from and --to compute rows from orbital elements; this file gives its "
       "rows itself\n" +
           kTryHelp},
      // A table states its own site and computes no row to write.
      {"a site with a service table",
       source_file("data/astroquery/jplhorizons/ceres_ephemerides.txt"),
       {"--site=000"},
       64,
       "quillmap: T.TXT: --site is for rows computed from orbital elements; this file gives its "
       "rows, seen from the site it states\n" +
           kTryHelp},
      {"a site with a table's format named",
       source_file("data/astroquery/jplhorizons/ceres_ephemerides.txt"),
       {"--site=500", "--format=horizons"},
       64,
       "quillmap: '--site' is for orbital elements (--format=elements)\n" + kTryHelp},
      {"an ephemeris with a listing",
       fixed_line("2025 01 01 00", "13.3948", "-5.8550", "79.3", "8.9") + "\r\n",
       {"--ephemeris=T.csv"},
       64,
       "quillmap: T.TXT: --ephemeris writes rows computed from orbital elements; this file gives "
       "its rows itself\n" +
           kTryHelp},
      {"an ephemeris with the listing's format named",
       fixed_line("2025 01 01 00", "13.3948", "-5.8550", "79.3", "8.9") + "\r\n",
       {"--ephemeris=T.csv", "--format=listing"},
       64,
       "quillmap: '--ephemeris' is for orbital elements (--format=elements)\n" + kTryHelp},
      {"an ephemeris of no name", kHaleBopp + "\n", with(kFiveDays, {"--ephemeris="}), 64,
       "quillmap: option '--ephemeris' requires a file name\n" + kTryHelp},
      {"an unknown code", kHaleBopp + "\n", with(kFiveDays, {"--site=G37"}), 64,
       "quillmap: invalid site 'G37': no observatory code of the MPC's list the program holds, "
       "nor LON,LAT,ALT\n" +
           kTryHelp},
      {"a site of two numbers", kHaleBopp + "\n", with(kFiveDays, {"--site=248.3,35.2"}), 64,
       "quillmap: invalid site '248.3,35.2': LON,LAT,ALT is three numbers: degrees east, degrees "
       "north, metres\n" +
           kTryHelp},
      {"a latitude past the pole", kHaleBopp + "\n", with(kFiveDays, {"--site=0,95,0"}), 64,
       "quillmap: invalid site '0,95,0': the latitude is from -90 to 90 degrees\n" + kTryHelp},
      {"a site of no value", kHaleBopp + "\n", with(kFiveDays, {"--site="}), 64,
       "quillmap: invalid site '': no observatory code of the MPC's list the program holds, nor "
       "LON,LAT,ALT\n" +
           kTryHelp},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDirectory dir;
    dir.write("T.TXT", c.file);
    dir.write("T.VXC", kOlderCatalog);
    const ProgramResult result = run_program(dir, "", {.arguments = with(c.arguments, {"T", "C"})});
    EXPECT_EQ(result.exit_status, c.exit_status);
    EXPECT_EQ(result.errors, c.errors);
    EXPECT_EQ(dir.read("T.VXC"), kOlderCatalog);
    EXPECT_FALSE(dir.exists("T.csv"));
  }
}

namespace {

// The rows of a plain ephemeris, its header line aside.
std::vector<std::vector<std::string>> csv_rows(const std::string& csv) {
  std::vector<std::vector<std::string>> rows;
  std::size_t start = csv.find('\n') + 1;
  while (start < csv.size()) {
    const std::size_t end = csv.find('\n', start);
    std::vector<std::string> fields;
    std::size_t field = start;
    for (;;) {
      const std::size_t comma = csv.find(',', field);
      if (comma == std::string::npos || comma > end) {
        fields.push_back(csv.substr(field, end - field));
        break;
      }
      fields.push_back(csv.substr(field, comma - field));
      field = comma + 1;
    }
    rows.push_back(fields);
    start = end + 1;
  }
  return rows;
}

}  // namespace

// The plain ephemeris holds every record's row at full precision: the same dates, the
// positions the records round, the distances the MPC printed; and the site moves the
// comet at 43 au by its parallax, a few tenths of an arcsecond, seen there alone.
TEST(ProgramElements, ThePlainEphemerisHoldsEachRecordsRowAndTheSiteMovesIt) {
  ScratchDirectory dir;
  dir.write("HB.TXT", kHaleBopp + "\n");
  dir.write("GEO.csv", "an older ephemeris");
  const ProgramResult geocentre =
      run_program(dir, "", {.arguments = with(kFiveDays, {"--ephemeris=GEO.csv", "HB", "C"})});
  ASSERT_EQ(geocentre.exit_status, 0) << geocentre.errors;
  // The MPC's comet line gives no non-gravitational terms: the run says so, once.
  EXPECT_EQ(geocentre.errors,
            "quillmap: HB.TXT: the comet's orbit is computed without non-gravitational forces: "
            "these elements give none (JPL's SBDB and Horizons answers give them)\n");
  const std::string catalog = dir.read("HB.VXC");
  const std::string csv = dir.read("GEO.csv");
  ASSERT_TRUE(
      csv.starts_with("utc,ra_deg,dec_deg,delta_au,r_au,elongation_deg,phase_deg,magnitude\n"));
  EXPECT_EQ(csv.find('\r'), std::string::npos);
  ASSERT_TRUE(csv.ends_with("\n"));
  const auto rows = csv_rows(csv);
  ASSERT_EQ(rows.size(), 5U);
  const char* dates[] = {"2020-05-31", "2020-06-01", "2020-06-02", "2020-06-03", "2020-06-04"};
  // The MPC's distances, printed to 0.001 au.
  const double deltas[] = {43.266, 43.265, 43.265, 43.265, 43.265};
  const double rs[] = {43.621, 43.625, 43.628, 43.631, 43.635};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    const std::vector<std::string>& row = rows[i];
    ASSERT_EQ(row.size(), 8U);
    EXPECT_EQ(row[0], std::string(dates[i]) + "T00:00:00");
    const std::string record = catalog.substr(i * kRecordBytes, kRecordBytes);
    double ra_off = std::stod(row[1]) / 15 - std::stod(record.substr(61, 8));
    ra_off -= 24 * std::round(ra_off / 24);
    EXPECT_LE(std::abs(ra_off), 0.00005);
    EXPECT_LE(std::abs(std::stod(row[2]) - std::stod(record.substr(70, 8))), 0.00005);
    EXPECT_EQ(row[1].size() - row[1].find('.'), 8U) << row[1];
    EXPECT_NEAR(std::stod(row[3]), deltas[i], 0.0006);
    EXPECT_NEAR(std::stod(row[4]), rs[i], 0.0006);
    EXPECT_NEAR(std::stod(row[7]), 22.6, 0.05);  // the record's T22.6
  }
  EXPECT_EQ(dir.read("HB.VXC"), catalog);

  const ProgramResult greenwich = run_program(
      dir, "", {.arguments = with(kFiveDays, {"--ephemeris=000.csv", "--site=000", "HB", "C"})});
  ASSERT_EQ(greenwich.exit_status, 0) << greenwich.errors;
  const auto seen_from_site = csv_rows(dir.read("000.csv"));
  ASSERT_EQ(seen_from_site.size(), 5U);
  constexpr double kDegree = 3.14159265358979323846 / 180;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    const double dec = std::stod(rows[i][2]) * kDegree;
    const double d_ra = (std::stod(seen_from_site[i][1]) - std::stod(rows[i][1])) * std::cos(dec);
    const double d_dec = std::stod(seen_from_site[i][2]) - std::stod(rows[i][2]);
    const double shift_arcsec = std::hypot(d_ra, d_dec) * 3600;
    // At most the horizontal parallax, 8.79" / 43.27 au.
    EXPECT_GT(shift_arcsec, 0.02);
    EXPECT_LT(shift_arcsec, 8.794 / 43.26);
  }
}

// The plain ephemeris is whole or empty: a catalog that cannot be written leaves it
// empty; an ephemeris that cannot be written is a write failure, the catalog's whole
// records kept.
TEST(ProgramElements, APlainEphemerisNotWrittenWholeIsLeftEmpty) {
  {
    ScratchDirectory dir;
    dir.write("HB.TXT", kHaleBopp + "\n");
    dir.write("E.csv", "an older ephemeris");
    std::filesystem::create_symlink("/dev/full", dir / "HB.VXC");
    const ProgramResult result =
        run_program(dir, "", {.arguments = with(kFiveDays, {"--ephemeris=E.csv", "HB", "C"})});
    EXPECT_EQ(result.exit_status, 2);
    EXPECT_EQ(dir.read("E.csv"), "");
  }
  {
    ScratchDirectory dir;
    dir.write("HB.TXT", kHaleBopp + "\n");
    const ProgramResult result =
        run_program(dir, "", {.arguments = with(kFiveDays, {"--ephemeris=/dev/full", "HB", "C"})});
    EXPECT_EQ(result.exit_status, 2);
    EXPECT_NE(result.output.find("UNABLE TO WRITE TO /dev/full"), std::string::npos)
        << result.output;
    EXPECT_EQ(result.errors, "quillmap: /dev/full: No space left on device\n");
    EXPECT_EQ(dir.size("HB.VXC"), 5 * kRecordBytes);
  }
  for (const char* kept : {"HB.VXC", "HB.TXT"}) {
    SCOPED_TRACE(kept);
    ScratchDirectory dir;
    dir.write("HB.TXT", kHaleBopp + "\n");
    const ProgramResult result = run_program(
        dir, "", {.arguments = with(kFiveDays, {std::string("--ephemeris=") + kept, "HB", "C"})});
    EXPECT_EQ(result.exit_status, 2);
    EXPECT_NE(result.errors.find(std::string(kept) + ": it is the"), std::string::npos)
        << result.errors;
    EXPECT_EQ(dir.read("HB.TXT"), kHaleBopp + "\n");
  }
}

// A usage error is found before anything is shown: where the command line names the
// file (BASE, or -l FILE), options the file does not take are refused before the
// banner, standard input is not read, and no catalog is made.
TEST(ProgramElements, UsageErrorsOfTheFileComeBeforeTheBanner) {
  struct Case {
    const char* what;
    std::string file;  // T.TXT
    std::vector<std::string> arguments;
  };
  const std::string listing =
      fixed_line("2025 01 01 00", "13.3948", "-5.8550", "79.3", "8.9") + "\r\n";
  const Case cases[] = {
      {"elements without the dates", kHaleBopp + "\n", {"T", "C"}},
      {"elements without the dates, BASE alone", kHaleBopp + "\n", {"T"}},
      {"elements without the dates, named by -l", kHaleBopp + "\n", {"--listing=T.TXT"}},
      {"a window wholly after the years kept",
       kHaleBopp + "\n",
       {"--from=2200-01-01", "--to=2300-01-01", "T", "C"}},
      {"more rows than the limit",
       kHaleBopp + "\n",
       {"--from=1000-01-01", "--to=2999-12-31", "--step=1h", "T", "C"}},
      {"the dates with a listing", listing, with(kFiveDays, {"T", "A"})},
      {"the dates with a listing named by -l", listing, with(kFiveDays, {"-l", "T.TXT"})},
      {"the dates with a service table",
       source_file("data/astroquery/jplhorizons/ceres_ephemerides.txt"), with(kFiveDays, {"T"})},
      {"a format the command line refuses", listing, {"--format=elements", "T", "A"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDirectory dir;
    dir.write("T.TXT", c.file);
    const ProgramResult result = run_program(dir, "T\nC\n", {.arguments = c.arguments});
    EXPECT_EQ(result.exit_status, 64);
    EXPECT_EQ(result.output, "");
    EXPECT_TRUE(result.errors.ends_with("\n" + kTryHelp)) << result.errors;
    EXPECT_FALSE(dir.exists("T.VXC"));
  }
}

}  // namespace quillmap
