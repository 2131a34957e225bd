/*
 * Turns the heading line of a Horizons table into the places of the fields a row reader takes. The
 * heading is first cut into named columns, byte spans in text or field indices in CSV; in text the
 * presence flags are then carved out of the field after the last date. One pass over the names
 * picks the columns, and the choice between positions and magnitudes waits until it ends, so that
 * it does not hang on their order.
 */
#include "services/horizons_layout.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/failure_and_stop.h"
#include "text/words.h"

namespace quillmap {

namespace {

// The frame a position heading names: astrometric (ICRF, J2000, FK4/B1950) or
// apparent ("a-app", "a-appar", "a-apparent", "r-app").
struct Frame {
  Equinox equinox;
  bool astrometric;
};

// None for a name without a known mark, which makes the caller pass over that column. The part
// "-app" covers the longer apparent spellings too.
std::optional<Frame> frame_of(std::string_view name) {
  if (holds_part(name, "FK4") || holds_part(name, "B1950")) {
    return Frame{{Equinox::Kind::kBesselian, 1950.0}, true};
  }
  if (holds_part(name, "ICRF") || holds_part(name, "J2000")) {
    return Frame{{Equinox::Kind::kJulian, 2000.0}, true};
  }
  if (holds_part(name, "-app")) return Frame{{Equinox::Kind::kOfDate, 0.0}, false};
  return std::nullopt;
}

struct NamedColumn {
  std::string name;
  HorizonsColumn column;
};

// The fields of a heading: named by its comma-separated names in CSV; in text each
// word's span runs from the end of the word before it to its own end.
std::vector<NamedColumn> heading_columns(std::string_view heading, bool csv) {
  std::vector<NamedColumn> columns;
  if (csv) {
    std::size_t index = 0;
    // With <=, a comma at the end still gives its empty last field: "a,b," has three. Rows are
    // held to this count.
    for (std::size_t start = 0; start <= heading.size(); ++index) {
      std::size_t comma = heading.find(',', start);
      if (comma == std::string_view::npos) comma = heading.size();
      columns.push_back(
          {std::string(trim_blanks(heading.substr(start, comma - start))), {index, 0}});
      start = comma + 1;
    }
    return columns;
  }
  // In "Date  RA" the spans are 0 to 4 and 4 to 8, so a value wider than its heading word still
  // falls in its span.
  std::size_t span_start = 0;
  std::size_t i = 0;
  while (i < heading.size()) {
    while (i < heading.size() && (heading[i] == ' ' || heading[i] == '\t')) ++i;
    const std::size_t word_start = i;
    while (i < heading.size() && heading[i] != ' ' && heading[i] != '\t') ++i;
    if (i == word_start) break;
    columns.push_back({std::string(heading.substr(word_start, i - word_start)), {span_start, i}});
    span_start = i;
  }
  return columns;
}

}  // namespace

HorizonsLayout horizons_layout(std::string_view heading, bool csv, HorizonsAngles angles,
                               std::optional<Equinox>& equinox) {
  HorizonsLayout layout;
  layout.headed = true;
  layout.csv = csv;
  layout.angles = angles;
  std::vector<NamedColumn> columns = heading_columns(heading, csv);
  // The presence flags stand between the last date and the span of the field after it.
  std::size_t last_date = columns.size();
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (columns[i].name.starts_with("Date")) last_date = i;
  }
  // With no date, last_date is the number of columns and this fails. A next span of 18 to 40 gives
  // flags 19 to 22 and leaves 22 to 40 to the field. The span holds at least a blank and one byte,
  // so the flags may come out short or empty, but never end before they begin.
  if (!csv && last_date + 1 < columns.size()) {
    HorizonsColumn& next = columns[last_date + 1].column;
    const std::size_t first = next.first + 1;
    const std::size_t end = std::min(first + 3, next.end - 1);
    layout.flags = HorizonsColumn{first, end};
    next.first = end;
  }
  struct Pair {
    HorizonsColumn ra, dec;
    bool one_column;
    Frame frame;
  };
  std::optional<Pair> astrometric, apparent;
  std::optional<HorizonsColumn> t_mag;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const std::string_view name = columns[i].name;
    if (name.starts_with("Date")) {
      if (holds_part(name, "JD")) {
        if (!layout.julian_date) layout.julian_date = columns[i].column;
      } else if (!layout.calendar_date) {
        layout.calendar_date = columns[i].column;
      }
    } else if (name == "APmag") {
      if (!layout.magnitude) layout.magnitude = columns[i].column;
    } else if (name == "T-mag") {
      // Set aside, as an APmag may still follow and is preferred.
      if (!t_mag) t_mag = columns[i].column;
    } else if (name == "S-O-T") {
      if (!layout.elongation) layout.elongation = columns[i].column;
    } else if (name.starts_with("R.A.")) {
      const std::optional<Frame> frame = frame_of(name);
      if (!frame) continue;
      std::optional<Pair> pair;
      if (holds_part(name, "DEC")) {
        pair = Pair{columns[i].column, columns[i].column, true, *frame};
      } else if (i + 1 < columns.size() && columns[i + 1].name.starts_with("DEC") &&
                 frame_of(columns[i + 1].name) &&
                 frame_of(columns[i + 1].name)->equinox == frame->equinox) {
        // The DEC must stand right after its R.A. and share its equinox, so that coordinates of
        // two frames are never paired.
        pair = Pair{columns[i].column, columns[i + 1].column, false, *frame};
      }
      if (!pair) continue;
      std::optional<Pair>& kept = frame->astrometric ? astrometric : apparent;
      if (!kept) kept = pair;
    }
  }
  if (!layout.magnitude) layout.magnitude = t_mag;
  const std::optional<Pair>& positions = astrometric ? astrometric : apparent;
  if (!layout.calendar_date && !layout.julian_date) {
    throw Failure("the Horizons table has no date column");
  }
  if (!positions) throw Failure("the Horizons table has no right ascension and declination");
  layout.right_ascension = positions->ra;
  layout.declination = positions->dec;
  layout.pair_in_one_column = positions->one_column;
  // Written only after both checks above, so a heading that is refused leaves the caller's equinox
  // as it was.
  equinox = positions->frame.equinox;
  bool far = false;  // a CSV field past the 64th is read
  for (const std::optional<HorizonsColumn>& column :
       {layout.calendar_date, layout.julian_date, std::optional(layout.right_ascension),
        std::optional(layout.declination), layout.magnitude, layout.elongation, layout.flags}) {
    if (!column) continue;
    layout.row_end = std::max(layout.row_end, column->end);
    // Fields 0, 3 and 4 give 1 + 8 + 16 = 25. A shift by 64 or more is undefined, hence the test.
    if (csv) layout.csv_fields_wanted |= column->first < 64 ? std::uint64_t{1} << column->first : 0;
    far |= column->first >= 64;
  }
  // Cleared after the loop, since a later column below 64 would set its bit again.
  if (far) layout.csv_fields_wanted = 0;  // every field split
  // CSV columns have an end of 0, so the maximum taken above says nothing here; the row reader
  // compares this count with each row's fields.
  if (csv) layout.row_end = columns.size();
  return layout;
}

}  // namespace quillmap
