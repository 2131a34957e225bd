#ifndef QUILLMAP_ELEMENTS_ELEMENTS_VALUES_H_
#define QUILLMAP_ELEMENTS_ELEMENTS_VALUES_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "orbit/orbital_elements.h"

namespace quillmap {

// The values every reader of orbital elements shares: numbers as the files write them,
// dates as Julian dates, the mean-anomaly form of an ellipse turned into the
// perihelion form, and the checks that make elements fit to compute from.

// The number `text` writes, blanks (not tabs) around it: an optional sign, digits with at most
// one point, an optional exponent ("7.837505574674922E-02", ".0755", "-2.0"). Nothing
// for anything else, and for a value that is not finite.
std::optional<double> parse_real(std::string_view text);

// The columns `first` to `last` (from 1, inclusive) of `line`, as far as the line
// reaches.
std::string_view columns(std::string_view line, std::size_t first, std::size_t last);

// True when the columns hold only blanks, or the line ends before them.
bool blank_columns(std::string_view line, std::size_t first, std::size_t last);

// The Julian date of `day` (with its fraction, from 1) of `month` of `year`, or nothing
// when the calendar has no such day (ERFA's eraCal2jd).
std::optional<double> julian_date(int year, int month, double day);

// The perihelion distance and time of an elliptic orbit given by its semi-major axis
// `a` (au), eccentricity `e`, mean anomaly `mean_anomaly_deg` at `epoch_jd` and mean
// motion `mean_motion_deg_per_day`: q = a (1 - e), T = epoch - M / n (the perihelion
// passage before the epoch).
struct PerihelionForm {
  double perihelion_distance_au;
  double perihelion_time_jd;
};
PerihelionForm perihelion_form(double a, double e, double mean_anomaly_deg, double epoch_jd,
                               double mean_motion_deg_per_day);

// Why an orbit given by a semi-major axis `a`, eccentricity `e` and mean motion
// `mean_motion_deg_per_day` cannot be one, or nothing: a not above 0, e of 1 or more
// (an ellipse's elements for a conic that is none), n not above 0.
std::optional<std::string> mean_anomaly_form_fault(double a, double e,
                                                   double mean_motion_deg_per_day);

// Why `elements` cannot be computed from, or nothing: an eccentricity below 0 or above
// kMaxEccentricity, a perihelion distance below the Sun's radius or above
// kMaxPerihelionAu, an inclination outside 0 to 180 degrees, an epoch outside the years
// 1000 to 3000, a non-gravitational law with R0 not above 0 (the bounds:
// orbit/orbital_elements.h).
std::optional<std::string> elements_fault(const OrbitalElements& elements);

// Sets the law of `p` to the inverse-square one (ALN 1, R0 1 au, NM 2, NK 0) that JPL
// fits a minor planet's transverse (Yarkovsky) term on, where its answer names none.
void take_inverse_square_law(NongravitationalParameters& p);

// The slope parameter G of the H, G law where a minor planet's elements give H alone,
// as the Minor Planet Center assumes it.
inline constexpr double kDefaultSlopeG = 0.15;

}  // namespace quillmap

#endif  // QUILLMAP_ELEMENTS_ELEMENTS_VALUES_H_
