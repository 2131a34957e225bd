#include "orbit/swiss_ephemeris.h"

#include <erfa.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "base/failure_and_stop.h"

namespace quillmap {

namespace {

constexpr double kKilometre = 1 / 149597870.7;  // au

double distance(const Vector3& a, const Vector3& b) {
  return norm({a[0] - b[0], a[1] - b[1], a[2] - b[2]});
}

// The frame and the Earth's place against ERFA's own series (eraEpv00, BCRS axes, good
// to about 5 km against JPL's ephemerides 1900-2100): the ICRF's axes, not the J2000
// mean equator's, which would be 15 km off (the frame bias).
TEST(SwissEphemeris, TheEarthIsWhereErfaPutsItWithinAFewKilometres) {
  open_ephemeris();
  for (double t = -36525; t <= 36525; t += 1234.5) {
    double heliocentric[2][3], barycentric[2][3];
    eraEpv00(kJ2000, t, heliocentric, barycentric);
    const Vector3 erfa = {heliocentric[0][0], heliocentric[0][1], heliocentric[0][2]};
    EXPECT_LT(distance(ephemeris_position(EphemerisBody::kEarth, t), erfa), 10 * kKilometre) << t;
    const Vector3 sun = {barycentric[0][0] - heliocentric[0][0],
                         barycentric[0][1] - heliocentric[0][1],
                         barycentric[0][2] - heliocentric[0][2]};
    EXPECT_LT(distance(ephemeris_position(EphemerisBody::kSun, t), sun), 10 * kKilometre) << t;
  }
}

TEST(SwissEphemeris, GivesEachBodyAtItsDistance) {
  open_ephemeris();
  struct Case {
    EphemerisBody body;
    double low_au, high_au;  // heliocentric distance
  };
  const Case cases[] = {
      {EphemerisBody::kMercury, 0.30, 0.47}, {EphemerisBody::kVenus, 0.71, 0.73},
      {EphemerisBody::kMars, 1.38, 1.67},    {EphemerisBody::kJupiter, 4.9, 5.5},
      {EphemerisBody::kNeptune, 29.7, 30.4}, {EphemerisBody::kPluto, 29.6, 49.4},
      {EphemerisBody::kCeres, 2.5, 3.0},     {EphemerisBody::kVesta, 2.1, 2.6},
  };
  for (const Case& c : cases) {
    for (double t : {-73000.0, 0.0, 8000.0, 146000.0}) {
      const double r = norm(ephemeris_position(c.body, t));
      EXPECT_GT(r, c.low_au) << static_cast<int>(c.body) << " " << t;
      EXPECT_LT(r, c.high_au) << static_cast<int>(c.body) << " " << t;
    }
  }
  const double moon = distance(ephemeris_position(EphemerisBody::kMoon, 9000),
                               ephemeris_position(EphemerisBody::kEarth, 9000));
  EXPECT_GT(moon, 356000 * kKilometre);
  EXPECT_LT(moon, 407000 * kKilometre);
}

TEST(SwissEphemeris, RefusesAnInstantOutsideTheFiles) {
  open_ephemeris();
  for (double t : {kEphemerisFirstDay - 0.01, kEphemerisLastDay + 0.01, -1e6, std::nan("")}) {
    EXPECT_THROW(ephemeris_position(EphemerisBody::kMars, t), Failure) << t;
  }
  EXPECT_NO_THROW(ephemeris_position(EphemerisBody::kCeres, kEphemerisFirstDay));
  EXPECT_NO_THROW(ephemeris_position(EphemerisBody::kCeres, kEphemerisLastDay));
}

TEST(SwissEphemeris, RefusesAFolderWithoutTheFilesNamingWhatIsMissing) {
  const std::filesystem::path empty =
      std::filesystem::temp_directory_path() / ("quillmap-ephe-" + std::to_string(getpid()));
  std::filesystem::create_directories(empty);
  ASSERT_EQ(setenv("QUILLMAP_EPHE_PATH", empty.c_str(), 1), 0);
  EXPECT_EQ(ephemeris_folder(), empty.string());
  try {
    open_ephemeris();
    ADD_FAILURE() << "an empty folder was taken";
  } catch (const Failure& failure) {
    EXPECT_NE(std::string(failure.what()).find("sepl_18.se1 is not in " + empty.string()),
              std::string::npos)
        << failure.what();
  }
  ASSERT_EQ(unsetenv("QUILLMAP_EPHE_PATH"), 0);
  std::filesystem::remove(empty);
  EXPECT_EQ(ephemeris_folder(), "/usr/share/libswe/ephe");
  EXPECT_NO_THROW(open_ephemeris());
}

}  // namespace

}  // namespace quillmap
