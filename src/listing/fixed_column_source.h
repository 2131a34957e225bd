#ifndef QUILLMAP_LISTING_FIXED_COLUMN_SOURCE_H_
#define QUILLMAP_LISTING_FIXED_COLUMN_SOURCE_H_

#include <cstdint>
#include <optional>
#include <string_view>

#include "listing/ephemeris_source.h"
#include "listing/listing_reader.h"
#include "platform/file_system.h"

// A fixed-column ephemeris listing (row_from_fixed_columns), its lines cut by a
// ListingReader. It takes no equinox for its positions, but tells the one its header
// names in words (stated_equinox.h).
class FixedColumnSource : public EphemerisSource {
 public:
  // Reads `file`, which must outlive the source.
  explicit FixedColumnSource(InputFile& file) : reader_(file) {}

  bool at_end() override { return reader_.at_end(); }
  const EphemerisRow* read_row(RowDates dates) override;
  std::uint64_t line_number() const override { return line_number_; }
  std::optional<Equinox> stated_equinox() override { return std::nullopt; }
  std::optional<std::string_view> equinox_named_in_header() const override {
    return equinox_named_in_header_;
  }

 private:
  ListingReader reader_;
  std::uint64_t line_number_ = 0;
  EphemerisRow row_{};
  bool data_line_seen_ = false;
  std::optional<std::string_view> equinox_named_in_header_;
};

#endif  // QUILLMAP_LISTING_FIXED_COLUMN_SOURCE_H_
