#ifndef QUILLMAP_LISTING_KEPT_YEARS_H_
#define QUILLMAP_LISTING_KEPT_YEARS_H_

namespace quillmap {

// The years a catalog holds. A listing line dated outside them is no data line; a row
// of a table dated outside them is left out and counted.
inline constexpr int kFirstYearKept = 2000;
inline constexpr int kLastYearKept = 2199;

constexpr bool is_year_kept(int year) { return year >= kFirstYearKept && year <= kLastYearKept; }

}  // namespace quillmap

#endif  // QUILLMAP_LISTING_KEPT_YEARS_H_
