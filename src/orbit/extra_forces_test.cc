#include "orbit/extra_forces.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <boost/numeric/odeint.hpp>
#include <cmath>
#include <numbers>
#include <string>

#include "base/failure_and_stop.h"
#include "orbit/integrated_orbit.h"
#include "orbit/planet_positions.h"

#include "orbit/solar_system_constants.h"

namespace quillmap {

namespace {

// SI figures to check the units against, independent of the folder's own constants.
constexpr double kAuMetres = 149597870700.0;
constexpr double kDaySeconds = 86400.0;
constexpr double kMetresPerSecond2 = kAuMetres / (kDaySeconds * kDaySeconds);  // per au/d^2
constexpr double kArcsecondsPerRadian = 180 * 3600 / std::numbers::pi;

Vector3 cross(const Vector3& a, const Vector3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

Vector3 unit(const Vector3& a) {
  const double n = norm(a);
  return {a[0] / n, a[1] / n, a[2] / n};
}

TEST(SolarRelativisticAcceleration, OnACircularOrbitAtOneAuItPushesOutwardsBy3GmSquaredOverC2) {
  // 3 (GM)^2 / (c^2 r^3) in SI: GM of the Sun 1.32712440018e20 m^3/s^2, c 299792458 m/s.
  constexpr double kGm = 1.32712440018e20, kC = 299792458.0;
  const double expected = 3 * kGm * kGm / (kC * kC * kAuMetres * kAuMetres * kAuMetres);
  const double v = std::sqrt(kSunGm);
  const Vector3 a = solar_relativistic_acceleration({1, 0, 0}, {0, v, 0});
  EXPECT_NEAR(a[0] * kMetresPerSecond2, expected, expected * 1e-6);
  EXPECT_GT(a[0], 0);
  EXPECT_EQ(a[1], 0);
  EXPECT_EQ(a[2], 0);
}

// Mercury under the Sun and the relativistic term alone: its perihelion turns forwards by
// 6 pi GM / (c^2 a (1 - e^2)) an orbit, 42.98" a century.
TEST(SolarRelativisticAcceleration, TurnsMercurysPerihelion43ArcsecondsACentury) {
  constexpr double a = 0.387098, e = 0.205630;
  const double period = 2 * std::numbers::pi * std::sqrt(a * a * a / kSunGm);
  const double perihelion_speed = std::sqrt(kSunGm * (1 + e) / (a * (1 - e)));
  StateVector x = {a * (1 - e), 0, 0, 0, perihelion_speed, 0};
  const auto motion = [](const StateVector& s, StateVector& dsdt, double) {
    const double r = norm(position_of(s));
    const double sun = -kSunGm / (r * r * r);
    const Vector3 gr = solar_relativistic_acceleration(position_of(s), velocity_of(s));
    dsdt = {s[3], s[4], s[5], sun * s[0] + gr[0], sun * s[1] + gr[1], sun * s[2] + gr[2]};
  };
  constexpr int kOrbits = 100;
  boost::numeric::odeint::integrate_adaptive(
      boost::numeric::odeint::bulirsch_stoer<StateVector>(1e-14, 1e-14), motion, x, 0.0,
      kOrbits * period, period / 50);
  // The Laplace-Runge-Lenz vector points to the perihelion: v x h / GM - r / |r|.
  const Vector3 h = cross(position_of(x), velocity_of(x));
  const Vector3 vh = cross(velocity_of(x), h);
  const Vector3 r = unit(position_of(x));
  const Vector3 lenz = {vh[0] / kSunGm - r[0], vh[1] / kSunGm - r[1], vh[2] / kSunGm - r[2]};
  const double turned = std::atan2(lenz[1], lenz[0]) * kArcsecondsPerRadian;
  const double per_century = turned / (kOrbits * period) * 36525;
  EXPECT_NEAR(per_century, 42.98, 0.05);
}

TEST(NongravitationalG, TheStandardLawIsOneAtOneAuAndTheInverseSquareItsOwn) {
  const NongravitationalParameters water;
  NongravitationalParameters inverse_square;
  inverse_square.alpha = 1;
  inverse_square.r0_au = 1;
  inverse_square.m = 2;
  inverse_square.k = 0;
  struct Case {
    const NongravitationalParameters* law;
    double r, g, tolerance;
  };
  const Case cases[] = {
      {&water, 1.0, 1.0, 1e-4},  // the law's normalisation
      // At r0 the sublimation has fallen to alpha 2^-k.
      {&water, 2.808, 0.1112620426 * std::pow(2.0, -4.6142), 1e-12},
      {&water, 5.0,
       0.1112620426 * std::pow(5 / 2.808, -2.15) *
           std::pow(1 + std::pow(5 / 2.808, 5.093), -4.6142),
       1e-15},
      {&inverse_square, 1.0, 1.0, 0},
      {&inverse_square, 2.0, 0.25, 1e-15},
      {&inverse_square, 0.5, 4.0, 1e-15},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(nongravitational_g(*c.law, c.r), c.g, c.tolerance) << "r = " << c.r;
  }
}

// 67P's A1-A3 (SBDB), on a body at 1 au moving about the Sun in an inclined plane.
TEST(NongravitationalAcceleration, IsA1A2A3AlongTheRadialTransverseAndNormalAxes) {
  NongravitationalParameters p;
  p.a1 = 1.066669918189136E-9;
  p.a2 = -3.689152186829759E-11;
  p.a3 = 2.483436017455598E-10;
  const double s = 1 / std::sqrt(2.0);
  const StateVector state = {0.6, 0.8, 0, -0.8 * 0.015 * s, 0.6 * 0.015 * s, 0.015 * s};
  const Vector3 a = nongravitational_acceleration(p, state);
  const double g = nongravitational_g(p, 1.0);
  const Vector3 radial = unit(position_of(state));
  const Vector3 normal = unit(cross(position_of(state), velocity_of(state)));
  const Vector3 transverse = cross(normal, radial);
  EXPECT_NEAR(dot(a, radial), g * p.a1, 1e-22);
  EXPECT_NEAR(dot(a, transverse), g * p.a2, 1e-22);
  EXPECT_NEAR(dot(a, normal), g * p.a3, 1e-22);
  EXPECT_NEAR(norm(a), std::sqrt(p.a1 * p.a1 + p.a2 * p.a2 + p.a3 * p.a3), 1e-13);
  // A positive A2 pushes along the motion (it widens the orbit), a positive A3 to the
  // north of its plane.
  NongravitationalParameters along;
  along.a2 = 1e-12;
  EXPECT_GT(dot(nongravitational_acceleration(along, state), velocity_of(state)), 0);
}

TEST(NongravitationalAcceleration, DtTakesTheLawAtTheDistanceDtDaysEarlierOrLater) {
  // At perihelion the distance grows both ways, so a lag of either sign weakens the
  // force alike, and none gives the full g(q).
  NongravitationalParameters p;
  p.a1 = 1e-9;
  const double q = 0.6, e = 0.7;
  const StateVector perihelion = {q, 0, 0, 0, std::sqrt(kSunGm * (1 + e) / q), 0};
  const double now = nongravitational_acceleration(p, perihelion)[0];
  EXPECT_NEAR(now, 1e-9 * nongravitational_g(p, q), 1e-24);
  p.dt_days = 30;
  const double lagged = nongravitational_acceleration(p, perihelion)[0];
  p.dt_days = -30;
  const double led = nongravitational_acceleration(p, perihelion)[0];
  EXPECT_LT(lagged, 0.9 * now);
  EXPECT_GT(lagged, 0);
  EXPECT_NEAR(lagged, led, 1e-12 * now);
}

TEST(EarthOblatenessAcceleration, PullsInAtTheEquatorAndPushesOutTwiceAsHardAtThePole) {
  // 3/2 J2 GM R^2 / r^4 at 38,000 km in the equator, SI: GM 3.986004418e14 m^3/s^2,
  // R 6378136.3 m.
  constexpr double kR = 6378136.3, kDistance = 38000e3;
  const double expected = 1.5 * 1.08262545e-3 * 3.986004418e14 * kR * kR / std::pow(kDistance, 4);
  const double r = kDistance / kAuMetres;
  const Vector3 equator = earth_oblateness_acceleration({r, 0, 0});
  EXPECT_NEAR(-equator[0] * kMetresPerSecond2, expected, expected * 1e-4);
  const Vector3 pole = earth_oblateness_acceleration({0, 0, r});
  EXPECT_NEAR(pole[2], -2 * equator[0], 1e-12 * std::fabs(equator[0]));
  EXPECT_EQ(pole[0], 0);
}

TEST(ExtraForces, AddTheTermsTheElementsCarryAndNothingWhenNone) {
  const StateVector x = {1, 0, 0, 0, 0.0172, 0};
  OrbitalElements elements;
  NongravitationalParameters p;
  p.a1 = 1e-9;
  elements.nongravitational = p;
  const Vector3 gr = solar_relativistic_acceleration(position_of(x), velocity_of(x));
  StateVector dxdt{};
  ExtraForces(elements).add_to(x, 0, dxdt);
  EXPECT_NEAR(dxdt[3], gr[0] + 1e-9 * nongravitational_g(p, 1), 1e-24);
  StateVector relativity_only{};
  ExtraForces().add_to(x, 0, relativity_only);
  EXPECT_EQ(relativity_only[3], gr[0]);
  StateVector none{};
  ExtraForces::none().add_to(x, 0, none);
  EXPECT_EQ(none, StateVector{});
  // The Earth's J2 when its position is given and J2 asked for.
  const auto earth = [](double) { return Vector3{1 - 2.5e-4, 0, 0}; };
  StateVector with_j2{};
  ExtraForces(elements, earth, true).add_to(x, 0, with_j2);
  EXPECT_NEAR(with_j2[3] - dxdt[3], earth_oblateness_acceleration({2.5e-4, 0, 0})[0], 1e-18);
  StateVector without_j2{};
  ExtraForces(elements, earth).add_to(x, 0, without_j2);
  EXPECT_EQ(without_j2, dxdt);
}

// A point mass has no surface: the integration would carry a body through the Sun or the
// Earth and give rows after the impact. The path is searched for the instant it reaches
// the surface, between its samples too, either way in time; a near miss is no impact.
TEST(ExtraForces, FindTheInstantAPathEntersTheSunOrTheEarth) {
  constexpr double kKm = 1 / 149597870.700;
  const double km_s = 86400 * kKm;  // au/d
  const Vector3 earth_at = {1, 0, 0};
  const auto earth = [&](double) { return earth_at; };
  // A rough place of the Earth 4700 km off (the Earth-Moon barycentre), which only says
  // when the geocentre is worth asking for.
  const auto barycentre = [](double) { return Vector3{1, 4700 / 149597870.700, 0}; };
  const struct Case {
    const char* what;
    Vector3 position;  // at t = 0 (2000-01-01 12:00 TDB)
    Vector3 velocity;
    double from, to;
    const char* reason;  // nothing: no impact
  } cases[] = {
      {"inside the Sun at the start",
       {600000 * kKm, 0, 0},
       {0, 0.0172, 0},
       0,
       1,
       "the orbit strikes the Sun at 2000-01-01 12:00 TDB"},
      // 304,000 km above the surface at 100 km/s: 50 min 40 s.
      {"falling into the Sun",
       {1e6 * kKm, 0, 0},
       {-100 * km_s, 0, 0},
       0,
       0.1,
       "the orbit strikes the Sun at 2000-01-01 12:51 TDB"},
      {"past the Sun at 700,000 km", {0, -0.01, 700000 * kKm}, {0, 0.1, 0}, 0, 0.2, nullptr},
      // 13,622 km above the surface at 1 km/s: 3 h 47 min 2 s.
      {"falling into the Earth",
       {1 + 20000 * kKm, 0, 0},
       {-1 * km_s, 0, 0},
       0,
       0.5,
       "the orbit strikes the Earth at 2000-01-01 15:47 TDB"},
      {"the same path back in time",
       {1 + 20000 * kKm, 0, 0},
       {1 * km_s, 0, 0},
       0,
       -0.5,
       "the orbit strikes the Earth at 2000-01-01 08:13 TDB"},
      // Closest at 0.3 d (19:12), between the samples at 0.25 and 0.375 d: 322 km
      // before it, at 30 km/s, it is 6378 km from the geocentre.
      {"grazing the Earth at 6370 km",
       {1 - 0.3 * 30 * km_s, 6370 * kKm, 0},
       {30 * km_s, 0, 0},
       0,
       1,
       "the orbit strikes the Earth at 2000-01-01 19:12 TDB"},
      {"past the Earth at 6390 km",
       {1 - 0.3 * 30 * km_s, 6390 * kKm, 0},
       {30 * km_s, 0, 0},
       0,
       1,
       nullptr},
  };
  for (const Case& c : cases) {
    const ExtraForces::Path path = [&](double t) {
      return StateVector{c.position[0] + c.velocity[0] * t,
                         c.position[1] + c.velocity[1] * t,
                         c.position[2] + c.velocity[2] * t,
                         c.velocity[0],
                         c.velocity[1],
                         c.velocity[2]};
    };
    for (const ExtraForces& forces : {ExtraForces(OrbitalElements{}, earth),
                                      ExtraForces(OrbitalElements{}, earth, false, barycentre)}) {
      try {
        forces.check_impact(path, c.from, c.to);
        EXPECT_EQ(c.reason, nullptr) << c.what << ": not refused";
      } catch (const Failure& failure) {
        EXPECT_EQ(std::string(failure.what()), c.reason ? c.reason : "(none)") << c.what;
      }
    }
    // The Newtonian motion alone checks nothing; without the Earth's place, only the Sun.
    EXPECT_NO_THROW(ExtraForces::none().check_impact(path, c.from, c.to)) << c.what;
    if (c.reason && std::string(c.reason).find("Earth") != std::string::npos) {
      EXPECT_NO_THROW(ExtraForces().check_impact(path, c.from, c.to)) << c.what;
    }
  }
}

// Inside the Sun or the Earth no term is added (a trial state may fall there; the force
// must stay finite), the Earth's J2 included.
TEST(ExtraForces, AddNothingInsideTheSunNorJ2InsideTheEarth) {
  constexpr double kKm = 1 / 149597870.700;
  const auto earth = [](double) { return Vector3{1, 0, 0}; };
  for (const StateVector& x : {StateVector{0, 0, 0, 0, 0, 0}, StateVector{1e-200, 0, 0, 0, 0, 0},
                               StateVector{600000 * kKm, 0, 0, 0, 0.0172, 0}}) {
    StateVector dxdt{};
    ExtraForces().add_to(x, 0, dxdt);
    EXPECT_EQ(dxdt, StateVector{});
  }
  StateVector at_centre{};
  ExtraForces(OrbitalElements{}, earth, true).add_to({1, 0, 0, 0, 0.0172, 0}, 0, at_centre);
  StateVector relativity_only{};
  ExtraForces().add_to({1, 0, 0, 0, 0.0172, 0}, 0, relativity_only);
  EXPECT_EQ(at_centre, relativity_only);
}

// A body 50,000 km from the geocentre falling at 10 km/s strikes it 66.7 minutes on (the
// two-body fall, which the Sun's tide moves by seconds here): the integration stops
// there, not where a trial state of the stepper's first step (half a day long) falls
// inside the Earth hours on. Passes at 7,150 and 8,000 km, 78 minutes on, are no impact:
// the orbit goes on.
TEST(ExtraForces, StopAnIntegrationThatStrikesTheEarthAndNoOtherOne) {
  constexpr double kKm = 1 / 149597870.700;
  constexpr double kEpoch = 7304.5;  // 2020-01-01 0h TDB
  PlanetPositions planets;
  const ExtraForces::EarthPosition earth = [&](double t) { return planets.earth_at(t, 0); };
  const Vector3 e0 = earth(kEpoch);
  const Vector3 e1 = earth(kEpoch + 1e-3);
  const double km_s = 86400 * kKm;  // au/d
  const struct Case {
    double across;       // km/s, the rest of the 10 km/s falling
    double least_km;     // the least geocentric distance on the path
    const char* reason;  // nothing: no impact
  } cases[] = {
      {0, 0, "the orbit strikes the Earth at 2020-01-01 01:07 TDB"},
      {2.0, 7151, nullptr},
      {2.1686, 8003, nullptr},
  };
  for (const Case& c : cases) {
    const double falling = std::sqrt(100 - c.across * c.across);
    const StateVector start = {e0[0] + 50000 * kKm,
                               e0[1],
                               e0[2],
                               (e1[0] - e0[0]) / 1e-3 - falling * km_s,
                               (e1[1] - e0[1]) / 1e-3 + c.across * km_s,
                               (e1[2] - e0[2]) / 1e-3};
    IntegratedOrbit orbit(start, kEpoch, planets, ExtraForces(OrbitalElements{}, earth));
    try {
      double least = 1;
      for (int minute = 0; minute <= 1440; ++minute) {
        const double t = kEpoch + minute / 1440.0;
        const StateVector x = orbit.state_at(t);
        const Vector3 e = earth(t);
        least = std::min(least, std::hypot(x[0] - e[0], x[1] - e[1], x[2] - e[2]));
      }
      EXPECT_EQ(c.reason, nullptr) << c.across << ": carried through the Earth";
      EXPECT_NEAR(least / kKm, c.least_km, 5) << c.across;
    } catch (const Failure& failure) {
      EXPECT_EQ(std::string(failure.what()), c.reason ? c.reason : "(none)") << c.across;
    }
  }
}

}  // namespace

}  // namespace quillmap
