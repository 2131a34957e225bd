#ifndef QUILLMAP_CATALOG_CATALOG_RECORD_H_
#define QUILLMAP_CATALOG_CATALOG_RECORD_H_

#include <array>
#include <string_view>

#include "constellation/constellation_name.h"
#include "listing/ephemeris_row.h"

// One record of a Vexol transient catalog: 100 bytes of fixed-width fields.
//   1-12 date key      13-24 object name    25-36 column-56 text and byte 176
//  37-48 constellation 49-60 object kind    61 blank   62-69 right ascension text
//  70-78 declination text   79-87 blanks   88 "T"   89-96 column-70 text   97-100 "2000"
// Every field that comes from the listing is one of the texts of an EphemerisRow.
using CatalogRecord = std::array<char, 100>;

inline std::string_view as_text(const CatalogRecord& record) {
  return {record.data(), record.size()};
}

// Makes the records of one catalog, whose object name and kind are the same in every
// record, so they are laid into its template once.
class CatalogRecordMaker {
 public:
  CatalogRecordMaker(std::string_view object_name, std::string_view object_kind);

  // The record of `row`: the template (blanks, "T" at 88 and "2000" at 97-100, the object
  // name and kind) with the date key (month, day, blank, hour, blank, year), the column-56
  // text followed by the byte 176, the constellation name, the right ascension and
  // declination texts and the column-70 text, each overlaid at its position: a short
  // value leaves blanks, a long one is cut.
  CatalogRecord make(const EphemerisRow& row, ConstellationName constellation) const;

 private:
  CatalogRecord template_;
};

#endif  // QUILLMAP_CATALOG_CATALOG_RECORD_H_
