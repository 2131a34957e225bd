#ifndef QUILLMAP_SOURCES_FORMAT_RECOGNITION_H_
#define QUILLMAP_SOURCES_FORMAT_RECOGNITION_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "listing/numbered_lines.h"
#include "sources/listing_format.h"

namespace quillmap {

// The bytes of lines `auto` holds at most while it tells a file's format, each line
// counted with its end.
inline constexpr std::size_t kMaxRecognitionBytes = 1 << 20;

// What `auto` told of a file.
struct ToldFormat {
  ListingFormat format = ListingFormat::kListing;
  std::string refusal;        // when not empty, why the file is read in no format
  bool at_limit = false;      // a listing only because kMaxRecognitionBytes were held
  bool no_data_line = false;  // a listing only because the file ended with nothing told
};

// Tells a file's format from its lines, asking every table format's rule
// (table_formats.h) of each line, its typographic signs folded (typographic_signs.h),
// the first that holds winning:
//   1. a row of one format (its reader's is_..._row) tells that format, and is refused
//      when a line before it holds the signature or heading of another;
//   2. a line that is a data line of the fixed-column listing (dated 2000 to 2199, or
//      unreadable), as its bytes stand, ends the look: a format whose signature came
//      before it; else the listing, when its position fields are laid out as a listing
//      writes them (listing_recognition.h; a listing may carry a heading such as the
//      MPC's over its columns); else the file is refused: the rows of a table that no
//      reader knows, which --format=listing still reads;
//   3. at the end of the file: the format whose signature or heading came, else the
//      listing; at kMaxRecognitionBytes: the format whose signature came, else the
//      listing, watched up to its first data line (check_line_past_limit).
// Signatures or headings of two formats refuse the file.
class FormatRecognition {
 public:
  FormatRecognition();

  // Looks at `line`, the file's `number`th; true once no later line can change what
  // is told.
  bool look_at(std::string_view line, std::uint64_t number);

  // What the lines looked at tell, when no line follows them (`at_limit`: when no
  // more may be held).
  ToldFormat told(bool at_limit) const;

  // For a file taken for a listing at the limit, each line after those held up to its
  // first data line: throws LineFailure for a line that holds a table format's
  // signature or row, which would otherwise be read in the listing's columns.
  void check_line_past_limit(std::string_view line);

 private:
  struct Claim {
    std::size_t format;  // index in table_formats()
    bool signature;      // else a heading
    std::uint64_t line;
  };
  void claim(std::size_t format, bool signature, std::uint64_t line);

  std::vector<unsigned> memories_;  // each rule's, in the order of table_formats()
  std::optional<Claim> claim_;      // the signature, else the heading, seen first
  std::optional<std::size_t> told_;
  bool listing_told_ = false;
  std::string refusal_;
  std::string folded_;  // the line looked at, its typographic signs folded, when it has any
};

// Reads `lines` through `recognition`, holding them, until the format is told, the
// end, or kMaxRecognitionBytes held; then sets the lines to be given again from the
// first. A line that cannot be read ends the look as the end would, and is thrown
// again after the lines held. Throws Failure when the file cannot be read.
ToldFormat recognise_format(NumberedLines& lines, FormatRecognition& recognition);

// The reason to refuse a file whose first bytes `first_bytes` are text in UTF-16 or
// UTF-32: a byte-order mark of one of them, or NULs in every other (or every fourth)
// byte; nothing for any other file.
std::optional<std::string> wide_text_reason(std::string_view first_bytes);

}  // namespace quillmap

#endif  // QUILLMAP_SOURCES_FORMAT_RECOGNITION_H_
