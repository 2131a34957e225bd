/*
 * Turns a text into a place fixed on the Earth, and that place into a celestial position at an
 * instant. A text with a comma is read as a position, any other as a code; both give geocentric
 * metres, or write `reason` and return nothing. Two ways lead from there to au:
 * site_position_gcrs_au computes the whole rotation at each call, while SiteTrack keeps two
 * matrices between calls and so is cheap for instants close together.
 */
#include "orbit/observer_site.h"

#include <erfa.h>
#include <erfam.h>

#include <charconv>
#include <cmath>
#include <vector>

#include "orbit/observatory_codes.h"
#include "orbit/solar_system_constants.h"

namespace quillmap {

namespace {

// The equatorial radius of the Earth (WGS84) in metres, the unit of the MPC's
// parallax constants.
constexpr double kEarthRadiusM = 6378137.0;
constexpr std::string_view kGeocentreCode = "500";

std::optional<ObserverSite> site_of_code(std::string_view text, std::string& reason) {
  // Answered before the table is searched, so the geocentre needs no entry there; its position is
  // all zero, which is_geocentre() tests.
  if (text == kGeocentreCode) return ObserverSite{"500 (the geocentre)", {}};
  const ObservatoryCode* code = find_observatory_code(text);
  if (code == nullptr) {
    reason = "no observatory code of the MPC's list the program holds, nor LON,LAT,ALT";
    return std::nullopt;
  }
  const std::string name = std::string(code->code) + " (" + std::string(code->name) + ")";
  if (!code->on_earth) {
    reason = "observatory " + name + " has no fixed place on the Earth";
    return std::nullopt;
  }
  // For Greenwich, longitude 0 with constants 0.62411 and 0.77873, this gives x = 3,980,659 m, y =
  // 0 and z = 4,966,847 m.
  const double longitude = code->longitude_deg * ERFA_DD2R;
  return ObserverSite{
      name,
      {kEarthRadiusM * code->rho_cos_phi * std::cos(longitude),
       kEarthRadiusM * code->rho_cos_phi * std::sin(longitude), kEarthRadiusM * code->rho_sin_phi}};
}

// The whole of `text` as a plain decimal, a sign allowed: no exponent, no blank.
std::optional<double> plain_decimal(std::string_view text) {
  // std::from_chars takes a leading minus but no plus, so one plus is dropped first.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty() || text.front() == '+') return std::nullopt;
  double value = 0;
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
  // Reading stops at the first character that does not fit: "248d" at the d, "2.483e2" at the e,
  // as the fixed format takes no exponent. "nan" and "inf" are read without error, and a NaN would
  // slip through the caller's range checks, whose comparisons are all false for it.
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

std::optional<ObserverSite> site_of_position(std::string_view text, std::string& reason) {
  std::vector<std::string_view> parts;
  for (std::string_view rest = text;;) {
    const std::size_t comma = rest.find(',');
    // Empty parts are kept: "248.3,,2100" still gives three, and the empty latitude is then
    // refused by name.
    parts.push_back(rest.substr(0, comma));
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  if (parts.size() != 3) {
    reason = "LON,LAT,ALT is three numbers: degrees east, degrees north, metres";
    return std::nullopt;
  }
  std::array<double, 3> values{};
  static constexpr std::array<const char*, 3> kNames = {"longitude", "latitude", "height"};
  for (std::size_t i = 0; i < 3; ++i) {
    const std::optional<double> value = plain_decimal(parts[i]);
    if (!value) {
      reason = std::string("the ") + kNames[i] + " '" + std::string(parts[i]) +
               "' is no plain decimal number";
      return std::nullopt;
    }
    values[i] = *value;
  }
  const auto [longitude, latitude, height] = values;
  if (longitude < -180 || longitude > 360) {
    reason = "the longitude is from -180 to 360 degrees east";
    return std::nullopt;
  }
  if (latitude < -90 || latitude > 90) {
    reason = "the latitude is from -90 to 90 degrees";
    return std::nullopt;
  }
  if (height < -1000 || height > 10000) {
    reason = "the height is from -1000 to 10000 metres above the ellipsoid";
    return std::nullopt;
  }
  ObserverSite site{std::string(text), {}};
  if (eraGd2gc(ERFA_WGS84, longitude * ERFA_DD2R, latitude * ERFA_DD2R, height,
               site.terrestrial_m.data()) != 0) {
    reason = "ERFA cannot place it on the WGS84 ellipsoid";
    return std::nullopt;
  }
  return site;
}

}  // namespace

std::optional<ObserverSite> parse_observer_site(std::string_view text, std::string& reason) {
  if (text.find(',') != std::string_view::npos) return site_of_position(text, reason);
  return site_of_code(text, reason);
}

Vector3 site_position_gcrs_au(const ObserverSite& site, double utc_days, double tt_days) {
  double celestial_to_terrestrial[3][3];
  // TT goes before UT1 here, the reverse of this function's own parameters.
  eraC2t00b(kJ2000, tt_days, kJ2000, utc_days, 0, 0, celestial_to_terrestrial);
  double terrestrial[3] = {site.terrestrial_m[0], site.terrestrial_m[1], site.terrestrial_m[2]};
  double celestial[3];
  // The matrix turns celestial to terrestrial; eraTrxp applies its transpose, which for a rotation
  // is the way back.
  eraTrxp(celestial_to_terrestrial, terrestrial, celestial);
  return {celestial[0] / ERFA_DAU, celestial[1] / ERFA_DAU, celestial[2] / ERFA_DAU};
}

SiteTrack::Day SiteTrack::day(double index) const {
  // Exact equality is enough, the indexes asked for being whole multiples of kStepDays; the
  // initial -1e300 matches none of them.
  for (const Day& held : days_) {
    if (held.index == index) return held;
  }
  Day day;
  day.index = index;
  eraC2i00b(kJ2000, index, day.matrix);
  return day;
}

Vector3 SiteTrack::position_gcrs_au(double utc_days, double tt_days) {
  // 9001 gives first = 9000 and fraction = 0.25; floor keeps this right before J2000.0 too, -1
  // giving -4 and 0.75.
  const double first = kStepDays * std::floor(tt_days / kStepDays);
  const double fraction = (tt_days - first) / kStepDays;
  if (days_[0].index != first || days_[1].index != first + kStepDays) {
    // Both are fetched before either is stored. Going back from 9000 and 9004 to 8996 and 9000,
    // the matrix of 9000 is still in days_[0]; storing 8996 there first would lose it and have it
    // computed again.
    const Day before = day(first), after = day(first + kStepDays);
    days_[0] = before;
    days_[1] = after;
  }
  const Day& before = days_[0];
  const Day& after = days_[1];
  // Terrestrial to intermediate: turned back by the Earth rotation angle about z.
  const double era = eraEra00(kJ2000, utc_days);
  const double c = std::cos(era), s = std::sin(era);
  const auto& t = site_.terrestrial_m;
  const double intermediate[3] = {c * t[0] - s * t[1], s * t[0] + c * t[1], t[2]};
  // Intermediate to celestial: the transposed matrix, joined between the two days.
  Vector3 celestial{};
  for (int i = 0; i < 3; ++i) {
    double sum = 0;
    for (int k = 0; k < 3; ++k) {
      // The index k runs over rows, which makes this the transpose; at fraction 0 the entry is
      // that of `before` itself.
      const double m = before.matrix[k][i] + fraction * (after.matrix[k][i] - before.matrix[k][i]);
      sum += m * intermediate[k];
    }
    celestial[i] = sum / ERFA_DAU;
  }
  return celestial;
}

}  // namespace quillmap
