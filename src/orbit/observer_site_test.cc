#include "orbit/observer_site.h"

#include <erfa.h>
#include <erfam.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "orbit/solar_system_constants.h"

namespace quillmap {

namespace {

constexpr double kEarthRadiusM = 6378137.0;

TEST(ObserverSite, TheSitesACodeOrAPositionNames) {
  struct Case {
    const char* text;
    const char* name;
    double x_m, y_m, z_m;  // terrestrial
  };
  const Case cases[] = {
      {"500", "500 (the geocentre)", 0, 0, 0},
      {"000", "000 (Greenwich)", 0.62411 * kEarthRadiusM, 0, 0.77873 * kEarthRadiusM},
      // 90 degrees east: all of rho cos phi' along y.
      {"0,0,0", "0,0,0", kEarthRadiusM, 0, 0},
      {"90,0,0", "90,0,0", 0, kEarthRadiusM, 0},
      {"-90,0,1000", "-90,0,1000", 0, -kEarthRadiusM - 1000, 0},
      {"270,0,1000", "270,0,1000", 0, -kEarthRadiusM - 1000, 0},
      // The pole: the polar radius of WGS84, b = a (1 - f).
      {"0,90,0", "0,90,0", 0, 0, kEarthRadiusM * (1 - 1 / 298.257223563)},
      {"+0,-90.0,-10.5", "+0,-90.0,-10.5", 0, 0, -kEarthRadiusM * (1 - 1 / 298.257223563) + 10.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string reason;
    const std::optional<ObserverSite> site = parse_observer_site(c.text, reason);
    ASSERT_TRUE(site.has_value()) << reason;
    EXPECT_EQ(site->name, c.name);
    EXPECT_NEAR(site->terrestrial_m[0], c.x_m, 1e-6);
    EXPECT_NEAR(site->terrestrial_m[1], c.y_m, 1e-6);
    EXPECT_NEAR(site->terrestrial_m[2], c.z_m, 1e-6);
    EXPECT_EQ(site->is_geocentre(), std::string(c.text) == "500");
  }
}

TEST(ObserverSite, ValuesThatNameNoSiteSayWhy) {
  struct Case {
    const char* text;
    const char* reason;
  };
  const Case cases[] = {
      {"", "no observatory code"},
      {"999", "no observatory code"},
      {"0000", "no observatory code"},
      {"Greenwich", "no observatory code"},
      {"248.3,35.2", "three numbers"},
      {"248.3,35.2,2100,7", "three numbers"},
      {",35.2,2100", "the longitude '' is no plain decimal"},
      {"248.3,,2100", "the latitude '' is no plain decimal"},
      {"248.3,35.2,", "the height '' is no plain decimal"},
      {"248.3, 35.2,2100", "the latitude ' 35.2'"},
      {"2.483e2,35.2,2100", "the longitude '2.483e2'"},
      {"248.3,nan,2100", "the latitude 'nan'"},
      {"248.3,35.2,inf", "the height 'inf'"},
      {"++1,35.2,2100", "the longitude '++1'"},
      {"248d,35.2,2100", "the longitude '248d'"},
      {"-180.5,0,0", "longitude is from -180 to 360"},
      {"360.01,0,0", "longitude is from -180 to 360"},
      {"0,90.0001,0", "latitude is from -90 to 90"},
      {"0,-91,0", "latitude is from -90 to 90"},
      {"0,0,10001", "height is from -1000 to 10000 metres"},
      {"0,0,-1000.5", "height is from -1000 to 10000 metres"},
      {"0,0,2.1km", "the height '2.1km'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string reason;
    EXPECT_FALSE(parse_observer_site(c.text, reason).has_value());
    EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
  }
}

// JPL's own conversion of the same geodetic site, as the header of its observer table
// from Flagstaff states it (data/horizons/mars_text_deg_topocentric_flags.txt):
// "Center geodetic : 248.347300,35.1844866,2.1069128 {E-lon(deg),Lat(deg),Alt(km)}",
// "Center cylindric: 248.347300,5220.38226,3655.8279 {E-lon(deg),Dxy(km),Dz(km)}".
TEST(ObserverSite, AGeodeticSiteIsWhereJplPutsIt) {
  std::string reason;
  const std::optional<ObserverSite> site =
      parse_observer_site("248.347300,35.1844866,2106.9128", reason);
  ASSERT_TRUE(site.has_value()) << reason;
  const auto& r = site->terrestrial_m;
  EXPECT_NEAR(std::hypot(r[0], r[1]), 5220382.26, 1.0);
  EXPECT_NEAR(r[2], 3655827.9, 1.0);
  EXPECT_NEAR(std::atan2(r[1], r[0]) * ERFA_DR2D + 360, 248.3473, 1e-9);
}

// The MPC's constants of Greenwich (000) against the transit circle's geodetic place
// (51 deg 28' 40" N, 46 m): the constants are given to five decimals, 64 m; they agree
// within 50 m.
TEST(ObserverSite, ACodesConstantsAgreeWithItsGeodeticPlace) {
  std::string reason;
  const auto code = parse_observer_site("000", reason);
  const auto geodetic =
      parse_observer_site("0," + std::to_string(51 + 28 / 60.0 + 40 / 3600.0) + ",46", reason);
  ASSERT_TRUE(code && geodetic) << reason;
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(code->terrestrial_m[k], geodetic->terrestrial_m[k], 100) << k;
  }
}

// The celestial position of the site: its distance from the geocentre kept, its height
// above the equator kept (the pole moves by precession and nutation alone, under a
// degree since 2000), and its hour angle turned once a sidereal day.
TEST(ObserverSite, TheSiteTurnsWithTheEarth) {
  std::string reason;
  const auto site = parse_observer_site("0,0,0", reason);
  ASSERT_TRUE(site) << reason;
  const double utc = 9000.25;  // 2024-08-22 18h
  const double tt = utc + 69.184 / 86400;
  const Vector3 at = site_position_gcrs_au(*site, utc, tt);
  EXPECT_NEAR(norm(at) * ERFA_DAU, kEarthRadiusM, 1e-3);
  // A quarter of a sidereal day later the site has turned 90 degrees about the axis.
  const double quarter = 0.25 / 1.00273781191135448;
  const Vector3 later = site_position_gcrs_au(*site, utc + quarter, tt + quarter);
  const double turned = std::acos(dot(at, later) / (norm(at) * norm(later))) * ERFA_DR2D;
  EXPECT_NEAR(turned, 90, 0.01);
  // The Earth rotation angle puts longitude 0 at the CIO's right ascension plus the ERA,
  // within the precession since 2000 (about 0.35 degrees in 24 years).
  const double era = eraEra00(2451545.0, utc) * ERFA_DR2D;
  double ra = std::atan2(at[1], at[0]) * ERFA_DR2D;
  double difference = std::remainder(ra - era, 360.0);
  EXPECT_LT(std::abs(difference), 0.5) << ra << " " << era;
}

// The track of a site joins the matrices of every fourth day: every hour of twelve
// days, forward and then back, and instants far apart, it is where eraC2t00b puts the
// site at that instant, within 2.5 m (0.08" at the site; measured 1.5 m here midway
// between two matrices, where the line is farthest from nutation's curve, and 2.05 m
// at worst over 2000-2040 sampled every 5 hours).
TEST(ObserverSite, ASitesTrackIsWhereTheSiteIsAtEachInstant) {
  std::string reason;
  const auto site = parse_observer_site("248.3473,35.1844866,2106.9128", reason);
  ASSERT_TRUE(site) << reason;
  SiteTrack track(*site);
  std::vector<double> instants;
  for (int hour = 0; hour <= 288; ++hour) instants.push_back(9000 + hour / 24.0);
  for (int hour = 288; hour >= 0; hour -= 7) instants.push_back(9000 + hour / 24.0);
  for (const double far : {-36500.0, 73000.25, 9001.999, 9000.0}) instants.push_back(far);
  for (const double utc : instants) {
    SCOPED_TRACE(utc);
    const double tt = utc + 69.184 / 86400;
    const Vector3 joined = track.position_gcrs_au(utc, tt);
    const Vector3 exact = site_position_gcrs_au(*site, utc, tt);
    const Vector3 off{joined[0] - exact[0], joined[1] - exact[1], joined[2] - exact[2]};
    EXPECT_LT(norm(off) * ERFA_DAU, 2.5);
  }
}

// JPL's observer table of Mars from Flagstaff gives, beside the apparent right ascension
// and declination, the azimuth and elevation they have there: turned to the sky by the
// program's rotation, the site's vertical, east and north put Mars where JPL does.
// UT1 is taken as UTC (UT1 - UTC was -0.18 s: 2.7" of rotation) and the pole's motion as
// none (0.3"); JPL prints 0.0001 degrees (0.36"). Measured: 1.7" in elevation, 1.9" in
// azimuth.
TEST(ObserverSite, TheSitesHorizonIsWhereJplPutsMars) {
  struct Row {
    double utc_days;  // since J2000.0
    double ra_deg, dec_deg, azimuth_deg, elevation_deg;
  };
  // data/horizons/mars_text_deg_topocentric_flags.txt, 2021-Feb-03 00:00 and Feb-04 00:00.
  const Row rows[] = {{7703.5, 40.75836, 17.16791, 131.8839, 65.2758},
                      {7704.5, 41.29447, 17.33718, 132.4246, 65.6790}};
  const double longitude = 248.3473 * ERFA_DD2R, latitude = 35.1844866 * ERFA_DD2R;
  const std::array<double, 3> up = {std::cos(latitude) * std::cos(longitude),
                                    std::cos(latitude) * std::sin(longitude), std::sin(latitude)};
  const std::array<double, 3> east = {-std::sin(longitude), std::cos(longitude), 0};
  const std::array<double, 3> north = {-std::sin(latitude) * std::cos(longitude),
                                       -std::sin(latitude) * std::sin(longitude),
                                       std::cos(latitude)};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.utc_days);
    const double tt = row.utc_days + 69.184 / 86400;
    // A direction of the terrestrial frame turned to the sky as the site is.
    const auto to_sky = [&](const std::array<double, 3>& terrestrial) {
      const ObserverSite unit{
          "", {terrestrial[0] * ERFA_DAU, terrestrial[1] * ERFA_DAU, terrestrial[2] * ERFA_DAU}};
      return site_position_gcrs_au(unit, row.utc_days, tt);
    };
    // The apparent place is of the true equator and equinox of date.
    double of_date[3], bias_precession_nutation[3][3], gcrs[3];
    eraS2c(row.ra_deg * ERFA_DD2R, row.dec_deg * ERFA_DD2R, of_date);
    eraPnm06a(kJ2000, tt, bias_precession_nutation);
    eraTrxp(bias_precession_nutation, of_date, gcrs);
    const Vector3 mars{gcrs[0], gcrs[1], gcrs[2]};
    const double elevation = std::asin(dot(mars, to_sky(up))) * ERFA_DR2D;
    const double azimuth =
        std::atan2(dot(mars, to_sky(east)), dot(mars, to_sky(north))) * ERFA_DR2D;
    EXPECT_NEAR(elevation, row.elevation_deg, 3.0 / 3600);
    EXPECT_NEAR((std::remainder(azimuth - row.azimuth_deg, 360.0)) *
                    std::cos(row.elevation_deg * ERFA_DD2R),
                0, 3.0 / 3600);
  }
}

}  // namespace

}  // namespace quillmap
