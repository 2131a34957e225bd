#include "sources/source_factory.h"

#include <memory>
#include <utility>

#include "listing/fixed_column_source.h"
#include "listing/numbered_lines.h"
#include "sources/format_recognition.h"
#include "sources/table_formats.h"
#include "sources/table_source.h"
#include "sources/watched_file.h"

namespace quillmap {

namespace {

// The bytes read before the format is told: up to the first mark, and enough to tell
// a text in UTF-16 or UTF-32.
constexpr std::size_t kFirstBytes = 64;

// The file's first bytes, read once whatever the format: up to the first mark, and
// enough to tell a text in UTF-16 or UTF-32, which is refused. Every reader is then
// given them with the file (ReaderInput), to read on after them.
std::string first_bytes(InputFile& file, const std::string& file_name) {
  std::string peeked = read_up_to_first_mark(file, kMaxRecognitionBytes, kFirstBytes);
  if (const std::optional<std::string> reason = wide_text_reason(peeked)) {
    throw Failure(file_name, *reason);
  }
  return peeked;
}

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

// A file that begins with the mark of a document format (a VOTable's '<') but that no
// rule tells, and that holds no line of the listing either, is no listing: refused
// rather than read as an empty one, which would empty the catalog.
void refuse_document_of_no_format(char mark, const std::string& file_name) {
  for (const TableFormat& format : table_formats()) {
    if (format.recognise_document && format.document_mark == mark) {
      throw Failure(file_name, "a document beginning with '" + std::string(1, mark) +
                                   "' that no format reads, and no listing: it has no line "
                                   "dated 2000 to 2199; --format tells which to read");
    }
  }
}

// A table's source, read up to its first row; `watched`, when given, is the file its
// reader reads through, which the source keeps as long as the reader.
std::unique_ptr<EphemerisSource> table_source(const TableFormat& format, ReaderInput input,
                                              const std::string& file_name,
                                              std::shared_ptr<WatchedFile> watched = {}) {
  auto source = std::make_unique<TableSource>(format.make_reader(std::move(input)), file_name,
                                              std::move(watched));
  try {
    source->at_end();
  } catch (const LineFailure& failure) {
    throw LineFailureAtOpening(file_name, source->line_number(), failure.what());
  }
  return source;
}

std::size_t index_of(const TableFormat& format) {
  return static_cast<std::size_t>(&format - table_formats().data());
}

// The source of a file whose format its content tells. The file is read through a
// WatchedFile: a table read line by line is watched for the lines of another table
// format; a document or a listing is not, and keeps no copy of its bytes.
std::unique_ptr<EphemerisSource> open_auto_source(InputFile& file, const SourceRequest& request,
                                                  const std::string& file_name,
                                                  ListingFormat& told) {
  const auto watched = std::make_shared<WatchedFile>(file);
  ReaderInput input{*watched, first_bytes(*watched, file_name), nullptr, request};
  if (const TableFormat* const format = format_by_document(*watched, input.peeked)) {
    // Nothing of a document is watched or kept: its reader reads the file itself.
    told = format->format;
    return table_source(*format, ReaderInput{file, std::move(input.peeked), nullptr, request},
                        file_name);
  }
  // The bytes of a file read by lines are kept from here until its format is told,
  // beginning with those already read, so that a table's watch sees its first line.
  watched->keep_from(input.peeked);
  const char mark = first_mark(input.peeked);
  input.lines = take_lines(input);
  FormatRecognition recognition;
  const ToldFormat result = recognise_format(*input.lines, recognition);
  if (!result.refusal.empty()) throw Failure(file_name, result.refusal);
  if (result.no_data_line) refuse_document_of_no_format(mark, file_name);
  told = result.format;
  if (told != ListingFormat::kListing) {
    const TableFormat& format = *table_format(told);
    if (format.watched_for_other_tables) {
      watched->watch_for_all_but(index_of(format), *input.lines);
    } else {
      watched->stop_watching();
    }
    return table_source(format, std::move(input), file_name, watched);
  }
  watched->stop_watching();
  // The check keeps the watched file, through which the lines are read, as long as the
  // source; past the limit it also checks each line up to the first data line.
  FixedColumnSource::HeaderCheck check;
  if (result.at_limit) {
    check = [watched, recognition](std::string_view line) mutable {
      recognition.check_line_past_limit(line);
    };
  } else {
    check = [watched](std::string_view) {};
  }
  return std::make_unique<FixedColumnSource>(std::move(input.lines), std::move(check));
}

std::unique_ptr<EphemerisSource> open_told_source(InputFile& file, const SourceRequest& request,
                                                  const std::string& file_name,
                                                  ListingFormat& told) {
  told = request.format;
  if (request.format == ListingFormat::kAuto) {
    return open_auto_source(file, request, file_name, told);
  }
  std::string peeked = first_bytes(file, file_name);
  if (told == ListingFormat::kListing) {
    return std::make_unique<FixedColumnSource>(
        std::make_unique<NumberedLines>(file, std::move(peeked)));
  }
  return table_source(*table_format(told), ReaderInput{file, std::move(peeked), nullptr, request},
                      file_name);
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
  // A table states the site its rows are seen from, and computes nothing to write.
  if (request.computed.site && told != ListingFormat::kElements) {
    throw UsageFailure(
        "--site is for rows computed from orbital elements; this file gives its "
        "rows, seen from the site it states");
  }
  if (request.computed.told_of_place && told != ListingFormat::kElements) {
    throw UsageFailure(
        "--ephemeris writes rows computed from orbital elements; this file gives "
        "its rows itself");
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
