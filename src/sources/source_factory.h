#ifndef QUILLMAP_SOURCES_SOURCE_FACTORY_H_
#define QUILLMAP_SOURCES_SOURCE_FACTORY_H_

#include <cstdint>
#include <memory>
#include <string>

#include "base/failure_and_stop.h"
#include "listing/ephemeris_source.h"
#include "platform/file_system.h"
#include "sources/listing_format.h"
#include "sources/source_request.h"

namespace quillmap {

// The source of the rows of `file` (kept open by the caller, outliving the source) in
// `request.format`, for the program, the tests and the fuzzers alike. It tells the
// format now, reading as much of the file as that needs (format_recognition.h), and,
// for a table format, makes its reader, which reads the header, and reads up to its
// first row: so a file that holds no table is refused before anything is written. A
// fixed-column listing is read by a FixedColumnSource, a table by a TableSource.
// `told`, when given, is set to the format told (or asked) as soon as it is known,
// also when the opening then fails.
//
// Throws Failure naming `file_name` (the listing as the reasons spell it): for a text
// in UTF-16 or UTF-32, a file whose lines disagree on their format, a table format's
// file that holds no table (the service's own message where it gives one); and
// LineFailureAtOpening for a line that cannot be read before the first row.
std::unique_ptr<EphemerisSource> open_ephemeris_source(InputFile& file,
                                                       const SourceRequest& request,
                                                       std::string file_name,
                                                       ListingFormat* told = nullptr);

// A line that cannot be read, met while the source was being opened, when there is no
// source yet to ask its number: the failure names the file and the line itself, as
// the run reports any LineFailure ("FILE: line N: reason").
class LineFailureAtOpening : public Failure {
 public:
  LineFailureAtOpening(const std::string& file, std::uint64_t line, const std::string& reason)
      : Failure(file, "line " + std::to_string(line) + ": " + reason),
        line_(line),
        line_reason_(reason) {}

  std::uint64_t line() const { return line_; }
  // The reason without the line.
  const std::string& line_reason() const { return line_reason_; }

 private:
  std::uint64_t line_;
  std::string line_reason_;
};

}  // namespace quillmap

#endif  // QUILLMAP_SOURCES_SOURCE_FACTORY_H_
