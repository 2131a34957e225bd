#include "constellation/boundary_table.h"

#include <cstddef>
#include <limits>

#include "text/field_text.h"
#include "text/numeric_prefix.h"

namespace {

// A right-ascension bound of a row, in degrees, as hours: the parsed Single divided by
// 15 and rounded to a Single again.
Single degrees_as_hours(Single degrees) { return degrees / Single{15}; }

BoundaryRow parse_row(std::string_view text) {
  BoundaryRow row;
  row.text = text;
  row.dec_low_degrees = numeric_prefix(field_text(text, 20, 8));
  row.ra_low_hours = degrees_as_hours(numeric_prefix(field_text(text, 2, 8)));
  row.ra_high_hours = degrees_as_hours(numeric_prefix(field_text(text, 11, 8)));
  return row;
}

}  // namespace

BoundaryTable build_boundary_table() {
  BoundaryTable table;
  table.ra_low_hours.fill(std::numeric_limits<Single>::infinity());
  table.ra_high_hours.fill(-std::numeric_limits<Single>::infinity());
  for (std::size_t i = 0; i < table.rows.size(); ++i) {
    table.rows[i] = parse_row(kBoundaryRowTexts[i]);
    table.ra_low_hours[i] = table.rows[i].ra_low_hours;
    table.ra_high_hours[i] = table.rows[i].ra_high_hours;
  }
  return table;
}

std::string_view row_text(const BoundaryTable& table, int i) {
  return table.rows[static_cast<std::size_t>(i - 1)].text;
}
