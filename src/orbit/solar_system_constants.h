#ifndef QUILLMAP_ORBIT_SOLAR_SYSTEM_CONSTANTS_H_
#define QUILLMAP_ORBIT_SOLAR_SYSTEM_CONSTANTS_H_

#include <array>

namespace quillmap {

// The constants of the orbit: units are the astronomical unit (au), the day (d) of
// 86400 s of TDB, and the radian.

// The Gaussian gravitational constant k (au^(3/2)/d), so that GM of the Sun is k^2
// au^3/d^2: the constant the MPC's and JPL's osculating elements are referred to.
inline constexpr double kGaussianConstant = 0.01720209895;
inline constexpr double kSunGm = kGaussianConstant * kGaussianConstant;

// The obliquity of the ecliptic of J2000.0, IAU 1976 (84381.448"), in radians: the angle
// between the ecliptic the elements are referred to and the J2000 mean equator.
inline constexpr double kObliquityJ2000 = 84381.448 / 3600.0 * 3.14159265358979323846 / 180.0;

// The speed of light, au/d (299792.458 km/s, 1 au = 149597870.700 km, IAU 2012).
inline constexpr double kLightAuPerDay = 299792.458 * 86400.0 / 149597870.700;

// The Sun's radius, 696,000 km, in au.
inline constexpr double kSunRadiusAu = 696000 / 149597870.700;

// The Earth's equatorial radius, 6378.1363 km (that of DE430's gravity field), in au.
inline constexpr double kEarthRadiusAu = 6378.1363 / 149597870.700;

// The Julian date of J2000.0 (2000-01-01 12h TDB); times in this folder are days of
// TDB since it unless named otherwise.
inline constexpr double kJ2000 = 2451545.0;

// The Sun-to-planet mass ratios of the eight planets in ERFA's eraPlan94 order
// (Mercury, Venus, the Earth-Moon barycentre, Mars, Jupiter, Saturn, Uranus, Neptune),
// as DE405 and the IAU 2009 system of constants give them.
inline constexpr std::array<double, 8> kSunToPlanetMassRatio = {
    6023597.400, 408523.719, 328900.5614, 3098703.59, 1047.348644, 3497.9018, 22902.98, 19412.26};

// The Earth-to-Moon mass ratio of DE430 and DE431 (GM 398600.435436 and 4902.800066
// km^3/s^2), which parts the Earth-Moon barycentre's mass.
inline constexpr double kEarthToMoonMassRatio = 398600.43543609598 / 4902.8000661637961;

// GM of Pluto's system and of (1) Ceres, (2) Pallas, (3) Juno and (4) Vesta as DE431
// states them (JPL's gm_de431.tpc, km^3/s^2), and of the Sun in the same units, whose
// ratios give them in au^3/d^2 with the Sun's k^2.
inline constexpr double kDe431SunGmKm = 1.3271244004193938e11;
inline constexpr double kDe431PlutoGmKm = 977.0000000000068;
inline constexpr std::array<double, 4> kDe431AsteroidGmKm = {62.809393, 13.923011, 1.622415,
                                                             17.288009};

}  // namespace quillmap

#endif  // QUILLMAP_ORBIT_SOLAR_SYSTEM_CONSTANTS_H_
