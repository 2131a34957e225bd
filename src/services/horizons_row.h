#ifndef QUILLMAP_SERVICES_HORIZONS_ROW_H_
#define QUILLMAP_SERVICES_HORIZONS_ROW_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "listing/table_row.h"
#include "services/horizons_layout.h"

namespace quillmap {

inline constexpr std::string_view kHorizonsCutShort = "table cut short";

// Where the fields read stood in a CSV row, told by the commas of its first 64-byte
// chunks: a row whose commas there stand where that row's did has those fields where
// they were, and as many commas before the rest.
struct CsvFieldPlaces {
  static constexpr std::size_t kMaxChunks = 8;
  struct Place {
    std::size_t field, first, size;
  };
  std::size_t chunks = 0;                          // the chunks told; 0 until a row is kept
  std::array<std::uint64_t, kMaxChunks> commas{};  // bit i of chunk c for byte 64 c + i
  std::size_t comma_count = 0;                     // in those chunks
  std::vector<Place> places;                       // of each field read
};

// One row of a Horizons observer table read by its layout, each field by the grammar of
// its kind (HorizonsTable says which): the date, the presence flags, the right ascension
// and declination, the numbers; "no value" ("n.a.", stars) a reading of numbers only.
class HorizonsRowReader {
 public:
  // The layout the rows are read by; the angles a row shows are kept in it once told.
  void set_layout(const HorizonsLayout& layout) {
    layout_ = layout;
    csv_places_ = CsvFieldPlaces{};
  }
  const HorizonsLayout& layout() const { return layout_; }

  // Reads `line` into `row` (cleared first): false for a row to skip (B.C., a Julian date
  // outside the catalog's calendar). Throws LineFailure for a row that does not fit its
  // table, kHorizonsCutShort for one shorter than its heading. A row that reads only
  // with its typographic signs folded (fold_typographic_signs) is read so.
  bool read(std::string_view line, TableRow& row);

 private:
  bool read_as_written(std::string_view line);
  bool read_text_row(std::string_view line);
  bool read_csv_row(std::string_view line);
  // A CSV row of the usual shape read straight from the fields split (a calendar date,
  // two-digit sexagesimal positions or, where the table is not in hours, positions in
  // degrees as plain decimals; plain decimals); false, with the row to be read the
  // general way, for any other. Every byte it accepts is a digit, sign, point or blank,
  // so it reads what the general way would.
  bool read_usual_csv_row();
  bool read_row_by_shape(std::string_view line);
  void read_angles(std::string_view ra, std::string_view dec);
  void read_pair(std::string_view pair);

  HorizonsLayout layout_;
  TableRow* row_ = nullptr;               // the row being read
  std::vector<std::string_view> fields_;  // CSV fields of the row being read
  CsvFieldPlaces csv_places_;             // of the fields read, in the last row that kept them
  std::vector<std::string_view> words_;
  std::vector<std::string_view> dec_words_;
  std::string folded_line_;  // the row last read with its signs folded
};

// The length of the date "YYYY-Mon-DD HH:MM", with ":SS" and ".f" to ".ffff" or not, at
// the start of `text`; 0 when it does not start so.
std::size_t horizons_date_length(std::string_view text);

// True for the presence flags Horizons writes in the three bytes after the blank that
// follows a row's time: the Sun ('*' daylight, 'C' civil, 'N' nautical, 'A' astronomical
// twilight, a blank at night or for a geocentric table), the Moon or the body that
// interferes ('m'; 'x', or 'i' in answers of later years, from a site off the Earth; a
// blank), then the target's event ('r' rise, 't' transit, 's'
// set, 'e' greatest or least elevation, a blank). `flags` may be shorter than three.
bool are_presence_flags(std::string_view flags);

}  // namespace quillmap

#endif  // QUILLMAP_SERVICES_HORIZONS_ROW_H_
