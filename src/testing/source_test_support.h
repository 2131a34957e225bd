#ifndef QUILLMAP_TESTING_SOURCE_TEST_SUPPORT_H_
#define QUILLMAP_TESTING_SOURCE_TEST_SUPPORT_H_

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "astronomy/equinox.h"
#include "base/failure_and_stop.h"
#include "listing/fixed_column_lines.h"
#include "listing/listing_format.h"
#include "listing/table_row.h"
#include "testing/memory_file_system.h"

// What a FixedColumnLines gave for a whole file: every line with its number, its
// equinox, and the failure that ended it, if one did.
struct SourceReading {
  SourceKind kind = SourceKind::kListing;
  std::vector<std::string> lines;
  std::vector<std::uint64_t> line_numbers;
  std::optional<Equinox> equinox;
  std::string failure;  // the reason; empty when the source ended well
  bool line_failure = false;
  std::uint64_t failure_line = 0;  // line_number() after a LineFailure
};

// Reads `contents` as `format`, the file handing out `read_block_bytes` at a time.
inline SourceReading read_source(const std::string& contents,
                                 ListingFormat format = ListingFormat::kAuto,
                                 std::size_t read_block_bytes = 4096) {
  MemoryFileSystem files(read_block_bytes);
  files.add_file("T.TXT", contents);
  const auto file = files.open_for_reading("T.TXT");
  SourceReading reading;
  std::unique_ptr<FixedColumnLines> source;
  try {
    source = open_fixed_column_lines(*file, format, &reading.kind);
    reading.equinox = source->equinox();
    while (const std::optional<FixedColumnLine> line = source->next_line()) {
      reading.lines.emplace_back(line->text);
      reading.line_numbers.push_back(line->line_number);
    }
  } catch (const LineFailure& failure) {
    reading.failure = failure.what();
    reading.line_failure = true;
    reading.failure_line = source ? source->line_number() : 0;
  } catch (const Failure& failure) {
    reading.failure = failure.what();
  }
  return reading;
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

#endif  // QUILLMAP_TESTING_SOURCE_TEST_SUPPORT_H_
