#include "listing/data_line.h"

#include "text/field_text.h"
#include "text/numeric_prefix.h"

bool is_data_line(std::string_view line) {
  const Single year_value = numeric_prefix(field_text(line, 1, 4));
  return !(year_value > 2199 || year_value < 2000);
}
