#ifndef QUILLMAP_SERVICES_MIRIADE_TEXT_TABLE_H_
#define QUILLMAP_SERVICES_MIRIADE_TEXT_TABLE_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "astronomy/equinox.h"
#include "listing/line_recognition.h"
#include "listing/numbered_lines.h"
#include "listing/table_reader.h"
#include "listing/table_row.h"
#include "services/held_rows.h"
#include "services/miriade_targets.h"

namespace quillmap {

// The answer of IMCCE's Miriade ephemeris service as text (ephemcc, -mime=text): a
// header of lines that begin with "#" (the service's title "Solar system object
// ephemeris by IMCCE", the target, "Astrometric J2000 coordinates", "Equatorial
// coordinates (RA, DEC)", the column headings "Date UTC  R.A  Dec.  Distance  V.Mag
// Phase  Elong. ...", their units), then one row a line, its values in the order of the
// headings, cut at blanks: the date (ISO, "2016-09-14T00:00:00.00", or a Julian date),
// the right ascension and declination in three words each, one word for every other
// column. Positions are J2000. The whole answer is read before its first row is given,
// the rows of the one target read held (at most kMaxHeldRows), so an answer of several
// targets (a header again after rows) is refused before any row.
class MiriadeTextTable : public TableReader {
 public:
  static constexpr std::size_t kMaxHeldRows = kMiriadeMaxHeldRows;

  // Throws Failure when the answer holds no table that can be read: positions that
  // are not astrometric or mean J2000, coordinates that are not equatorial, dates not
  // in UTC, headings without the date or position; several targets when `object`
  // (--object, by ObjectNames of the target line) selects none of them.
  MiriadeTextTable(std::unique_ptr<NumberedLines> lines,
                   std::optional<std::string> object = std::nullopt);
  ~MiriadeTextTable() override;

  // After the rows before it, throws LineFailure for a row whose words do not fit its
  // headings or whose date does not read.
  const TableRow* next_row() override;
  std::uint64_t line_number() const override { return line_; }
  std::optional<Equinox> equinox() const override {
    return Equinox{Equinox::Kind::kJulian, 2000.0};
  }

 private:
  struct Block;
  void read_answer(std::unique_ptr<NumberedLines> lines);

  std::optional<std::string> object_;
  HeldRows held_{kMaxHeldRows};  // the rows of the target read, then its row's failure
  std::uint64_t line_ = 0;
};

// The rule of a Miriade text answer: its title line is its signature; a line that
// begins with an ISO date and time followed by a right ascension and a declination in
// three words each is one of its rows.
Recognition recognise_miriade_text_line(std::string_view line, unsigned& memory);

}  // namespace quillmap

#endif  // QUILLMAP_SERVICES_MIRIADE_TEXT_TABLE_H_
