#ifndef QUILLMAP_BATCH_OBJECT_FILTERS_H_
#define QUILLMAP_BATCH_OBJECT_FILTERS_H_

#include <optional>
#include <string>
#include <unordered_set>

#include "elements/elements_file.h"
#include "listing/table_row.h"

namespace quillmap {

// Why a batch leaves an object out; kKept for one whose catalog is written.
enum class LeftOut { kKept, kKind, kObjects, kBrighter, kElongation };

// The filters of a batch, combined: an object is kept when it is of the kind asked
// (--kind), one of the objects listed (--objects), and one of its rows meets every row
// filter at once: brighter than --brighter and at least --elongation from the Sun.
struct ObjectFilters {
  std::optional<char> kind;                                    // 'C' comets, 'A' minor planets
  std::optional<std::unordered_set<std::string>> object_keys;  // name_key of each listed
  std::optional<double> brighter;
  std::optional<double> elongation;

  // What the object's line alone tells: its kind, whether it is listed, and, under
  // --brighter, whether its orbit can reach the magnitude at all
  // (brightest_possible_magnitude, then brightest_magnitude_along_path). kKept when its rows must
  // be computed to tell.
  // Notes each listed name the object answers to in `matched_keys`.
  LeftOut before_rows(const FileObject& object) const;
  bool has_row_filters() const { return brighter || elongation; }
  // True when `row` meets every row filter.
  bool row_passes(const TableRow& row) const;
  // The filter that left out an object none of whose rows passed: --brighter when no
  // row was brighter (`any_brighter` false), else --elongation.
  LeftOut row_filter_failed(bool any_brighter) const;
  bool is_brighter(const TableRow& row) const {
    return !brighter || (row.magnitude && *row.magnitude < *brighter);
  }

  // The listed names some object answered to, for telling those none did.
  mutable std::unordered_set<std::string> matched_keys;
};

}  // namespace quillmap

#endif  // QUILLMAP_BATCH_OBJECT_FILTERS_H_
