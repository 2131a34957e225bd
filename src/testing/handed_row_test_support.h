#ifndef QUILLMAP_TESTING_HANDED_ROW_TEST_SUPPORT_H_
#define QUILLMAP_TESTING_HANDED_ROW_TEST_SUPPORT_H_

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <optional>
#include <string>

#include "base/failure_and_stop.h"
#include "listing/ephemeris_row.h"
#include "listing/fixed_column_row.h"
#include "listing/table_row.h"

namespace quillmap {

// A table's row handed on both ways, under `dates`: as make_ephemeris_row makes it, and
// as its fixed-column line written and read back by row_from_fixed_columns; each the row
// or the failure's reason.
struct HandedRows {
  std::optional<EphemerisRow> made, read_back;
  std::string made_failure, read_back_failure;
  std::string made_line, written_line;  // the buffers the rows view
};

inline void hand_on_both_ways(const TableRow& row, RowDates dates, HandedRows& handed) {
  handed.made.reset();
  handed.read_back.reset();
  handed.made_failure.clear();
  handed.read_back_failure.clear();
  try {
    EphemerisRow made;
    make_ephemeris_row(row, dates, handed.made_line, made);
    handed.made = made;
  } catch (const Failure& failure) {
    handed.made_failure = failure.what();
  }
  try {
    write_fixed_column_line(row, handed.written_line);
    handed.read_back = row_from_fixed_columns(handed.written_line, dates);
  } catch (const Failure& failure) {
    handed.read_back_failure = failure.what();
  }
}

// Whether the two ways gave the same: every text byte for byte and of the same length,
// the year and position bit for bit (+0 and -0 told apart), the date, or the same failure.
inline ::testing::AssertionResult handed_alike(const HandedRows& handed) {
  if (handed.made_failure != handed.read_back_failure) {
    return ::testing::AssertionFailure() << "failures \"" << handed.made_failure << "\" and \""
                                         << handed.read_back_failure << "\"";
  }
  if (!handed.made_failure.empty()) return ::testing::AssertionSuccess();
  if (!handed.read_back) return ::testing::AssertionFailure() << "the line is no data line";
  const EphemerisRow& a = *handed.made;
  const EphemerisRow& b = *handed.read_back;
  const std::string_view texts[][2] = {{a.year_text, b.year_text},
                                       {a.month_text, b.month_text},
                                       {a.day_text, b.day_text},
                                       {a.hour_text, b.hour_text},
                                       {a.ra_text, b.ra_text},
                                       {a.dec_text, b.dec_text},
                                       {a.column56_text, b.column56_text},
                                       {a.column70_text, b.column70_text}};
  for (const auto& pair : texts) {
    if (pair[0] != pair[1]) {
      return ::testing::AssertionFailure()
             << "text \"" << pair[0] << "\" made, \"" << pair[1] << "\" read back";
    }
  }
  const Single values[][2] = {
      {a.year, b.year}, {a.ra_hours, b.ra_hours}, {a.dec_degrees, b.dec_degrees}};
  for (const auto& pair : values) {
    if (std::bit_cast<std::uint32_t>(pair[0]) != std::bit_cast<std::uint32_t>(pair[1])) {
      return ::testing::AssertionFailure() << "value " << pair[0] << " made, " << pair[1]
                                           << " read back, line \"" << handed.written_line << "\"";
    }
  }
  if (a.date != b.date) {
    return ::testing::AssertionFailure() << "dates differ, line \"" << handed.written_line << "\"";
  }
  return ::testing::AssertionSuccess();
}

}  // namespace quillmap

#endif  // QUILLMAP_TESTING_HANDED_ROW_TEST_SUPPORT_H_
