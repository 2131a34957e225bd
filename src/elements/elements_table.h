#ifndef QUILLMAP_ELEMENTS_ELEMENTS_TABLE_H_
#define QUILLMAP_ELEMENTS_ELEMENTS_TABLE_H_

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "astronomy/calendar.h"
#include "elements/computed_rows.h"
#include "elements/ephemeris_window.h"
#include "elements/named_elements.h"
#include "listing/numbered_lines.h"
#include "listing/table_reader.h"
#include "listing/table_row.h"
#include "orbit/elements_ephemeris.h"
#include "orbit/orbital_elements.h"
#include "platform/file_system.h"

namespace quillmap {

// Where the body is seen at an hour of UTC, asked for hours in increasing order.
using PlaceAtHour = std::function<ObservedPlace(const CalendarHour& utc)>;
// The places of the orbit that elements give.
using PlaceOfElements = std::function<PlaceAtHour(const OrbitalElements& elements)>;

// The places an ElementsEphemeris of the elements computes, from the geocentre or from
// `site`.
PlaceAtHour place_of_orbit(const OrbitalElements& elements);
PlaceAtHour place_of_orbit_seen_from(const OrbitalElements& elements, const ObserverSite& site);

// The places of the orbit the elements give as `computed` asks: seen from its site,
// and each told to its sink.
PlaceOfElements place_of_computed_rows(const ComputedRows& computed);

// The rows of one window (--from, --to, --step) computed from a file of orbital
// elements (elements_file.h): one row per step from `from` up to and including `to`,
// at whole hours of UTC, each with the right ascension, declination, elongation and
// magnitude of its place. Positions are J2000.0 (ICRF). A row dated outside the years a
// catalog holds (listing/kept_years.h) is given with its date alone: no place is
// computed for it, and the source leaves it out and counts it. The file is read, the object
// chosen and its elements checked at the first next_row(), before any place is
// computed; line_number() is then that of the elements (or of the line that failed).
class ElementsTable : public TableReader {
 public:
  // The file's lines, or, for an SBDB answer, its text held whole, the object asked for
  // (--object) and the window. Throws UsageFailure for a window of more than
  // kMaxElementsRows rows, or of none in the years a catalog holds.
  ElementsTable(std::unique_ptr<NumberedLines> lines, std::optional<std::string> object,
                EphemerisWindow window, PlaceOfElements place_of = place_of_orbit);
  ElementsTable(std::string sbdb_answer, std::optional<std::string> object, EphemerisWindow window,
                PlaceOfElements place_of = place_of_orbit);
  // The rows of one object already read from its file (read_each_object), as a table
  // of its file that chose it gives them; its line is the object's.
  ElementsTable(NamedElements object, EphemerisWindow window,
                PlaceOfElements place_of = place_of_orbit);
  ~ElementsTable() override;

  // Throws as read_elements_file does at the first call, then as the place does.
  const TableRow* next_row() override;
  std::uint64_t line_number() const override {
    return elements_line_ ? elements_line_ : lines_ ? lines_->number() : 1;
  }
  std::optional<Equinox> equinox() const override {
    return Equinox{Equinox::Kind::kJulian, 2000.0};
  }

  // For a comet's elements without non-gravitational terms (the MPC's lines have no
  // place for them): that its rows are computed without them.
  std::optional<std::string> computation_note() const override;

  // The elements the rows are computed from, once the first row was asked for.
  const std::optional<OrbitalElements>& elements() const { return elements_; }

 private:
  std::unique_ptr<NumberedLines> lines_;      // nothing for an SBDB answer or an object read
  std::optional<NamedElements> object_read_;  // the object read, until the first row
  std::string answer_;
  std::optional<std::string> object_;
  EphemerisWindow window_;
  PlaceOfElements place_of_;
  PlaceAtHour place_;
  std::optional<OrbitalElements> elements_;
  std::uint64_t elements_line_ = 0;
  long day_ = 0;  // the next row's modified Julian day
  int hour_ = 0;  // and hour
  std::uint64_t rows_left_ = 0;
  TableRow row_;
};

// The note ElementsTable::computation_note gives for `elements`: for a comet's elements
// without non-gravitational terms, that its rows are computed without them; else nothing.
std::optional<std::string> computation_note_of(const OrbitalElements& elements);

// The most rows one window computes: a step of an hour over 1,140 years. Two
// centuries of hourly rows (the catalog's whole span) are 1.75 million.
inline constexpr std::uint64_t kMaxElementsRows = 10'000'000;

// The number of rows `window` gives: every step from its start up to and including
// its end.
std::uint64_t window_rows(const EphemerisWindow& window);

// How the rows of `window` fall about the years a catalog holds: how many come before
// them, within them and after them.
struct WindowRowsByYears {
  std::uint64_t before = 0;
  std::uint64_t kept = 0;
  std::uint64_t after = 0;
};
WindowRowsByYears window_rows_by_years(const EphemerisWindow& window);

// The table a file of elements gives for the object asked for (--object) and the
// window (--from, --to, --step), its rows computed as `computed` asks, as
// --format=elements or the telling of a file's format makes it. Throws UsageFailure when
// there is no window, or one ElementsTable refuses.
std::unique_ptr<TableReader> make_elements_table(std::unique_ptr<NumberedLines> lines,
                                                 const std::optional<std::string>& object,
                                                 const std::optional<EphemerisWindow>& window,
                                                 const ComputedRows& computed = {});
// The same for an SBDB answer held whole.
std::unique_ptr<TableReader> make_elements_table(std::string sbdb_answer,
                                                 const std::optional<std::string>& object,
                                                 const std::optional<EphemerisWindow>& window,
                                                 const ComputedRows& computed = {});

// Reads on from `file` onto `peeked` (its first bytes, already read) up to
// kMaxSbdbAnswerBytes + 1 bytes in all: an SBDB answer whole, or enough to tell it is
// too large to be one. Throws Failure when the file cannot be read.
void read_elements_answer(InputFile& file, std::string& peeked);

}  // namespace quillmap

#endif  // QUILLMAP_ELEMENTS_ELEMENTS_TABLE_H_
