#ifndef QUILLMAP_TESTING_REFERENCE_ORBITS_H_
#define QUILLMAP_TESTING_REFERENCE_ORBITS_H_

#include "orbit/orbital_elements.h"

namespace quillmap {

// The published orbits the tests and the benchmarks check the ephemeris from elements
// against, in the perihelion form, turned from their files by hand.

// (1) Ceres from its line of the MPC's MPCORB.DAT, its mean anomaly and semi-major axis
// turned into the perihelion form:
// 00001    3.4   0.15 K205V 162.68631   73.73161   80.28698   10.58862  0.0775571
//   0.21406009   2.7676569 ...
inline OrbitalElements ceres_from_mpc_line() {
  OrbitalElements e;
  e.designation = "(1) Ceres";
  e.epoch_jd_tdb = 2459000.5;  // K205V, 2020-05-31 0h TT
  e.eccentricity = 0.0775571;
  e.perihelion_distance_au = 2.7676569 * (1 - e.eccentricity);
  e.perihelion_time_jd_tdb = e.epoch_jd_tdb - 162.68631 / 0.21406009;
  e.argument_of_perihelion_deg = 73.73161;
  e.ascending_node_deg = 80.28698;
  e.inclination_deg = 10.58862;
  e.magnitude_law = OrbitalElements::MagnitudeLaw::kMinorPlanet;
  e.absolute_magnitude = 3.4;
  e.magnitude_slope = 0.15;
  return e;
}

// C/1995 O1 from its line of the MPC's CometEls.txt:
//     CJ95O010  1997 03 29.6333  0.916241  0.994928  130.6448  283.3593   88.9908
//   20200224  -2.0  4.0  C/1995 O1 (Hale-Bopp)
inline OrbitalElements hale_bopp_from_mpc_line() {
  OrbitalElements e;
  e.designation = "C/1995 O1 (Hale-Bopp)";
  e.epoch_jd_tdb = 2458903.5;               // 2020-02-24 0h TT
  e.perihelion_time_jd_tdb = 2450537.1333;  // 1997-03-29.6333 TT
  e.perihelion_distance_au = 0.916241;
  e.eccentricity = 0.994928;
  e.argument_of_perihelion_deg = 130.6448;
  e.ascending_node_deg = 283.3593;
  e.inclination_deg = 88.9908;
  e.magnitude_law = OrbitalElements::MagnitudeLaw::kComet;
  e.absolute_magnitude = -2.0;
  e.magnitude_slope = 2.5 * 4.0;
  return e;
}

// Ceres's osculating elements of 2020-01-01 TDB, as Horizons gives them in the header of
// its answers (astroquery's test data, data/astroquery/jplhorizons/ceres_elements.txt).
inline OrbitalElements ceres_from_horizons_2020() {
  OrbitalElements e;
  e.designation = "1 Ceres";
  e.epoch_jd_tdb = 2458849.5;
  e.eccentricity = .07687465013145245;
  e.perihelion_distance_au = 2.556401146697176;
  e.perihelion_time_jd_tdb = 2458240.1791309435;
  e.ascending_node_deg = 80.3011901917491;
  e.argument_of_perihelion_deg = 73.80896808746482;
  e.inclination_deg = 10.59127767086216;
  e.magnitude_law = OrbitalElements::MagnitudeLaw::kMinorPlanet;
  e.absolute_magnitude = 3.53;
  e.magnitude_slope = 0.12;
  return e;
}

// Ceres's osculating elements of 2000-01-01 TDB: the one row of the same Horizons
// answer (data/astroquery/jplhorizons/ceres_elements.txt).
inline OrbitalElements ceres_from_horizons_2000() {
  OrbitalElements e = ceres_from_horizons_2020();
  e.epoch_jd_tdb = 2451544.5;
  e.eccentricity = 7.837505574674922E-02;
  e.perihelion_distance_au = 2.549670145428669;
  e.inclination_deg = 10.58336066935565;
  e.ascending_node_deg = 80.49436497808115;
  e.argument_of_perihelion_deg = 73.92278720553115;
  e.perihelion_time_jd_tdb = 2451516.163103133;
  return e;
}

// 1P/Halley's solution JPL#75 (epoch 1968-01-20) with its non-gravitational A1 and A2
// on the standard law, as the header of data/horizons/1P_text_hms_extra_precision_flags.txt
// gives it.
inline OrbitalElements halley_jpl75() {
  OrbitalElements e;
  e.designation = "1P/Halley";
  e.epoch_jd_tdb = 2439875.5;
  e.eccentricity = .9679359956953212;
  e.perihelion_distance_au = .5748638313743413;
  e.perihelion_time_jd_tdb = 2446469.9736161465;
  e.ascending_node_deg = 59.09894720612437;
  e.argument_of_perihelion_deg = 112.2414314637764;
  e.inclination_deg = 162.1905300439129;
  NongravitationalParameters p;
  p.a1 = 4.887055233121E-10;
  p.a2 = 1.554720290005E-10;
  e.nongravitational = p;
  return e;
}

}  // namespace quillmap

#endif  // QUILLMAP_TESTING_REFERENCE_ORBITS_H_
