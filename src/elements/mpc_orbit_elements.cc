#include "elements/mpc_orbit_elements.h"

#include <optional>
#include <string>

#include "base/failure_and_stop.h"
#include "designations/packed_forms.h"
#include "elements/element_columns.h"
#include "elements/elements_values.h"
#include "listing/table_row.h"

namespace quillmap {

namespace {

using Field = ElementColumn;

// The columns of an orbit line, from 1, both ends in, written once for the rule that
// tells a line and the reader. Between any two fields of kLaidOut the columns are blank.
constexpr Field kPackedDesignation{1, 7, "packed designation"};
constexpr Field kAbsoluteMagnitude{9, 13, "absolute magnitude H"};
constexpr Field kSlope{15, 19, "slope parameter G"};
constexpr Field kEpoch{21, 25, "epoch"};
constexpr Field kMeanAnomaly{27, 35, "mean anomaly"};
constexpr Field kPerihelionArgument{38, 46, "argument of perihelion"};
constexpr Field kNode{49, 57, "longitude of the ascending node"};
constexpr Field kInclination{60, 68, "inclination"};
constexpr Field kEccentricity{71, 79, "eccentricity"};
constexpr Field kMeanMotion{81, 91, "mean daily motion"};
constexpr Field kSemiMajorAxis{93, 103, "semi-major axis"};
constexpr Field kPrintedDesignation{167, 194, "designation"};
constexpr Field kLaidOut[] = {kPackedDesignation, kAbsoluteMagnitude,  kSlope,        kEpoch,
                              kMeanAnomaly,       kPerihelionArgument, kNode,         kInclination,
                              kEccentricity,      kMeanMotion,         kSemiMajorAxis};
// The numbers every orbit line fills.
constexpr Field kNumbers[] = {kMeanAnomaly,  kPerihelionArgument, kNode,         kInclination,
                              kEccentricity, kMeanMotion,         kSemiMajorAxis};
constexpr std::size_t kLastElementColumn = kSemiMajorAxis.last;

bool is_letter_or_digit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

// A line is told by its layout, not by its numbers reading, so that a line with one
// damaged number or date is still read as what it is and refused naming that field: a
// packed designation from column 1 with no blank inside, five letters or digits where
// the epoch stands, every number of kNumbers holding a digit, and the columns between
// fields blank.
bool is_mpc_orbit_line(std::string_view line) {
  if (line.size() < kLastElementColumn) return false;
  const std::string_view packed = trim_blanks(columns(line, 1, kPackedDesignation.last));
  if (packed.empty() || line[0] == ' ' || packed.find(' ') != std::string_view::npos) {
    return false;
  }
  if (!blank_between(line, kLaidOut)) return false;
  for (std::size_t column = kEpoch.first; column <= kEpoch.last; ++column) {
    if (!is_letter_or_digit(line[column - 1])) return false;
  }
  for (const Field& field : kNumbers) {
    if (!holds_digit(line, field)) return false;
  }
  return true;
}

bool is_mpc_orbit_header_end(std::string_view line) {
  line = trim_blanks(line);
  return line.size() >= 10 && line.find_first_not_of('-') == std::string_view::npos;
}

NamedElements read_mpc_orbit_line(std::string_view line) {
  if (line.size() < kLastElementColumn) {
    throw LineFailure("orbit line cut short: " + std::to_string(line.size()) +
                      " bytes, where the elements end in column 103");
  }
  if (blank_columns(line, kPackedDesignation.first, kPackedDesignation.last))
    throw LineFailure("no designation in columns 1-7");
  const std::string_view packed_epoch = columns(line, kEpoch.first, kEpoch.last);
  const std::optional<PackedDate> epoch_date = unpack_date(packed_epoch);
  if (!epoch_date) {
    throw LineFailure("unknown packed date '" + one_line_reason(packed_epoch) +
                      "' in columns 21-25");
  }
  NamedElements named;
  OrbitalElements& elements = named.elements;
  elements.epoch_jd_tdb = *julian_date(epoch_date->year, epoch_date->month, epoch_date->day);
  const double mean_anomaly = number_in(line, kMeanAnomaly);
  elements.argument_of_perihelion_deg = number_in(line, kPerihelionArgument);
  elements.ascending_node_deg = number_in(line, kNode);
  elements.inclination_deg = number_in(line, kInclination);
  elements.eccentricity = number_in(line, kEccentricity);
  const double mean_motion = number_in(line, kMeanMotion);
  const double a = number_in(line, kSemiMajorAxis);
  if (elements.eccentricity < 0) throw LineFailure("eccentricity below 0");
  if (const std::optional<std::string> fault =
          mean_anomaly_form_fault(a, elements.eccentricity, mean_motion)) {
    throw LineFailure(*fault);
  }
  const PerihelionForm perihelion =
      perihelion_form(a, elements.eccentricity, mean_anomaly, elements.epoch_jd_tdb, mean_motion);
  elements.perihelion_distance_au = perihelion.perihelion_distance_au;
  elements.perihelion_time_jd_tdb = perihelion.perihelion_time_jd;
  if (!blank_columns(line, kAbsoluteMagnitude.first, kAbsoluteMagnitude.last)) {
    elements.magnitude_law = OrbitalElements::MagnitudeLaw::kMinorPlanet;
    elements.absolute_magnitude = number_in(line, kAbsoluteMagnitude);
    elements.magnitude_slope =
        blank_columns(line, kSlope.first, kSlope.last) ? kDefaultSlopeG : number_in(line, kSlope);
  }
  if (const std::optional<std::string> fault = elements_fault(elements)) throw LineFailure(*fault);

  const std::string_view printed =
      trim_blanks(columns(line, kPrintedDesignation.first, kPrintedDesignation.last));
  const std::string_view packed =
      trim_blanks(columns(line, kPackedDesignation.first, kPackedDesignation.last));
  // A line without its printed designation is shown by its unpacked one.
  named.names.add_printed(printed);
  if (const std::optional<long> number = unpack_number(packed)) {
    named.names.add_printed("(" + std::to_string(*number) + ")");
  } else if (const std::optional<std::string> designation =
                 unpack_provisional_designation(packed)) {
    named.names.add_printed(*designation);
  }
  named.names.add(packed);
  elements.designation = named.names.shown();
  return named;
}

}  // namespace quillmap
