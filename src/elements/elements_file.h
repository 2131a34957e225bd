#ifndef QUILLMAP_ELEMENTS_ELEMENTS_FILE_H_
#define QUILLMAP_ELEMENTS_ELEMENTS_FILE_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "elements/named_elements.h"
#include "listing/numbered_lines.h"

namespace quillmap {

// The kinds of file of orbital elements.
enum class ElementsFormat {
  kMpcComets,  // CometEls.txt: one MPC comet line each
  kMpcOrbits,  // MPCORB.DAT (its header ending in a line of dashes), NEA.txt, one line
  kHorizons,   // a Horizons ELEMENTS answer, text or CSV
  kSbdb,       // an answer of the SBDB API (JSON)
};

// The format of a file of elements, told by its first line that is not blank: '{' an
// SBDB answer; an MPC comet line; an MPC orbit line; a line of Horizons' header ("API
// SOURCE: NASA/JPL Horizons", "JPL/HORIZONS", "Target body name:", "$$SOE"), or a line
// of an MPCORB.DAT header, which the header's end (a line of dashes) tells. Nothing
// for a file that none of these begins within kMaxElementsHeaderBytes. The lines read
// are given again from the first.
std::optional<ElementsFormat> elements_format(NumberedLines& lines);

// Reads the file of elements `lines` from its first line and gives the elements of the
// object `object` names (--object; see ObjectChoice), the file's only one when none is
// asked, with the line they stand on. Every object's line is read and checked, so a
// broken line is found wherever it stands. From a Horizons answer of several rows, the
// row whose epoch is nearest `epoch_jd`. Blank lines between an MPC file's lines are
// passed over. Throws LineFailure for a line that cannot be read (the reader's reason)
// and Failure for a file with no elements, an object not found or not one, as the
// readers do.
NamedElements read_elements_file(NumberedLines& lines, const std::optional<std::string>& object,
                                 double epoch_jd);

// One object of a file of elements as it stands in the file: its elements and names,
// whether its line is a comet's (else a minor planet's), and, of an MPC line, its
// first 12 columns, which hold its packed designation (empty for other files).
struct FileObject {
  NamedElements named;
  bool comet = false;
  std::string packed_columns;
};

// Reads the file of elements `lines` from its first line, as read_elements_file does,
// and gives every object it holds to `each`, in the file's order. A line of an MPC file
// that cannot be read is given to `refused` (its number and the reader's reason) and
// the reading goes on. Throws Failure for a file with no elements, and as the file's
// reading does; what `each` or `refused` throws ends the reading.
void read_each_object(NumberedLines& lines, double epoch_jd,
                      const std::function<void(FileObject)>& each,
                      const std::function<void(std::uint64_t, const std::string&)>& refused);

// The elements of the SBDB answer `text`, held whole (a JSON answer may be one line of
// any length), chosen as read_elements_file chooses; their line is 1.
NamedElements read_elements_answer(std::string_view text, const std::optional<std::string>& object);

// The bytes of lines read, at most, before the first line of elements or the end of
// a header.
inline constexpr std::size_t kMaxElementsHeaderBytes = 1 << 20;

}  // namespace quillmap

#endif  // QUILLMAP_ELEMENTS_ELEMENTS_FILE_H_
