#ifndef QUILLMAP_SOURCES_TABLE_SOURCE_H_
#define QUILLMAP_SOURCES_TABLE_SOURCE_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "listing/ephemeris_source.h"
#include "listing/table_reader.h"
#include "sources/watched_file.h"

namespace quillmap {

// The rows of a table reader (a service's answer, rows computed from orbital elements)
// as an EphemerisSource: each row is handed on as the texts of the fixed-column line it
// would be and the values they read as (make_ephemeris_row), so its record copies the
// texts the lookup read. A row dated outside the years kept is left out and counted
// (rows_outside_years), whatever its position; a row without a readable right ascension
// or declination is left out and counted (rows_without_position). A failure that names no file is
// thrown again naming `file_name`, the listing as the reasons spell it.
//
// With `watched`, the file the reader reads through (which the source then keeps as
// long as the reader), a line of another table format that it saw (when it watches) is
// a LineFailure at
// that line, as soon as a row is read ahead after it was seen or in place of the
// reader's own failure at or after it; after the last row the rest of the file is
// watched too. So a file of two tables is refused rather than read as the first with
// the second's lines skipped.
class TableSource final : public EphemerisSource {
 public:
  TableSource(std::unique_ptr<TableReader> reader, std::string file_name,
              std::shared_ptr<WatchedFile> watched = nullptr);
  ~TableSource() override;

  // Reads ahead to the next row that has a position.
  bool at_end() override;
  const EphemerisRow* read_row(RowDates dates) override;
  std::uint64_t line_number() const override { return line_number_; }
  std::optional<Equinox> stated_equinox() override { return reader_->equinox(); }
  RowsLeftOut rows_without_position() const override { return left_out_; }
  RowsOutsideYears rows_outside_years() const override { return outside_years_; }
  std::optional<std::string> computation_note() const override {
    return reader_->computation_note();
  }

 private:
  void read_ahead();
  [[noreturn]] void rethrow_naming_the_file() const;
  // Throws the LineFailure of the other table watched_ saw, when it saw one at or
  // before `line`.
  void check_other_table(std::uint64_t line);

  std::shared_ptr<WatchedFile> watched_;  // outlives the reader, which reads through it
  std::uint64_t first_row_line_ = 0;
  std::unique_ptr<TableReader> reader_;
  std::string file_name_;
  const TableRow* next_ = nullptr;  // read ahead by at_end(), given by read_row()
  bool next_read_ = false;
  std::uint64_t next_line_ = 0;  // the line of next_
  std::uint64_t line_number_ = 0;
  std::string fixed_line_;  // the texts of next_'s fixed-column line, which row_ views
  EphemerisRow row_{};
  RowsLeftOut left_out_;
  RowsOutsideYears outside_years_;
};

}  // namespace quillmap

#endif  // QUILLMAP_SOURCES_TABLE_SOURCE_H_
