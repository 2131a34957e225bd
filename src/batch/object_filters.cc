/*
 * Decides in two stages which objects of a batch are kept. before_rows judges by the elements
 * alone; row_passes then judges computed rows, and row_filter_failed names the reason when none
 * passed.
 */
#include "batch/object_filters.h"

#include "batch/brightness_bound.h"

namespace quillmap {

LeftOut ObjectFilters::before_rows(const FileObject& object) const {
  if (kind && (*kind == 'C') != object.comet) return LeftOut::kKind;
  if (object_keys) {
    bool listed = false;
    for (const std::string& key : object.named.names.keys()) {
      // The loop goes on after a match, so that an object listed under two of its names has both
      // noted.
      if (object_keys->contains(key)) {
        listed = true;
        matched_keys.insert(key);
      }
    }
    if (!listed) return LeftOut::kObjects;
  }
  // The shape's bound first, a few logarithms; the path's, some thousand, only for the
  // orbits that shape lets pass.
  if (brighter && (!(brightest_possible_magnitude(object.named.elements) < *brighter) ||
                   !(brightest_magnitude_along_path(object.named.elements) < *brighter))) {
    // The negated comparisons also bring a bound equal to the limit, or a NaN, here.
    return LeftOut::kBrighter;
  }
  return LeftOut::kKept;
}

bool ObjectFilters::row_passes(const TableRow& row) const {
  if (!is_brighter(row)) return false;
  // A row without an elongation fails once a limit is set.
  return !elongation || (row.elongation_degrees && *row.elongation_degrees >= *elongation);
}

LeftOut ObjectFilters::row_filter_failed(bool any_brighter) const {
  return brighter && !any_brighter ? LeftOut::kBrighter : LeftOut::kElongation;
}

}  // namespace quillmap
