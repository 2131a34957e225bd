#include "listing/listing_line.h"

#include "text/numeric_prefix.h"

bool is_data_line(const ListingLine& line) {
  const Single year_value = numeric_prefix(line.year_text());
  return !(year_value > 2199 || year_value < 2000);
}
