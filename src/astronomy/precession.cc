#include "astronomy/precession.h"

#include <erfa.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <optional>

#include "astronomy/direction_vector.h"
#include "astronomy/near_angles.h"

namespace quillmap {

namespace {

using Matrix = Precession::Matrix;
using Vector = Precession::Vector;

constexpr double kRadiansPerArcsecond = std::numbers::pi / (180.0 * 3600.0);
constexpr double kRadiansPerHour = std::numbers::pi / 12.0;
constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;
constexpr double kTableYear = 1875.0;       // B1875.0, the boundaries' equinox
constexpr double kFk4CatalogYear = 1950.0;  // B1950.0, the equinox ERFA's FK4 is referred to

// ERFA's declarations take no const arrays, so the matrices are passed by value.
Matrix product(Matrix a, Matrix b) {
  Matrix ab;
  eraRxr(a.r, b.r, ab.r);
  return ab;
}

Matrix transposed(Matrix m) {
  Matrix t;
  eraTr(m.r, t.r);
  return t;
}

// Newcomb's precession within FK4 from the Besselian epoch `from_year` to `to_year`, as
// Lieske (1979) writes its angles zeta, z and theta: T tropical centuries from B1850.0 to
// the starting epoch, t tropical centuries from there to the end, coefficients in
// arcseconds.
Matrix newcomb_precession(double from_year, double to_year) {
  const double T = (from_year - 1850.0) / 100.0;
  const double t = (to_year - from_year) / 100.0;
  const double rate = 2303.5545 + 1.39720 * T + 0.000060 * T * T;
  const double zeta = ((0.017995 * t + (0.30240 - 0.000270 * T)) * t + rate) * t;
  const double z = ((0.018325 * t + (1.09480 + 0.000390 * T)) * t + rate) * t;
  const double theta = ((-0.041800 * t + (-0.42650 - 0.000370 * T)) * t +
                        (2005.1120 - 0.85290 * T - 0.000370 * T * T)) *
                       t;
  Matrix m;
  eraIr(m.r);
  eraRz(-zeta * kRadiansPerArcsecond, m.r);
  eraRy(theta * kRadiansPerArcsecond, m.r);
  eraRz(-z * kRadiansPerArcsecond, m.r);
  return m;
}

// The E-terms of aberration of FK4 at the Besselian epoch `year`: the part of annual
// aberration due to the eccentricity of the Earth's orbit, which FK4 mean places keep.
// The vector is k e (sin w, -cos w cos eps, -cos w sin eps) with the FK4 constant of
// aberration k = 20.496", the eccentricity e of the Earth's orbit and the longitude w of
// the Sun's perigee from Newcomb's theory of the Sun (Explanatory Supplement 1961), and
// the obliquity eps of IAU 1976.
// At B1950.0 this gives (-1.62561, -0.31920, -0.13843) x 10^-6, within 5 x 10^-11 of the
// vector eraFk54z puts on.
Vector fk4_e_terms(double year) {
  double jd_zero_point, jd;
  eraEpb2jd(year, &jd_zero_point, &jd);
  const double T = (jd_zero_point + jd - 2415020.0) / 36525.0;  // Julian centuries from 1900
  const double e = 0.01675104 - (0.00004180 + 0.000000126 * T) * T;
  const double w =
      (281.2208333 + (6189.03 + (1.63 + 0.012 * T) * T) * T / 3600.0) * kRadiansPerDegree;
  const double eps = eraObl80(jd_zero_point, jd);
  const double ek = e * 20.496 * kRadiansPerArcsecond;
  return {ek * std::sin(w), -ek * std::cos(w) * std::cos(eps), -ek * std::cos(w) * std::sin(eps)};
}

// The direction `v` (a unit vector) without the E-terms `a`, and with them: the two undo
// each other to within |a|^2, about 3 x 10^-12 radian. The results are not normalised:
// their length differs from 1 by about |a|, which changes no direction computed from them,
// and only a second step of E-terms would see it, at |a|^2 again.
Vector removing_e_terms(const Vector& v, const Vector& a) {
  const double va = dot(v, a);
  return {v[0] - a[0] + va * v[0], v[1] - a[1] + va * v[1], v[2] - a[2] + va * v[2]};
}

Vector adding_e_terms(const Vector& v, const Vector& a) {
  const double va = dot(v, a);
  return {v[0] + a[0] - va * v[0], v[1] + a[1] - va * v[1], v[2] + a[2] - va * v[2]};
}

Vector times(const Matrix& m, const Vector& v) {
  Vector mv;
  for (int i = 0; i < 3; ++i) {
    mv[static_cast<std::size_t>(i)] = m.r[i][0] * v[0] + m.r[i][1] * v[1] + m.r[i][2] * v[2];
  }
  return mv;
}

// FK5 J2000.0 to FK4 B1950.0 without E-terms, as a rotation. eraFk54z takes a position
// of zero FK5 proper motion to FK4, E-terms included, at a given epoch; it is linear in
// the direction but for the E-terms, so the images of the three axes with their E-terms
// taken off are the columns of the rotation. The epoch is B1875.0: FK4 turns slowly
// against FK5 (about 0.5" a century), and the boundaries are lines of the FK4 frame of
// B1875.0; astropy's FK4 frame takes the same epoch (its obstime follows its equinox).
Matrix fk5_j2000_to_fk4_b1950() {
  const Vector e_terms = fk4_e_terms(kFk4CatalogYear);
  Matrix rotation;
  const double axes[3][2] = {{0.0, 0.0}, {std::numbers::pi / 2, 0.0}, {0.0, std::numbers::pi / 2}};
  for (int i = 0; i < 3; ++i) {
    double ra, dec, ra_rate, dec_rate;
    eraFk54z(axes[i][0], axes[i][1], kTableYear, &ra, &dec, &ra_rate, &dec_rate);
    Vector image;
    eraS2c(ra, dec, image.data());
    const Vector column = normalised(removing_e_terms(image, e_terms));
    for (int j = 0; j < 3; ++j) rotation.r[j][i] = column[static_cast<std::size_t>(j)];
  }
  return rotation;
}

// The IAU 1976 precession from the FK5 mean equinox of the Julian epoch `year` to J2000.0.
Matrix iau1976_precession_to_j2000(double year) {
  double jd_zero_point, jd;
  eraEpj2jd(year, &jd_zero_point, &jd);
  Matrix from_j2000;
  eraPmat76(jd_zero_point, jd, from_j2000.r);
  return transposed(from_j2000);
}

// The right ascension of the direction (x, y, z), from 0 up to 2 pi, as atan(y / x) put
// into its quadrant: glibc's atan costs about half its atan2, and the quotient's rounding
// adds at most an ulp, far below the Single the result is rounded to. Where x and y are
// both zero (a pole) the quotient is not a number, so atan2 gives its angle there.
double right_ascension_radians(double x, double y) {
  auto from_zero = [](double angle) { return angle < 0 ? angle + 2 * std::numbers::pi : angle; };
  if (x == 0 && y == 0) return from_zero(std::atan2(y, x));
  const double angle = std::atan(y / x);  // from -pi/2 to pi/2; x = 0 gives +-pi/2
  return x < 0 ? angle + std::numbers::pi : from_zero(angle);
}

// The declination of the direction (x, y, z), from -pi/2 to pi/2, as atan(z / rho) with
// rho the distance from the axis: the same angle as atan2(z, rho) at about half the cost,
// and as well conditioned everywhere (asin(z) is not, near the poles). At a pole rho is
// zero and the quotient an infinity, whose arc tangent is pi/2 exactly.
double declination_radians(double x, double y, double z) {
  return std::atan(z / std::sqrt(x * x + y * y));
}

// The unit vector of right ascension `ra` and declination `dec` (radians).
Vector direction(double ra, double dec) {
  return {std::cos(dec) * std::cos(ra), std::cos(dec) * std::sin(ra), std::sin(dec)};
}

// The table position of the direction `v`, rounded to Singles.
TablePosition table_position(const Vector& v) {
  const double table_ra = right_ascension_radians(v[0], v[1]);
  auto table_ra_hours = static_cast<Single>(table_ra / kRadiansPerHour);
  // Just below 24 h can round up to 24 h, which no boundary row holds: it is 0 h.
  if (table_ra_hours >= 24) table_ra_hours = 0;
  const double table_dec = declination_radians(v[0], v[1], v[2]);
  return {table_ra_hours, static_cast<Single>(table_dec / kRadiansPerDegree)};
}

// right_ascension_radians and declination_radians by near_arc_tangent.
double near_right_ascension_radians(double x, double y, const TangentTable& nodes) {
  auto from_zero = [](double angle) { return angle < 0 ? angle + 2 * std::numbers::pi : angle; };
  const double angle = near_arc_tangent(y / x, nodes);
  return x < 0 ? angle + std::numbers::pi : from_zero(angle);
}

// How far the angles of a direction near_direction gives may lie from those of
// direction's: its components within 1e-12 (times at most 1.000002 by the rotation and
// the E-terms), the declination within 1e-11 radians, the right ascension within 1e-11
// radians over the distance from the pole. Near the pole, more than 1e-3 (0.06 degrees),
// the position is worked out exactly.
constexpr double kNearError = 1e-11;
constexpr double kPoleDistance = 1e-3;

// The table position of `v`, from near_direction, when each of its Singles is the one
// table_position gives for the exact direction: when every angle within the errors above
// rounds to it. Nothing when one of them may round to another Single, near the pole, and
// at 0 h, where the right ascension wraps around.
std::optional<TablePosition> settled_table_position(const Vector& v) {
  const double pole_distance = std::sqrt(v[0] * v[0] + v[1] * v[1]);
  if (!(pole_distance > kPoleDistance)) return std::nullopt;
  const TangentTable& nodes = tangent_table();
  const double ra_hours = near_right_ascension_radians(v[0], v[1], nodes) / kRadiansPerHour;
  const double ra_error = (kNearError / kRadiansPerHour) / pole_distance;
  const double dec_degrees = near_arc_tangent(v[2] / pole_distance, nodes) / kRadiansPerDegree;
  const double dec_error = kNearError / kRadiansPerDegree;
  const auto ra_low = static_cast<Single>(ra_hours - ra_error);
  const auto dec_low = static_cast<Single>(dec_degrees - dec_error);
  if (!(ra_hours - ra_error > 0 && ra_hours + ra_error < 24) ||
      ra_low != static_cast<Single>(ra_hours + ra_error) ||
      dec_low != static_cast<Single>(dec_degrees + dec_error)) {
    return std::nullopt;
  }
  // Below 24 h by more than the error, so a Single of 24 h cannot arise here.
  return TablePosition{ra_low == 24 ? Single{0} : ra_low, dec_low};
}

}  // namespace

Precession::Precession(const Equinox& from)
    : from_(from), changes_positions_(!is_table_equinox(from)) {
  table_e_terms_ = fk4_e_terms(kTableYear);
  switch (from.kind) {
    case Equinox::Kind::kBesselian:
      to_table_ = newcomb_precession(from.year, kTableYear);
      removes_source_e_terms_ = true;
      source_e_terms_ = fk4_e_terms(from.year);
      break;
    case Equinox::Kind::kJulian:
      fk5_j2000_to_table_ =
          product(newcomb_precession(kFk4CatalogYear, kTableYear), fk5_j2000_to_fk4_b1950());
      prepare_julian(from.year);
      break;
    case Equinox::Kind::kOfDate:
      fk5_j2000_to_table_ =
          product(newcomb_precession(kFk4CatalogYear, kTableYear), fk5_j2000_to_fk4_b1950());
      break;
  }
}

void Precession::prepare_julian(double year) {
  to_table_ = product(fk5_j2000_to_table_, iau1976_precession_to_j2000(year));
}

// Inline, as the sines and cosines of the short path are: it is on every position's
// way, where a call's passing of the vector through memory costs as much as its sums.
inline Precession::Vector Precession::to_table_direction(Vector v) const {
  if (removes_source_e_terms_) v = removing_e_terms(v, source_e_terms_);
  return adding_e_terms(times(to_table_, v), table_e_terms_);
}

TablePosition Precession::precessed(Single ra_hours, Single dec_degrees, double date_epoch) {
  if (!(ra_hours >= 0 && ra_hours < 24) || !(dec_degrees >= -90 && dec_degrees <= 90)) {
    return {ra_hours, dec_degrees};
  }
  if (from_.kind == Equinox::Kind::kOfDate && date_epoch != prepared_epoch_) {
    prepare_julian(date_epoch);
    prepared_epoch_ = date_epoch;
  }
  const double ra = ra_hours * kRadiansPerHour;
  const double dec = dec_degrees * kRadiansPerDegree;
  if (const std::optional<TablePosition> position =
          settled_table_position(to_table_direction(near_direction(ra, dec)))) {
    return *position;
  }
  return table_position(to_table_direction(direction(ra, dec)));
}

TablePosition Precession::precessed_exactly(Single ra_hours, Single dec_degrees,
                                            double date_epoch) {
  if (!changes_positions_) return {ra_hours, dec_degrees};
  if (!(ra_hours >= 0 && ra_hours < 24) || !(dec_degrees >= -90 && dec_degrees <= 90)) {
    return {ra_hours, dec_degrees};
  }
  if (from_.kind == Equinox::Kind::kOfDate && date_epoch != prepared_epoch_) {
    prepare_julian(date_epoch);
    prepared_epoch_ = date_epoch;
  }
  return table_position(
      to_table_direction(direction(ra_hours * kRadiansPerHour, dec_degrees * kRadiansPerDegree)));
}

Precession::Vector Precession::from_table_equinox(const Vector& table, double epoch_of_date) {
  if (!changes_positions_) return table;
  const double epoch = from_.kind == Equinox::Kind::kOfDate ? epoch_of_date : 0.0;
  if (from_table_epoch_ != epoch) {
    const Matrix to_table = from_.kind == Equinox::Kind::kOfDate
                                ? product(fk5_j2000_to_table_, iau1976_precession_to_j2000(epoch))
                                : to_table_;
    from_table_ = transposed(to_table);
    from_table_epoch_ = epoch;
  }
  Vector v = times(from_table_, removing_e_terms(table, table_e_terms_));
  if (removes_source_e_terms_) v = adding_e_terms(v, source_e_terms_);
  return v;
}

}  // namespace quillmap
