#include "elements/mpc_comet_elements.h"

#include <optional>
#include <string>

#include "base/failure_and_stop.h"
#include "designations/packed_forms.h"
#include "elements/element_columns.h"
#include "elements/elements_values.h"
#include "listing/table_row.h"
#include "text/decimal_digits.h"

namespace quillmap {

namespace {

using Column = ElementColumn;

// The columns of a comet line as the MPC lays them out (Skyfield's mpc.py declares the
// same), written once for the rule that tells a line and the reader. Between any two
// fields of kLaidOut the columns are blank.
constexpr Column kNumber{1, 4, "periodic number"};
constexpr Column kOrbitType{5, 5, "orbit type"};
constexpr Column kPackedDesignation{6, 12, "packed designation"};
constexpr Column kPerihelionYear{15, 18, "perihelion year"};
constexpr Column kPerihelionMonth{20, 21, "perihelion month"};
constexpr Column kPerihelionDay{23, 29, "perihelion day"};
constexpr Column kPerihelionDistance{31, 39, "perihelion distance"};
constexpr Column kEccentricity{42, 49, "eccentricity"};
constexpr Column kPerihelionArgument{52, 59, "argument of perihelion"};
constexpr Column kNode{62, 69, "longitude of the ascending node"};
constexpr Column kInclination{72, 79, "inclination"};
constexpr Column kEpochYear{82, 85, "epoch year"};
constexpr Column kEpochMonth{86, 87, "epoch month"};
constexpr Column kEpochDay{88, 89, "epoch day"};
constexpr Column kAbsoluteMagnitude{92, 95, "absolute magnitude H"};
constexpr Column kSlope{97, 100, "slope parameter G"};
constexpr Column kDesignation{103, 158, "designation"};

constexpr Column kLaidOut[] = {kNumber,
                               kOrbitType,
                               kPackedDesignation,
                               kPerihelionYear,
                               kPerihelionMonth,
                               kPerihelionDay,
                               kPerihelionDistance,
                               kEccentricity,
                               kPerihelionArgument,
                               kNode,
                               kInclination,
                               kEpochYear,
                               kEpochMonth,
                               kEpochDay,
                               kAbsoluteMagnitude,
                               kSlope,
                               kDesignation};
// The fields every comet line fills: the perihelion date and the five elements.
constexpr Column kFilled[] = {
    kPerihelionYear, kPerihelionMonth,    kPerihelionDay, kPerihelionDistance,
    kEccentricity,   kPerihelionArgument, kNode,          kInclination};

constexpr std::string_view kOrbitTypes = "CPDXIA";

// The field's digits, filling it, as a whole number, or a LineFailure.
int whole_in(std::string_view line, const Column& column) {
  const std::string_view text = text_of(line, column);
  if (text.size() != column.last - column.first + 1 || !is_all_decimal_digits(text)) {
    throw LineFailure(columns_named(column) + " is no number: '" + one_line_reason(text) + "'");
  }
  return static_cast<int>(std::stol(std::string(text)));
}

}  // namespace

// A line is told by its layout, not by its numbers reading, so that a line with one
// damaged number is still read as what it is and refused naming that field: a type
// letter in column 5, every field of kFilled holding a digit, the columns between fields
// blank, and a designation.
bool is_mpc_comet_elements_line(std::string_view line) {
  if (line.size() < kDesignation.first ||
      kOrbitTypes.find(line[kOrbitType.first - 1]) == std::string_view::npos) {
    return false;
  }
  const std::string_view number = trim_blanks(text_of(line, kNumber));
  if (!number.empty() && !is_all_decimal_digits(number)) return false;
  if (!blank_between(line, kLaidOut)) return false;
  for (const Column& column : kFilled) {
    if (!holds_digit(line, column)) return false;
  }
  return !blank_columns(line, kDesignation.first, kDesignation.last);
}

NamedElements read_mpc_comet_elements_line(std::string_view line) {
  if (line.size() < kDesignation.first ||
      blank_columns(line, kDesignation.first, kDesignation.last)) {
    throw LineFailure("comet elements line cut short: " + std::to_string(line.size()) +
                      " bytes, without the designation of columns 103-158");
  }
  if (kOrbitTypes.find(line[kOrbitType.first - 1]) == std::string_view::npos) {
    throw LineFailure("no orbit type (C, P, D, X, I or A) in column 5 of a comet elements line");
  }
  const std::string_view number = trim_blanks(text_of(line, kNumber));
  if (!number.empty() && !is_all_decimal_digits(number)) {
    throw LineFailure("periodic number (columns 1-4) is no number: '" + one_line_reason(number) +
                      "'");
  }
  NamedElements named;
  OrbitalElements& elements = named.elements;
  const int year = whole_in(line, kPerihelionYear);
  const int month = whole_in(line, kPerihelionMonth);
  const double day = number_in(line, kPerihelionDay);
  const std::optional<double> perihelion = julian_date(year, month, day);
  if (!perihelion) throw LineFailure("perihelion date (columns 15-29) is no day of the calendar");
  elements.perihelion_time_jd_tdb = *perihelion;
  elements.perihelion_distance_au = number_in(line, kPerihelionDistance);
  elements.eccentricity = number_in(line, kEccentricity);
  elements.argument_of_perihelion_deg = number_in(line, kPerihelionArgument);
  elements.ascending_node_deg = number_in(line, kNode);
  elements.inclination_deg = number_in(line, kInclination);
  if (blank_columns(line, kEpochYear.first, kEpochDay.last)) {
    elements.epoch_jd_tdb = elements.perihelion_time_jd_tdb;
  } else {
    const std::optional<double> epoch = julian_date(
        whole_in(line, kEpochYear), whole_in(line, kEpochMonth), whole_in(line, kEpochDay));
    if (!epoch) throw LineFailure("epoch (columns 82-89) is no day of the calendar");
    elements.epoch_jd_tdb = *epoch;
  }
  if (!blank_columns(line, kAbsoluteMagnitude.first, kAbsoluteMagnitude.last) &&
      !blank_columns(line, kSlope.first, kSlope.last)) {
    elements.magnitude_law = OrbitalElements::MagnitudeLaw::kComet;
    elements.absolute_magnitude = number_in(line, kAbsoluteMagnitude);
    elements.magnitude_slope = 2.5 * number_in(line, kSlope);
  }
  if (const std::optional<std::string> fault = elements_fault(elements)) throw LineFailure(*fault);

  const std::string_view printed = trim_blanks(text_of(line, kDesignation));
  elements.designation = std::string(printed);
  named.names.add_printed(printed);
  named.names.add(columns(line, kNumber.first, kPackedDesignation.last));  // "0001P", "CJ95O010"
  // A fragment of a numbered comet writes its letter alone in the last column of the
  // packed designation ("0128P      b"): it answers to "128P-B", never to the letter.
  const char last = line[kPackedDesignation.last - 1];
  const bool fragment_alone =
      blank_columns(line, kPackedDesignation.first, kPackedDesignation.last - 1) && last >= 'a' &&
      last <= 'z';
  if (fragment_alone) {
    if (!number.empty()) {
      named.names.add(std::to_string(std::stol(std::string(number))) + line[4] + "-" +
                      static_cast<char>(last - 'a' + 'A'));  // "128P-B"
    }
  } else if (!blank_columns(line, kPackedDesignation.first, kPackedDesignation.last)) {
    named.names.add(columns(line, kOrbitType.first, kPackedDesignation.last));  // "CJ95O010"
    named.names.add(text_of(line, kPackedDesignation));                         // "J95O010"
    if (const std::optional<std::string> unpacked =
            unpack_comet_designation(text_of(line, kPackedDesignation))) {
      named.names.add(std::string(1, line[4]) + "/" + *unpacked);  // "C/1995 O1"
    }
  }
  if (!number.empty() && blank_columns(line, kPackedDesignation.first, kPackedDesignation.last)) {
    named.names.add(std::to_string(std::stol(std::string(number))) + line[4]);  // "1P"
  }
  return named;
}

}  // namespace quillmap
