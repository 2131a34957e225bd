#include "elements/mpc_comet_elements.h"

#include <optional>
#include <string>

#include "base/failure_and_stop.h"
#include "designations/packed_forms.h"
#include "elements/elements_values.h"
#include "listing/table_row.h"

namespace quillmap {

namespace {

constexpr std::string_view kOrbitTypes = "CPDXIA";
constexpr std::size_t kDesignationFirst = 103;
constexpr std::size_t kDesignationLast = 158;

bool is_digits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The field's number, or a LineFailure naming it and its columns.
double number_in(std::string_view line, std::size_t first, std::size_t last, const char* what) {
  const std::optional<double> value = parse_real(columns(line, first, last));
  if (!value) {
    throw LineFailure(std::string(what) + " (columns " + std::to_string(first) + "-" +
                      std::to_string(last) + ") is no number: '" +
                      one_line_reason(columns(line, first, last)) + "'");
  }
  return *value;
}

int whole_in(std::string_view line, std::size_t first, std::size_t last, const char* what) {
  const std::string_view text = columns(line, first, last);
  if (text.size() != last - first + 1 || !is_digits(text)) {
    throw LineFailure(std::string(what) + " (columns " + std::to_string(first) + "-" +
                      std::to_string(last) + ") is no number: '" + one_line_reason(text) + "'");
  }
  return static_cast<int>(std::stol(std::string(text)));
}

}  // namespace

bool is_mpc_comet_elements_line(std::string_view line) {
  if (line.size() < kDesignationFirst || kOrbitTypes.find(line[4]) == std::string_view::npos) {
    return false;
  }
  const std::string_view number = trim_blanks(columns(line, 1, 4));
  if (!number.empty() && !is_digits(number)) return false;
  if (!is_digits(columns(line, 15, 18)) || line[18] != ' ' || !is_digits(columns(line, 20, 21)) ||
      line[21] != ' ') {
    return false;
  }
  for (const auto& [first, last] : {std::pair<std::size_t, std::size_t>{23, 29},
                                    {31, 39},
                                    {42, 49},
                                    {52, 59},
                                    {62, 69},
                                    {72, 79}}) {
    if (!parse_real(columns(line, first, last))) return false;
  }
  return !blank_columns(line, kDesignationFirst, kDesignationLast);
}

NamedElements read_mpc_comet_elements_line(std::string_view line) {
  if (line.size() < kDesignationFirst || blank_columns(line, kDesignationFirst, kDesignationLast)) {
    throw LineFailure("comet elements line cut short: " + std::to_string(line.size()) +
                      " bytes, without the designation of columns 103-158");
  }
  if (kOrbitTypes.find(line[4]) == std::string_view::npos) {
    throw LineFailure("no orbit type (C, P, D, X, I or A) in column 5 of a comet elements line");
  }
  const std::string_view number = trim_blanks(columns(line, 1, 4));
  if (!number.empty() && !is_digits(number)) {
    throw LineFailure("periodic number (columns 1-4) is no number: '" + one_line_reason(number) +
                      "'");
  }
  NamedElements named;
  OrbitalElements& elements = named.elements;
  const int year = whole_in(line, 15, 18, "perihelion year");
  const int month = whole_in(line, 20, 21, "perihelion month");
  const double day = number_in(line, 23, 29, "perihelion day");
  const std::optional<double> perihelion = julian_date(year, month, day);
  if (!perihelion) throw LineFailure("perihelion date (columns 15-29) is no day of the calendar");
  elements.perihelion_time_jd_tdb = *perihelion;
  elements.perihelion_distance_au = number_in(line, 31, 39, "perihelion distance");
  elements.eccentricity = number_in(line, 42, 49, "eccentricity");
  elements.argument_of_perihelion_deg = number_in(line, 52, 59, "argument of perihelion");
  elements.ascending_node_deg = number_in(line, 62, 69, "longitude of the ascending node");
  elements.inclination_deg = number_in(line, 72, 79, "inclination");
  if (blank_columns(line, 82, 89)) {
    elements.epoch_jd_tdb = elements.perihelion_time_jd_tdb;
  } else {
    const std::optional<double> epoch =
        julian_date(whole_in(line, 82, 85, "epoch year"), whole_in(line, 86, 87, "epoch month"),
                    whole_in(line, 88, 89, "epoch day"));
    if (!epoch) throw LineFailure("epoch (columns 82-89) is no day of the calendar");
    elements.epoch_jd_tdb = *epoch;
  }
  if (!blank_columns(line, 92, 95) && !blank_columns(line, 97, 100)) {
    elements.magnitude_law = OrbitalElements::MagnitudeLaw::kComet;
    elements.absolute_magnitude = number_in(line, 92, 95, "absolute magnitude H");
    elements.magnitude_slope = 2.5 * number_in(line, 97, 100, "slope parameter G");
  }
  if (const std::optional<std::string> fault = elements_fault(elements)) throw LineFailure(*fault);

  const std::string_view printed = trim_blanks(columns(line, kDesignationFirst, kDesignationLast));
  elements.designation = std::string(printed);
  named.names.add_printed(printed);
  named.names.add(columns(line, 1, 12));  // "0001P", "CJ95O010"
  if (!blank_columns(line, 6, 12)) {
    named.names.add(columns(line, 5, 12));  // "CJ95O010"
    named.names.add(columns(line, 6, 12));  // "J95O010"
    if (const std::optional<std::string> unpacked =
            unpack_comet_designation(columns(line, 6, 12))) {
      named.names.add(std::string(1, line[4]) + "/" + *unpacked);  // "C/1995 O1"
    }
  }
  if (!number.empty() && blank_columns(line, 6, 12)) {
    named.names.add(std::to_string(std::stol(std::string(number))) + line[4]);  // "1P"
  }
  return named;
}

}  // namespace quillmap
