#ifndef QUILLMAP_CATALOG_CATALOG_RECORD_H_
#define QUILLMAP_CATALOG_CATALOG_RECORD_H_

#include <array>
#include <cstddef>
#include <string_view>

// One record of a Vexol transient catalog: 100 bytes of fixed-width fields.
//   1-12 date key      13-24 object name    25-36 column-56 field and byte 176
//  37-48 constellation 49-60 object kind    61 blank   62-69 right ascension text
//  70-78 declination text   79-87 blanks   88 "T"   89-96 column-70 field   97-100 "2000"
using CatalogRecord = std::array<char, 100>;

// Month, day, hour and year of a listing line, as "MMDD HH YYYY".
using DateKey = std::array<char, 12>;

inline std::string_view as_text(const CatalogRecord& record) {
  return {record.data(), record.size()};
}
inline std::string_view as_text(const DateKey& key) { return {key.data(), key.size()}; }

// The key made of listing columns 6-7, 9-10, blank, 12-13, blank, 1-4; a column
// range the line does not reach stays blank.
DateKey make_date_key(std::string_view line);

// Listing columns 70-73: at most 4 bytes, fewer for a shorter line. Views into `line`.
std::string_view make_column70_field(std::string_view line);

// The record for the data line `line`, from the blank template with "2000" at 97-100:
// every field overlaid at its position, a short value leaving blanks, a long one cut.
CatalogRecord build_record(std::string_view line, const DateKey& date_key,
                           std::string_view column70_field, std::string_view object_name,
                           std::string_view object_kind, std::string_view constellation);

#endif  // QUILLMAP_CATALOG_CATALOG_RECORD_H_
