#include "catalog/catalog_record.h"

#include <string>

#include "text/field_text.h"

namespace {

constexpr char kDegreeSign = static_cast<char>(176);

CatalogRecord record_template() {
  CatalogRecord record;
  record.fill(' ');
  overlay_text(record, 97, 4, "2000");
  return record;
}

// The line's column-56 text followed by the byte 176: the degree sign ends whatever
// the line holds there, so a line that ends early gives the sign alone.
std::string_view make_column56_field(const ListingLine& line, std::array<char, 7>& storage) {
  const std::string_view columns = line.column56_text();
  overlay_text(storage, 1, columns.size(), columns);
  storage[columns.size()] = kDegreeSign;
  return {storage.data(), columns.size() + 1};
}

}  // namespace

DateKey make_date_key(const ListingLine& line) {
  DateKey key;
  key.fill(' ');
  overlay_text(key, 1, 2, line.month_text());
  overlay_text(key, 3, 2, line.day_text());
  overlay_text(key, 6, 2, line.hour_text());
  overlay_text(key, 9, 4, line.year_text());
  return key;
}

CatalogRecord build_record(const ListingLine& line, std::string_view object_name,
                           std::string_view object_kind, ConstellationName constellation) {
  static const CatalogRecord kTemplate = record_template();
  std::array<char, 7> column56_storage;
  CatalogRecord record = kTemplate;
  overlay_text(record, 1, 12, as_text(make_date_key(line)));
  overlay_text(record, 13, 12, object_name);
  overlay_text(record, 25, 12, make_column56_field(line, column56_storage));
  overlay_text(record, 37, 12, {constellation.data(), constellation.size()});
  overlay_text(record, 49, 12, object_kind);
  overlay_text(record, 89, 8, line.column70_text());
  overlay_text(record, 62, 8, line.ra_text());
  overlay_text(record, 70, 9, line.dec_text());
  overlay_text(record, 97, 4, "2000");
  overlay_text(record, 88, 1, "T");
  return record;
}
