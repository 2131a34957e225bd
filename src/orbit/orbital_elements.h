#ifndef QUILLMAP_ORBIT_ORBITAL_ELEMENTS_H_
#define QUILLMAP_ORBIT_ORBITAL_ELEMENTS_H_

#include <optional>
#include <string>

namespace quillmap {

// Marsden's non-gravitational acceleration of a comet (or the Yarkovsky drift of an
// asteroid), as JPL's orbit solutions give it: a = g(r') (A1 R + A2 T + A3 N), R, T, N
// the radial, transverse and normal unit vectors, r' the distance from the Sun DT days
// before, and g(r) = alpha (r/r0)^-m (1 + (r/r0)^n)^-k. The law's defaults are the
// standard water-ice one (Marsden, Sekanina and Yeomans, AJ 78, 211, 1973), normalised so
// that g(1 au) = 1; JPL's answers name its parameters ALN, R0, NM, NN, NK where they
// differ (the inverse-square law of an asteroid's A2: alpha 1, r0 1, m 2, k 0).
struct NongravitationalParameters {
  double a1 = 0, a2 = 0, a3 = 0;  // au/d^2 at g = 1
  double dt_days = 0;             // DT: g lags the distance by DT days
  double alpha = 0.1112620426;    // ALN
  double r0_au = 2.808;           // R0
  double m = 2.15;                // NM
  double n = 5.093;               // NN
  double k = 4.6142;              // NK

  bool any() const { return a1 != 0 || a2 != 0 || a3 != 0; }
};

// The heliocentric osculating orbit of a comet or a minor planet, referred to the
// ecliptic and equinox of J2000.0, in the perihelion form that holds every kind of
// conic (elliptic, parabolic, hyperbolic), and the law of its magnitude. Readers of the
// element files turn their own forms into this one (a mean anomaly and a semi-major
// axis give the perihelion time and distance).
struct OrbitalElements {
  std::string designation;  // as printed: "C/1995 O1 (Hale-Bopp)", "(1) Ceres"

  double epoch_jd_tdb = 0;            // of osculation, Julian date, TDB
  double perihelion_distance_au = 0;  // q, above 0
  double eccentricity = 0;            // e, 0 or more
  double perihelion_time_jd_tdb = 0;  // T, Julian date, TDB
  double inclination_deg = 0;         // i, 0 to 180
  double ascending_node_deg = 0;      // longitude of the ascending node
  double argument_of_perihelion_deg = 0;

  enum class MagnitudeLaw {
    kNone,         // no magnitude is given
    kMinorPlanet,  // H, G: V = H + 5 log10(r D) - 2.5 log10((1 - G) F1 + G F2)
    kComet,        // total: m = H + 5 log10 D + slope log10 r (slope = 2.5 G or K1)
  };
  MagnitudeLaw magnitude_law = MagnitudeLaw::kNone;
  double absolute_magnitude = 0;  // H, or a comet's H or M1
  double magnitude_slope = 0;     // G, or a comet's coefficient of log10 r

  // The orbit solution's non-gravitational terms: zeros where the source gives a
  // solution without them (JPL's answers), nothing where it has no place for them (the
  // MPC's lines), so that a comet computed without them can be told.
  std::optional<NongravitationalParameters> nongravitational;
};

// The bounds of an orbit about the Sun: beyond the Oort cloud (about 100,000 au) the
// Galaxy, not the Sun, holds a body; an eccentricity far above any body seen crossing
// the solar system (the interstellar ones: 1.2, 3.36, 6.1) is a line crossed in days at
// hundreds of km/s. A perihelion inside the Sun (kSunRadiusAu) is an impact.
inline constexpr double kMaxPerihelionAu = 1e5;
inline constexpr double kMaxEccentricity = 100;

}  // namespace quillmap

#endif  // QUILLMAP_ORBIT_ORBITAL_ELEMENTS_H_
