#ifndef QUILLMAP_CONSTELLATION_BOUNDARY_TABLE_H_
#define QUILLMAP_CONSTELLATION_BOUNDARY_TABLE_H_

#include <array>
#include <string_view>

#include "constellation/boundary_rows.h"
#include "text/single.h"

// One row of the constellation boundary table: its stored 44-byte text (lower and upper
// right ascension in degrees in columns 2-9 and 11-18, lower declination in degrees in
// 20-27, abbreviation in 29-31, name in 33-44) and its three bounds, parsed from that
// text once when the table is built.
struct BoundaryRow {
  std::string_view text;
  Single ra_low_hours;     // numeric_prefix(columns 2-9), then / 15, each step a Single
  Single ra_high_hours;    // numeric_prefix(columns 11-18), then / 15, each step a Single
  Single dec_low_degrees;  // numeric_prefix(columns 20-27)
};

// The lookup tests the right-ascension ranges of this many consecutive rows at a time.
inline constexpr int kScanBlockRows = 8;
// The row count rounded up to whole blocks.
inline constexpr int kPaddedRowCount =
    (kBoundaryRowCount + kScanBlockRows - 1) / kScanBlockRows * kScanBlockRows;

// The 358 rows in lookup order: the sentinel, then the published segments by
// non-increasing lower declination. rows[i - 1] is row i.
struct BoundaryTable {
  std::array<BoundaryRow, kBoundaryRowCount> rows;
  // rows[i].ra_low_hours and rows[i].ra_high_hours again, each bound in an array of its
  // own, so that the lookup reads a block of rows' bounds from two short runs of memory.
  // The entries past the last row are +inf and -inf, a range that holds no right
  // ascension, so the last block needs no special case.
  std::array<Single, kPaddedRowCount> ra_low_hours;
  std::array<Single, kPaddedRowCount> ra_high_hours;
};

// Fills rows 1 to 358 from the stored texts and parses their bounds. Never fails.
BoundaryTable build_boundary_table();

// The 44-byte text of row i, 1 <= i <= 358.
std::string_view row_text(const BoundaryTable& table, int i);

#endif  // QUILLMAP_CONSTELLATION_BOUNDARY_TABLE_H_
