#ifndef QUILLMAP_SERVICES_MIRIADE_ROWS_H_
#define QUILLMAP_SERVICES_MIRIADE_ROWS_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "listing/table_row.h"
#include "services/miriade_header.h"

namespace quillmap {

// The cells of one row of a Miriade table as the parse gives their text, and the row
// they make. Only the cells of the layout's values are kept, each to kMaxCellBytes: a
// longer one is read as no value.
class MiriadeRowCells {
 public:
  static constexpr std::size_t kMaxCellBytes = 256;

  explicit MiriadeRowCells(const MiriadeLayout& layout);
  // Its cells point into itself.
  MiriadeRowCells(const MiriadeRowCells&) = delete;
  MiriadeRowCells& operator=(const MiriadeRowCells&) = delete;

  void start_row() { count_ = 0; }
  void start_cell();
  void add_text(std::string_view text) {
    if (kept_ != nullptr) add_to_cell(text);
  }
  void end_cell() { kept_ = nullptr; }
  // True inside a cell whose text is kept.
  bool keeping() const { return kept_ != nullptr; }
  // The cells of the row so far.
  std::size_t count() const { return count_; }

  // The row's date and values: kRead, kOutsideCalendar for a date beyond a listing's
  // years, kUnreadable for no date. A position that cannot be read, or lies off the
  // sky, and a magnitude or elongation that cannot be read, are left empty.
  JulianDateReading read(TableRow& row);

 private:
  // Its text in place, so that no row allocates.
  struct Cell {
    char bytes[kMaxCellBytes];
    std::size_t size = 0;
    bool too_long = false;
    bool high_byte = false;  // a byte above 127 was copied: a typographic sign may be there
    std::string_view text() const { return {bytes, size}; }
  };
  void add_to_cell(std::string_view text);
  std::optional<double> value(std::size_t index);
  std::string_view text_of(const Cell& cell);
  std::optional<double> angle(std::size_t index, AngleCells cells);

  MiriadeLayout layout_;
  std::vector<Cell*> cell_of_field_;  // nullptr for a field not read
  Cell date_, ra_, dec_, magnitude_, elongation_;
  Cell* kept_ = nullptr;
  std::size_t count_ = 0;
  std::string plain_date_;
  std::string folded_;  // a cell's text with its typographic signs folded
};

// A Julian date written with an exponent, as Miriade writes it today
// ("2.461025113368e6"), written out as the same plain decimal ("2461025.113368"), digit
// for digit, into `plain`; a plain decimal is given as it stands. False for any other
// text (`plain` then holds nothing of use). No allocation once `plain` has room.
bool plain_julian_date(std::string_view text, std::string& plain);

// A row's date from a cell that Miriade writes either as a Julian date (plain or with
// an exponent, read by read_julian_date) or, without -output=--jd, as an ISO date and
// time of UTC ("2016-09-14T00:00:00.00", its hour as printed). `plain` is a buffer.
JulianDateReading read_miriade_date(std::string_view text, TableRow& row, std::string& plain);

}  // namespace quillmap

#endif  // QUILLMAP_SERVICES_MIRIADE_ROWS_H_
