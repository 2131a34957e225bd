#include "listing/listing_line.h"

#include "base/failure_and_stop.h"
#include "text/numeric_prefix.h"

namespace {

Single year_of(const ListingLine& line) {
  try {
    return numeric_prefix(line.year_text());
  } catch (const Failure&) {
    throw LineFailure("year too large to read");
  }
}

}  // namespace

bool is_data_line(const ListingLine& line) {
  const Single year_value = year_of(line);
  return !(year_value > 2199 || year_value < 2000);
}
