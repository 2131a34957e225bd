#ifndef QUILLMAP_SOURCES_TABLE_FORMATS_H_
#define QUILLMAP_SOURCES_TABLE_FORMATS_H_

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "listing/line_recognition.h"
#include "listing/numbered_lines.h"
#include "listing/table_reader.h"
#include "platform/file_system.h"
#include "sources/listing_format.h"
#include "sources/source_request.h"

namespace quillmap {

// What a table reader is made from: the file, kept open by the caller, and either its
// first bytes `peeked`, not yet cut into lines, or its `lines` (then `peeked` is
// empty), whose lines held while the format was told are given again first.
struct ReaderInput {
  InputFile& file;
  std::string peeked;
  std::unique_ptr<NumberedLines> lines;
  const SourceRequest& request;
};

// The lines of `input`: its `lines`, or those of the file after `peeked`.
std::unique_ptr<NumberedLines> take_lines(ReaderInput& input);

// One table format: everything the program knows of it outside its reader's own file.
struct TableFormat {
  ListingFormat format;
  std::string_view name;         // as --format names it
  std::string_view description;  // as a reason names a file in it: "a JPL Horizons answer"
  LineRecogniser recognise_line;
  // The format whose files this one's also look like by their header (a Horizons table of
  // orbital elements is a Horizons answer too): its signature then outweighs that
  // format's, where the two would otherwise be refused as lines of both. kAuto for none.
  ListingFormat refines;
  // A document of this format (the Horizons API's JSON, a VOTable) begins with the
  // mark `document_mark` (its first byte that is not blank), and `recognise_document`
  // tells it from the file's first `document_bytes` bytes (or all of it, when shorter),
  // before any line is cut. The bytes past the mark are read only for a file that
  // begins with it, so a listing on a pipe is read as its lines come. 0 and nullptr for
  // a format told only line by line.
  char document_mark;
  bool (*recognise_document)(std::string_view first_bytes);
  std::size_t document_bytes;
  // Whether a document of this mark that no format's rule tells is read by this format
  // (whose reader then says why it is not one of its own); one format a mark at most.
  bool reads_untold_documents;
  // The reader. Throws Failure when the file holds no table of this format.
  std::unique_ptr<TableReader> (*make_reader)(ReaderInput input);
  // What --help says a file of this format is, when more than `description`.
  std::string_view help = {};
  // Whether a file told to be in this format by its lines is watched to its end for
  // the lines of another table format (watched_file.h). Not a file of orbital
  // elements, whose rows are computed rather than read from its lines, and whose
  // lines (a million in MPCORB.DAT) would each cost its own rule again.
  bool watched_for_other_tables = true;
};

// Every table format, in the order recognition asks them.
std::span<const TableFormat> table_formats();

// The entry of `format`, or nullptr for `auto` and `listing`.
const TableFormat* table_format(ListingFormat format);

}  // namespace quillmap

#endif  // QUILLMAP_SOURCES_TABLE_FORMATS_H_
