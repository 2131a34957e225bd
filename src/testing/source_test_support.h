#ifndef QUILLMAP_TESTING_SOURCE_TEST_SUPPORT_H_
#define QUILLMAP_TESTING_SOURCE_TEST_SUPPORT_H_

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "astronomy/equinox.h"
#include "base/failure_and_stop.h"
#include "listing/ephemeris_row.h"
#include "listing/ephemeris_source.h"
#include "listing/fixed_column_row.h"
#include "listing/listing_reader.h"
#include "listing/table_row.h"
#include "sources/listing_format.h"
#include "sources/source_factory.h"
#include "testing/memory_file_system.h"

namespace quillmap {

// The fixed-column line of `row`: its texts in their columns of 73 blanks. For a row
// of a table it is the line the table's source made of it.
inline std::string row_line(const EphemerisRow& row) {
  std::string line(73, ' ');
  const auto put = [&line](std::size_t first, std::string_view text) {
    line.replace(first - 1, text.size(), text);
  };
  put(1, row.year_text);
  put(6, row.month_text);
  put(9, row.day_text);
  put(12, row.hour_text);
  put(20, row.ra_text);
  put(29, row.dec_text);
  put(56, row.column56_text);
  put(70, row.column70_text);
  return line;
}

// What the source open_ephemeris_source gives for a whole file: each data row as its
// fixed-column line (row_line) with the number of its line, the equinox, the rows left
// out, and the failure that ended it, if one did.
struct SourceReading {
  ListingFormat format = ListingFormat::kAuto;  // as told, also when the opening failed
  std::vector<std::string> lines;
  std::vector<std::uint64_t> line_numbers;
  std::optional<Equinox> equinox;
  EphemerisSource::RowsLeftOut left_out;
  EphemerisSource::RowsOutsideYears outside_years;
  std::string failure;             // the reason, without the file; empty when the source ended well
  bool line_failure = false;       // a line failed (LineFailure, or LineFailureAtOpening)
  std::uint64_t failure_line = 0;  // the line that failed
};

// The rows of `contents` as the listing reader and row_from_fixed_columns alone give
// them, with no source between: each data line's row_line and its number, and the
// failure that ended them, if one did.
struct ListingRows {
  std::vector<std::string> lines;
  std::vector<std::uint64_t> numbers;
  std::string failure;
};
inline ListingRows listing_rows(const std::string& contents) {
  MemoryFileSystem files;
  files.add_file("L.TXT", contents);
  const auto file = files.open_for_reading("L.TXT");
  ListingReader reader(*file);
  ListingRows rows;
  try {
    for (std::uint64_t number = 1; !reader.at_end(); ++number) {
      if (const std::optional<EphemerisRow> row =
              row_from_fixed_columns(reader.read_line(), RowDates::kSkipped)) {
        rows.lines.push_back(row_line(*row));
        rows.numbers.push_back(number);
      }
    }
  } catch (const Failure& failure) {
    rows.failure = failure.what();
  }
  return rows;
}

// Reads `contents` as `request` asks (its format when a ListingFormat is given), the
// file handing out `read_block_bytes` at a time.
inline SourceReading read_source(const std::string& contents, const SourceRequest& request,
                                 std::size_t read_block_bytes = 4096) {
  MemoryFileSystem files(read_block_bytes);
  files.add_file("T.TXT", contents);
  const auto file = files.open_for_reading("T.TXT");
  SourceReading reading;
  std::unique_ptr<EphemerisSource> source;
  try {
    source = open_ephemeris_source(*file, request, "T.TXT", &reading.format);
    reading.equinox = source->stated_equinox();
    while (!source->at_end()) {
      if (const EphemerisRow* const row = source->read_row(RowDates::kSkipped)) {
        reading.lines.push_back(row_line(*row));
        reading.line_numbers.push_back(source->line_number());
      }
    }
  } catch (const LineFailureAtOpening& failure) {
    reading.failure = failure.line_reason();
    reading.line_failure = true;
    reading.failure_line = failure.line();
  } catch (const LineFailure& failure) {
    reading.failure = failure.what();
    reading.line_failure = true;
    reading.failure_line = source ? source->line_number() : 0;
  } catch (const Failure& failure) {
    reading.failure = failure.reason();
  }
  if (source) {
    reading.left_out = source->rows_without_position();
    reading.outside_years = source->rows_outside_years();
  }
  return reading;
}

inline SourceReading read_source(const std::string& contents,
                                 ListingFormat format = ListingFormat::kAuto,
                                 std::size_t read_block_bytes = 4096) {
  SourceRequest request;
  request.format = format;
  return read_source(contents, request, read_block_bytes);
}

#ifdef QUILLMAP_SOURCE_DIR
// The file `relative_path` of the source tree.
inline std::string source_file(const std::string& relative_path) {
  std::ifstream in(std::string(QUILLMAP_SOURCE_DIR) + "/" + relative_path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
#endif

// A fixed-column listing line of 73 bytes from its fields: the date "YYYY MM DD HH"
// at 1-13, then each text right-aligned in its columns (20-27, 29-37, 56-61, 70-73).
inline std::string fixed_line(std::string_view date, std::string_view ra, std::string_view dec,
                              std::string_view elongation, std::string_view magnitude) {
  std::string line(73, ' ');
  line.replace(0, date.size(), date);
  const auto put = [&line](std::size_t last, std::string_view text) {
    line.replace(last - text.size(), text.size(), text);
  };
  put(27, ra);
  put(37, dec);
  put(61, elongation);
  put(73, magnitude);
  return line;
}

// True for a reason that fits one line of the report: not empty, no control byte.
inline bool is_one_line_reason(std::string_view reason) {
  if (reason.empty()) return false;
  for (const char c : reason) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < ' ' || byte == 127) return false;
  }
  return true;
}

// True for a line as a service's reader writes it: 73 bytes, "dddd dd dd dd" at 1-13,
// each field a number or blanks in its columns (the right ascension from 0 to below
// 24, the declination signed), blanks everywhere else.
inline bool is_service_fixed_line(std::string_view line) {
  if (line.size() != 73) return false;
  static constexpr std::string_view kDate = "dddd dd dd dd";
  for (std::size_t i = 0; i < kDate.size(); ++i) {
    const bool digit = line[i] >= '0' && line[i] <= '9';
    if (kDate[i] == 'd' ? !digit : line[i] != ' ') return false;
  }
  const auto blank = [line](std::size_t first, std::size_t last) {
    return line.substr(first - 1, last - first + 1).find_first_not_of(' ') ==
           std::string_view::npos;
  };
  const auto field = [line](std::size_t first, std::size_t last) {
    return line.substr(first - 1, last - first + 1);
  };
  const auto number_or_blank = [&](std::size_t first, std::size_t last) {
    return blank(first, last) || parse_decimal(field(first, last)).has_value();
  };
  if (!blank(14, 19) || !blank(28, 28) || !blank(38, 55) || !blank(62, 69)) return false;
  if (!number_or_blank(20, 27) || !number_or_blank(29, 37) || !number_or_blank(56, 61) ||
      !number_or_blank(70, 73)) {
    return false;
  }
  if (!blank(20, 27) &&
      (*parse_decimal(field(20, 27)) < 0 || *parse_decimal(field(20, 27)) >= 24)) {
    return false;
  }
  const std::string_view dec = trim_blanks(field(29, 37));
  return dec.empty() || dec.front() == '+' || dec.front() == '-';
}

}  // namespace quillmap

#endif  // QUILLMAP_TESTING_SOURCE_TEST_SUPPORT_H_
