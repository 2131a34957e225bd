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

namespace quillmap {

// The answer of IMCCE's Miriade ephemeris service (ephemcc, -mime=votable): a VOTable,
// parsed with expat as a stream, the file read in blocks and each row of its TABLEDATA
// handed out as it is parsed, so memory stays flat on any input. Fields are found by
// their FIELD elements, never by position:
//   the date: "Date" (ucd time.epoch), a Julian date in UTC (PARAM Time_Scale);
//   the position: ucd pos.eq.ra and pos.eq.dec, "h m s" and "d m s" (unit h:m:s and d:m:s)
//     or degrees, the pair referring to one COOSYS; in coordinates "dedicated to the
//     observation" the pair RAJ2000, DECJ2000;
//   the magnitude: "Mv" or "VMag"; the elongation: "Elongation".
// Positions are taken only as astrometric equatorial J2000: the COOSYS of the pair ICRS or
// eq_FK5 of J2000, and the frameType PARAM, where given, a J2000 frame.
class MiriadeTable : public TableReader {
 public:
  // Reads `file` (kept open by the caller; `peeked` are its first bytes, already read)
  // up to the first row of its table. Throws Failure when the answer holds no table
  // that can be read: the service's message for a QUERY_STATUS of ERROR; expat's message
  // and line for malformed XML; the reason for coordinates that are not equatorial RA
  // and Dec (rectangular, local, hour-angle or ecliptic ones), a frame that is not J2000,
  // dates that are not UTC, or a field missing. `object` (--object) selects the table of
  // one target (its targetName or targetNumber, in any case) of an answer that holds
  // several.
  MiriadeTable(InputFile& file, std::string peeked,
               std::optional<std::string> object = std::nullopt);
  ~MiriadeTable() override;

  // Throws LineFailure for a row that does not fit its table (a cell missing or too many,
  // an element inside a row, no readable date), for malformed XML after the table began
  // (expat's message), for an answer cut short ("table cut short") and for a second
  // table of another target when none was selected. A row dated outside years 0 to 9999
  // is skipped. A position that cannot be read, or lies off the sky, is left empty.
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
// root element is VOTABLE (in any namespace), holding an INFO whose value names IMCCE
// ("Provided by IMCCE/CNRS/OBSPM") or a RESOURCE named "Miriade...", before its first
// TABLE. `first_bytes`: the first kMiriadeSignatureBytes of the file, or all of it.
bool is_miriade_answer(std::string_view first_bytes);

}  // namespace quillmap

#endif  // QUILLMAP_SERVICES_MIRIADE_TABLE_H_
