#ifndef QUILLMAP_LISTING_FIXED_COLUMN_SOURCE_H_
#define QUILLMAP_LISTING_FIXED_COLUMN_SOURCE_H_

#include <cstdint>
#include <optional>

#include "listing/ephemeris_source.h"
#include "listing/listing_reader.h"
#include "platform/file_system.h"

// A fixed-column ephemeris listing (row_from_fixed_columns), its lines cut by a
// ListingReader. It says nothing about the equinox of its positions.
class FixedColumnSource : public EphemerisSource {
 public:
  // Reads `file`, which must outlive the source.
  explicit FixedColumnSource(InputFile& file) : reader_(file) {}

  bool at_end() override { return reader_.at_end(); }
  std::optional<EphemerisRow> read_row(RowDates dates) override;
  std::uint64_t line_number() const override { return line_number_; }
  std::optional<Equinox> stated_equinox() override { return std::nullopt; }

 private:
  ListingReader reader_;
  std::uint64_t line_number_ = 0;
};

#endif  // QUILLMAP_LISTING_FIXED_COLUMN_SOURCE_H_
