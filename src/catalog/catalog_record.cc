#include "catalog/catalog_record.h"

#include <string>

#include "text/field_text.h"

namespace {

constexpr char kDegreeSign = static_cast<char>(176);

// The line's column-56 text followed by the byte 176: the degree sign ends whatever
// the line holds there, so a line that ends early gives the sign alone.
std::string_view make_column56_field(const ListingLine& line, std::array<char, 7>& storage) {
  const std::string_view columns = line.column56_text();
  overlay_text(storage, 1, columns.size(), columns);
  storage[columns.size()] = kDegreeSign;
  return {storage.data(), columns.size() + 1};
}

[[gnu::always_inline]] inline DateKey date_key_of(const ListingLine& line) {
  DateKey key;
  key.fill(' ');
  overlay_text(key, 1, 2, line.month_text());
  overlay_text(key, 3, 2, line.day_text());
  overlay_text(key, 6, 2, line.hour_text());
  overlay_text(key, 9, 4, line.year_text());
  return key;
}

// Overlays every field that comes from the line: the date key, the column-56 field,
// the right ascension and declination and the column-70 text.
[[gnu::always_inline]] inline void overlay_line_fields(CatalogRecord& record,
                                                       const ListingLine& line) {
  std::array<char, 7> column56_storage;
  overlay_text(record, 1, 12, as_text(date_key_of(line)));
  overlay_text(record, 25, 12, make_column56_field(line, column56_storage));
  overlay_text(record, 89, 8, line.column70_text());
  overlay_text(record, 62, 8, line.ra_text());
  overlay_text(record, 70, 9, line.dec_text());
}

}  // namespace

DateKey make_date_key(const ListingLine& line) { return date_key_of(line); }

CatalogRecordMaker::CatalogRecordMaker(std::string_view object_name, std::string_view object_kind) {
  template_.fill(' ');
  overlay_text(template_, 13, 12, object_name);
  overlay_text(template_, 49, 12, object_kind);
  overlay_text(template_, 97, 4, "2000");
  overlay_text(template_, 88, 1, "T");
}

CatalogRecord CatalogRecordMaker::make(const ListingLine& line,
                                       ConstellationName constellation) const {
  CatalogRecord record = template_;
  // The fields do not overlap, so the order of the overlays does not matter.
  if (line.holds_every_field()) {
    // The same overlays, here where every field's length is known to the compiler:
    // each becomes a copy of a fixed length.
    overlay_line_fields(record, line);
  } else {
    overlay_line_fields(record, line);
  }
  overlay_text(record, 37, 12, {constellation.data(), constellation.size()});
  return record;
}

CatalogRecord build_record(const ListingLine& line, std::string_view object_name,
                           std::string_view object_kind, ConstellationName constellation) {
  return CatalogRecordMaker(object_name, object_kind).make(line, constellation);
}
