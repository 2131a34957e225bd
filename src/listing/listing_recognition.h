#ifndef QUILLMAP_LISTING_LISTING_RECOGNITION_H_
#define QUILLMAP_LISTING_LISTING_RECOGNITION_H_

#include <optional>
#include <string>
#include <string_view>

namespace quillmap {

// The fixed-column listing's own shape, for telling a file's format: a data line (one
// that row_from_fixed_columns reads) is written as a listing writes its rows when each
// of its position fields, columns 20-27 and 29-37, is blank (a line that ends before
// them included) or holds one number, [sign] digits with at most one point and an
// optional exponent, that does not run into the field from the column before it; a
// number may run on past the field's last column, as one typed a column late does.
// Nothing for such a line; else what its position fields look like, for a reason:
// "columns 20-27 hold several words (\"1 45 30.\")", its control bytes shown as '?'.
std::optional<std::string> unlike_listing_position(std::string_view data_line);

// What a line is to the fixed-column listing.
enum class ListingLine {
  kNone,          // no data line: the listing skips it
  kRow,           // a data line written as a listing writes its rows
  kUnreadable,    // a line the listing's own reading fails on
  kUnlikeListing  // a data line whose position fields are laid out otherwise
};

// What `line` is to the listing; for kUnlikeListing, `unlike` is what its position
// fields look like (unlike_listing_position).
ListingLine listing_line(std::string_view line, std::string& unlike);

}  // namespace quillmap

#endif  // QUILLMAP_LISTING_LISTING_RECOGNITION_H_
