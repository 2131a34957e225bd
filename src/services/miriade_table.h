#ifndef QUILLMAP_SERVICES_MIRIADE_TABLE_H_
#define QUILLMAP_SERVICES_MIRIADE_TABLE_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "astronomy/equinox.h"
#include "listing/table_reader.h"
#include "listing/table_row.h"
#include "platform/file_system.h"
#include "services/miriade_targets.h"

namespace quillmap {

// The answer of IMCCE's Miriade ephemeris service (ephemcc, -mime=votable): a VOTable
// of any version (1.1 to 1.4), with or without a namespace prefix, parsed with expat
// (miriade_xml_feed.h) in blocks. Fields are found by their FIELD elements, never by
// position (miriade_header.h):
//   the date: "Date" (ucd time.epoch), a Julian date in UTC, plain or with an exponent
//     ("2.461025113368e6");
//   the position: ucd pos.eq.ra and pos.eq.dec, sexagesimal ("h:m:s", "h min s";
//     "d:m:s", "deg arcmin arcsec") or decimal degrees, the pair referring to one frame:
//     a COOSYS, or the STC coordinates (a GROUP) whose coordinate system names it;
//   the magnitude: "Mv" or "VMag", else its UCD; the elongation: "Elongation" or
//     "Elong.", else its UCD.
// Positions are taken only as astrometric equatorial J2000: the frame ICRS, or FK5 of
// equinox J2000 (FK5 of any other equinox is refused), and the frame type, where given,
// a J2000 one. The whole answer is read before its first row is given, so an answer of
// several targets is refused before any row; the rows of the one table read are held,
// at most kMaxHeldRows (Miriade gives at most 5,000 dates a target).
class MiriadeTable : public TableReader {
 public:
  static constexpr std::size_t kMaxHeldRows = kMiriadeMaxHeldRows;

  // Reads `file` (kept open by the caller; `peeked` are its first bytes, already read)
  // to its end. Throws Failure when the answer holds no table that can be read: the
  // service's message for a QUERY_STATUS of ERROR; expat's message and line for
  // malformed XML before the table; the reason for coordinates that are not equatorial
  // RA and Dec (rectangular, local, hour-angle or ecliptic ones), a frame that is not
  // J2000, dates that are not UTC, or a field missing; for several tables of targets
  // when `object` selects none of them, and for a table of over kMaxHeldRows rows.
  // `object` (--object) selects the table of one target by the names ObjectNames gives
  // its targetName, targetNumber and targetOtherName ("P/Encke").
  MiriadeTable(InputFile& file, std::string peeked,
               std::optional<std::string> object = std::nullopt);
  ~MiriadeTable() override;

  // After the rows read before it, throws LineFailure for a row that does not fit its
  // table (a cell missing or too many, an element inside a row, no readable date), for
  // malformed XML after the table began (expat's message) and for an answer cut short
  // ("table cut short"). A row dated outside years 0 to 9999 is skipped. A position
  // that cannot be read, or lies off the sky, is left empty.
  const TableRow* next_row() override;
  // The line where the row last given (or the row that failed) begins; after malformed
  // XML, the line expat names.
  std::uint64_t line_number() const override;
  std::optional<Equinox> equinox() const override {
    return Equinox{Equinox::Kind::kJulian, 2000.0};
  }

 private:
  class Parser;
  std::unique_ptr<Parser> parser_;
};

// The bytes at the start of a file that is_miriade_answer needs: the service names
// itself within its first kilobyte.
inline constexpr std::size_t kMiriadeSignatureBytes = 4096;

// True for the start of an answer of Miriade: well-formed XML (as far as it goes) whose
// root element is VOTABLE (with any prefix), holding an INFO whose value names IMCCE
// ("Provided by IMCCE/CNRS/OBSPM"), a PARAM "Collection" of "Miriade..." or a RESOURCE
// named "Miriade...", before its first TABLE. `first_bytes`: the first kMiriadeSignatureBytes of
// the file, or all of it.
bool is_miriade_answer(std::string_view first_bytes);

}  // namespace quillmap

#endif  // QUILLMAP_SERVICES_MIRIADE_TABLE_H_
