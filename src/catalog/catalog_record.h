#ifndef QUILLMAP_CATALOG_CATALOG_RECORD_H_
#define QUILLMAP_CATALOG_CATALOG_RECORD_H_

#include <array>
#include <cstddef>
#include <string_view>

#include "constellation/constellation_name.h"
#include "listing/listing_line.h"

// One record of a Vexol transient catalog: 100 bytes of fixed-width fields.
//   1-12 date key      13-24 object name    25-36 column-56 text and byte 176
//  37-48 constellation 49-60 object kind    61 blank   62-69 right ascension text
//  70-78 declination text   79-87 blanks   88 "T"   89-96 column-70 text   97-100 "2000"
// Every field that comes from the listing is taken from a ListingLine, which alone
// knows the listing's columns.
using CatalogRecord = std::array<char, 100>;

// Month, day, hour and year of a listing line, as "MMDD HH YYYY".
using DateKey = std::array<char, 12>;

inline std::string_view as_text(const CatalogRecord& record) {
  return {record.data(), record.size()};
}
inline std::string_view as_text(const DateKey& key) { return {key.data(), key.size()}; }

// The date key of `line`: its month, day, blank, hour, blank and year texts; a field
// that the line does not reach stays blank.
DateKey make_date_key(const ListingLine& line);

// The record for the data line `line`, from the blank template with "2000" at 97-100:
// the date key and the line's texts, then the object name and kind and the
// constellation name, each overlaid at its position, a short value leaving blanks, a
// long one cut.
CatalogRecord build_record(const ListingLine& line, std::string_view object_name,
                           std::string_view object_kind, ConstellationName constellation);

// Makes the records of one catalog, whose object name and kind are the same in every
// record, so they are laid into its template once.
class CatalogRecordMaker {
 public:
  CatalogRecordMaker(std::string_view object_name, std::string_view object_kind);

  // The same record as build_record(line, object_name, object_kind, constellation).
  CatalogRecord make(const ListingLine& line, ConstellationName constellation) const;

 private:
  CatalogRecord template_;
};

#endif  // QUILLMAP_CATALOG_CATALOG_RECORD_H_
