/*
 * Turns the text of orbital elements into numbers and tells whether an orbit can be computed from
 * them. Nothing is kept between calls: unreadable input gives an empty optional, and the two fault
 * checks give a reason or nothing. For an ellipse, mean_anomaly_form_fault belongs before
 * perihelion_form, which divides by the mean motion unchecked; elements_fault then judges the
 * perihelion form.
 */
#include "elements/elements_values.h"

#include <erfa.h>

#include <charconv>
#include <cmath>

#include "orbit/solar_system_constants.h"

namespace quillmap {

std::optional<double> parse_real(std::string_view text) {
  // Blanks around it, never tabs: a tab in a fixed-column field moves the fields after it.
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::nullopt;
  text = text.substr(first, text.find_last_not_of(' ') - first + 1);
  // from_chars takes no leading plus, so it is removed here. A second sign is refused, or "+-1"
  // would read as -1.
  if (text[0] == '+') {
    text.remove_prefix(1);
    if (text.empty() || text[0] == '-' || text[0] == '+') return std::nullopt;
  }
  // from_chars also takes "inf", "nan" and hexadecimal; none of them is a number here.
  if (text.empty() || text.find_first_not_of("0123456789.eE+-") != std::string_view::npos) {
    return std::nullopt;
  }
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character it cannot use, so "1.0.0" is caught by where it ended;
  // "1e999" is caught by its range error.
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

std::string_view columns(std::string_view line, std::size_t first, std::size_t last) {
  // substr throws when it starts past the end, as for column 5 of "abc", so a short line gives
  // nothing instead. `first` must be at least 1.
  if (first > line.size()) return {};
  return line.substr(first - 1, last - first + 1);
}

bool blank_columns(std::string_view line, std::size_t first, std::size_t last) {
  return columns(line, first, last).find_first_not_of(' ') == std::string_view::npos;
}

std::optional<double> julian_date(int year, int month, double day) {
  // Written as a negation so that NaN is refused too, and so that the cast to int is in range.
  if (!(day >= 1 && day < 32)) return std::nullopt;
  const int whole_day = static_cast<int>(day);
  double zero_point, mjd;
  // April 31 passes the test above and is refused here. For 2000-01-01.5 the parts are 2400000.5,
  // 51544 and 0.5, which add up to 2451545.0.
  if (eraCal2jd(year, month, whole_day, &zero_point, &mjd) != 0) return std::nullopt;
  return zero_point + mjd + (day - whole_day);
}

PerihelionForm perihelion_form(double a, double e, double mean_anomaly_deg, double epoch_jd,
                               double mean_motion_deg_per_day) {
  // The passage is the one before the epoch even when the next is nearer: 350 degrees at 1 degree
  // a day gives 350 days before, not 10 after.
  return {a * (1 - e), epoch_jd - mean_anomaly_deg / mean_motion_deg_per_day};
}

std::optional<std::string> mean_anomaly_form_fault(double a, double e,
                                                   double mean_motion_deg_per_day) {
  if (!(a > 0)) return "semi-major axis not above 0";
  if (e >= 1) return "eccentricity of 1 or more with a semi-major axis";
  if (!(mean_motion_deg_per_day > 0)) return "mean daily motion not above 0";
  return std::nullopt;
}

void take_inverse_square_law(NongravitationalParameters& p) {
  p.alpha = 1;
  p.r0_au = 1;
  p.m = 2;
  p.k = 0;
}

std::optional<std::string> elements_fault(const OrbitalElements& elements) {
  // The first fault found is the one told. NaN fails this negated test and the next, so the plain
  // comparisons after them never meet it.
  if (!(elements.eccentricity >= 0)) return "eccentricity below 0";
  if (!(elements.perihelion_distance_au > 0)) return "perihelion distance not above 0";
  if (elements.perihelion_distance_au < kSunRadiusAu) {
    return "perihelion distance below the Sun's radius (0.00465 au): the body strikes the Sun";
  }
  if (elements.perihelion_distance_au > kMaxPerihelionAu) {
    return "perihelion distance above 100000 au: beyond the Oort cloud, no orbit about the Sun";
  }
  if (elements.eccentricity > kMaxEccentricity) {
    return "eccentricity above 100: no body that crosses the solar system is near it (the "
           "fastest known, 3I/ATLAS, has 6.1)";
  }
  if (const std::optional<NongravitationalParameters>& p = elements.nongravitational;
      p && !(p->r0_au > 0)) {
    return "non-gravitational law with R0 not above 0";
  }
  if (!(elements.inclination_deg >= 0 && elements.inclination_deg <= 180)) {
    return "inclination outside 0-180 degrees";
  }
  // eraPlan94 gives the planets for 1000 to 3000 only; an epoch outside would also make
  // the integration to the catalog's years run for millennia.
  constexpr double kFirstEpochJd = 2086307.5;  // 1000-01-01 0 h
  constexpr double kLastEpochJd = 2816787.5;   // 3000-01-01 0 h
  if (!(elements.epoch_jd_tdb >= kFirstEpochJd && elements.epoch_jd_tdb <= kLastEpochJd)) {
    return "epoch of osculation outside the years 1000-3000, where the planets' positions hold";
  }
  return std::nullopt;
}

}  // namespace quillmap
