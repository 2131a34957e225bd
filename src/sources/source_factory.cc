#include "sources/source_factory.h"

#include <utility>

#include "listing/fixed_column_source.h"
#include "listing/numbered_lines.h"
#include "sources/format_recognition.h"
#include "sources/table_formats.h"
#include "sources/table_source.h"

namespace quillmap {

namespace {

// The bytes read before the format is told: up to the first mark, and enough to tell
// a text in UTF-16 or UTF-32.
constexpr std::size_t kFirstBytes = 64;

// The table format whose document rule holds for the file's first bytes, if one does;
// `peeked` is read on as far as the rule asked needs.
const TableFormat* format_by_document(InputFile& file, std::string& peeked) {
  const char mark = first_mark(peeked);
  const TableFormat* untold = nullptr;
  for (const TableFormat& format : table_formats()) {
    if (!format.recognise_document || format.document_mark != mark) continue;
    read_up_to_size(file, peeked, format.document_bytes);
    if (format.recognise_document(peeked)) return &format;
    if (format.reads_untold_documents) untold = &format;
  }
  return untold;
}

// A table's source, read up to its first row.
std::unique_ptr<EphemerisSource> table_source(const TableFormat& format, ReaderInput input,
                                              const std::string& file_name) {
  auto source = std::make_unique<TableSource>(format.make_reader(std::move(input)), file_name);
  try {
    source->at_end();
  } catch (const LineFailure& failure) {
    throw LineFailureAtOpening(file_name, source->line_number(), failure.what());
  }
  return source;
}

std::unique_ptr<EphemerisSource> open_told_source(InputFile& file, const SourceRequest& request,
                                                  const std::string& file_name,
                                                  ListingFormat& told) {
  std::string peeked = read_up_to_first_mark(file, kMaxRecognitionBytes, kFirstBytes);
  if (const std::optional<std::string> reason = wide_text_reason(peeked)) {
    throw Failure(file_name, *reason);
  }
  told = request.format;
  if (told == ListingFormat::kListing) {
    return std::make_unique<FixedColumnSource>(
        std::make_unique<NumberedLines>(file, std::move(peeked)));
  }
  ReaderInput input{file, std::move(peeked), nullptr, request};
  if (told == ListingFormat::kAuto) {
    if (const TableFormat* const format = format_by_document(file, input.peeked)) {
      told = format->format;
      return table_source(*format, std::move(input), file_name);
    }
    input.lines = take_lines(input);
    FormatRecognition recognition;
    const ToldFormat result = recognise_format(*input.lines, recognition);
    if (!result.refusal.empty()) throw Failure(file_name, result.refusal);
    told = result.format;
    if (told == ListingFormat::kListing) {
      FixedColumnSource::HeaderCheck check;
      if (result.at_limit) {
        check = [recognition](std::string_view line) mutable {
          recognition.check_line_past_limit(line);
        };
      }
      return std::make_unique<FixedColumnSource>(std::move(input.lines), std::move(check));
    }
  }
  return table_source(*table_format(told), std::move(input), file_name);
}

// The source, and the usage error of rows to compute (--from, --to) asked of a file that
// gives its rows itself.
std::unique_ptr<EphemerisSource> open_source(InputFile& file, const SourceRequest& request,
                                             const std::string& file_name, ListingFormat& told) {
  std::unique_ptr<EphemerisSource> source = open_told_source(file, request, file_name, told);
  if (request.window && told != ListingFormat::kElements) {
    throw UsageFailure(
        "--from and --to compute rows from orbital elements; this file gives its rows itself");
  }
  return source;
}

}  // namespace

std::unique_ptr<EphemerisSource> open_ephemeris_source(InputFile& file,
                                                       const SourceRequest& request,
                                                       std::string file_name, ListingFormat* told) {
  ListingFormat unused = request.format;
  try {
    return open_source(file, request, file_name, told ? *told : unused);
  } catch (const LineFailureAtOpening&) {
    throw;
  } catch (const UsageFailure& failure) {
    throw UsageFailure(file_name + ": " + failure.reason());
  } catch (const NumberedLineFailure& failure) {
    throw LineFailureAtOpening(file_name, failure.line(), failure.what());
  } catch (const Failure& failure) {
    // A reader's own LineFailure before its first row has no line to name.
    if (!failure.file().empty()) throw;
    throw Failure(file_name, failure.reason());
  }
}

}  // namespace quillmap
