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

// Listing columns 56-61 followed by the byte 176: the degree sign ends whatever the
// line holds there, so a line that ends early gives the sign alone.
std::string_view make_column56_field(std::string_view line, std::array<char, 7>& storage) {
  const std::string_view columns = field_text(line, 56, 6);
  overlay_text(storage, 1, columns.size(), columns);
  storage[columns.size()] = kDegreeSign;
  return {storage.data(), columns.size() + 1};
}

}  // namespace

DateKey make_date_key(std::string_view line) {
  DateKey key;
  key.fill(' ');
  overlay_text(key, 1, 2, field_text(line, 6, 2));
  overlay_text(key, 3, 2, field_text(line, 9, 2));
  overlay_text(key, 6, 2, field_text(line, 12, 2));
  overlay_text(key, 9, 4, field_text(line, 1, 4));
  return key;
}

std::string_view make_column70_field(std::string_view line) { return field_text(line, 70, 4); }

CatalogRecord build_record(std::string_view line, const DateKey& date_key,
                           std::string_view column70_field, std::string_view object_name,
                           std::string_view object_kind, std::string_view constellation) {
  static const CatalogRecord kTemplate = record_template();
  std::array<char, 7> column56_storage;
  CatalogRecord record = kTemplate;
  overlay_text(record, 1, 12, as_text(date_key));
  overlay_text(record, 13, 12, object_name);
  overlay_text(record, 25, 12, make_column56_field(line, column56_storage));
  overlay_text(record, 37, 12, constellation);
  overlay_text(record, 49, 12, object_kind);
  overlay_text(record, 89, 8, column70_field);
  overlay_text(record, 62, 8, field_text(line, 20, 8));
  overlay_text(record, 70, 9, field_text(line, 29, 9));
  overlay_text(record, 97, 4, "2000");
  overlay_text(record, 88, 1, "T");
  return record;
}
