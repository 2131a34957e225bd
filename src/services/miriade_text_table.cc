/*
 * Reads a whole text answer in the constructor and hands out its rows afterwards. Header lines go
 * to a Block, which collects the target, the frame and the place of each column; the first row
 * after them settles whether that target is the one wanted and whether its layout can be read.
 * Rows of the wanted target are parsed into held_, and a bad row is stored behind them instead of
 * thrown at once. That lets a second table met later still refuse the answer before a row is
 * given. next_row() then only takes from held_.
 */
#include "services/miriade_text_table.h"

#include <cmath>
#include <utility>
#include <vector>

#include "base/failure_and_stop.h"
#include "designations/object_names.h"
#include "services/miriade_rows.h"
#include "text/ascii_case.h"
#include "text/digit_shape.h"

namespace quillmap {

namespace {

constexpr std::string_view kTitle = "Solar system object ephemeris by IMCCE";

bool is_iso_date_and_time(std::string_view word) {
  return begins_with_digit_shape(word, "dddd-dd-ddTdd:dd");
}

// The body of a header line ("# Comet: P/Encke" is "Comet: P/Encke"), or nothing for a
// line that is none.
std::optional<std::string_view> header_body(std::string_view line) {
  // Blanks go first, so an indented "#" still counts as a header. A bare "#" gives an empty body,
  // not nullopt: it is a header line that says nothing.
  line = trim_blanks(line);
  if (line.empty() || line.front() != '#') return std::nullopt;
  return trim_blanks(line.substr(1));
}

}  // namespace

// One target's header, as its lines tell it, and the layout of its rows.
struct MiriadeTextTable::Block {
  bool titled = false;
  std::string target;
  ObjectNames names;
  std::string frame, coordinates, time_scale;
  // Grows as the headings are laid out; each column index below is its value when that heading was
  // met.
  std::size_t words = 0;  // of a row
  std::optional<std::size_t> date, ra, dec, magnitude, elongation;
  bool headings = false;
  bool has_rows = false;

  void note(std::string_view body) {
    if (starts_with_ignoring_ascii_case(body, kTitle)) {
      titled = true;
    } else if (titled && target.empty() && !starts_with_ignoring_ascii_case(body, "Flag:") &&
               !starts_with_ignoring_ascii_case(body, "Ticket:")) {
      // "Comet: P/Encke  (2P)", "Asteroid: 3552 Don Quixote", "Planet 11 Sun".
      target = body;
      // With a colon the name is what follows it, "P/Encke  (2P)"; without one the first word is
      // taken as the kind of body, so "Planet 11 Sun" gives "11 Sun". A single word stays whole.
      const std::size_t colon = body.find(':');
      std::string_view name = colon == std::string_view::npos ? body : body.substr(colon + 1);
      if (colon == std::string_view::npos) {
        const std::size_t blank = body.find(' ');
        if (blank != std::string_view::npos) name = body.substr(blank + 1);
      }
      target = trim_blanks(name);
      names.add_printed(target);
    } else if (contains_ignoring_ascii_case(body, "coordinates") &&
               (starts_with_ignoring_ascii_case(body, "Astrometric") ||
                starts_with_ignoring_ascii_case(body, "Apparent") ||
                starts_with_ignoring_ascii_case(body, "Mean"))) {
      // This branch comes before the next because a frame line such as "Astrometric J2000
      // coordinates" also contains "coordinates" and would otherwise be taken for the coordinate
      // type.
      frame = body;
    } else if (contains_ignoring_ascii_case(body, "coordinates") && coordinates.empty()) {
      coordinates = body;
    } else if (starts_with_ignoring_ascii_case(body, "Date ") && !headings) {
      // Only the first heading line is laid out; a second would add its widths to the same word
      // count and no row would fit.
      lay_out(body);
    }
  }

  // The columns the headings name: the date (with its time scale), R.A and Dec. of
  // three words each, every other heading one word.
  void lay_out(std::string_view body) {
    // Set even when columns turn out to be missing, so that the first row leads to refusal() and
    // its precise reason, not to the message for an answer without a table.
    headings = true;
    std::vector<std::string_view> headings_read;
    split_words(body, headings_read);
    // Turns headings into word positions in a row. "Date UTC R.A Dec. Distance V.Mag Phase Elong."
    // puts the date at 0, RA at 1 to 3, Dec at 4 to 6, the distance at 7, the magnitude at 8 and
    // the elongation at 10, which makes 11 words.
    for (std::size_t i = 0; i < headings_read.size(); ++i) {
      const std::string_view heading = headings_read[i];
      if (equal_ignoring_ascii_case(heading, "Date") && !date) {
        date = words;
        // The time scale is a word of the headings with no word of its own in the rows, so it is
        // consumed here without widening the row.
        if (i + 1 < headings_read.size()) time_scale = headings_read[++i];
        words += 1;
      } else if (equal_ignoring_ascii_case(heading, "R.A") ||
                 equal_ignoring_ascii_case(heading, "R.A.") ||
                 equal_ignoring_ascii_case(heading, "RA")) {
        ra = words;
        words += 3;
      } else if (equal_ignoring_ascii_case(heading, "Dec.") ||
                 equal_ignoring_ascii_case(heading, "Dec") ||
                 equal_ignoring_ascii_case(heading, "DE")) {
        dec = words;
        words += 3;
      } else {
        if (equal_ignoring_ascii_case(heading, "V.Mag") ||
            equal_ignoring_ascii_case(heading, "Mv") ||
            equal_ignoring_ascii_case(heading, "VMag")) {
          magnitude = words;
        } else if (equal_ignoring_ascii_case(heading, "Elong.") ||
                   equal_ignoring_ascii_case(heading, "Elongation")) {
          elongation = words;
        }
        words += 1;
      }
    }
  }

  // The reason the rows cannot be read, if there is one.
  std::optional<std::string> refusal() const {
    // Tested before the general check below, which would also refuse "Ecliptic coordinates" but
    // with advice about the wrong option. The frame is searched too, since a line such as "Mean
    // ecliptic coordinates" is stored there.
    if (contains_ignoring_ascii_case(coordinates, "ecliptic") ||
        contains_ignoring_ascii_case(frame, "ecliptic")) {
      return "the answer holds ecliptic coordinates, not equatorial RA and Dec: ask Miriade for "
             "the equator as the reference plane (-rplane=1)";
    }
    // A header without a coordinate line passes here and is judged by its RA and Dec headings.
    if (!coordinates.empty() && !starts_with_ignoring_ascii_case(coordinates, "Equatorial")) {
      return "the answer holds '" + one_line_reason(coordinates) +
             "', not equatorial RA and Dec: ask Miriade for spherical equatorial coordinates "
             "(-tcoor=1)";
    }
    if (!date) return std::string("headings without the date");
    if (!ra || !dec) {
      return "headings without the right ascension and declination (R.A, Dec.): ask Miriade "
             "for spherical equatorial coordinates (-tcoor=1)";
    }
    if (!equal_ignoring_ascii_case(time_scale, "UTC")) {
      return "dates in " + one_line_reason(time_scale) +
             ", not UTC: ask Miriade for UTC (-tscale=UTC)";
    }
    if (frame.empty()) return std::string("positions without their frame");
    // Both tests are needed: J2000 must be named, and a frame that also speaks of the date is
    // refused.
    if (!contains_ignoring_ascii_case(frame, "J2000") ||
        contains_ignoring_ascii_case(frame, "date")) {
      return "positions of the frame '" + one_line_reason(frame) +
             "', not J2000: ask Miriade for astrometric J2000 (-teph=1)";
    }
    return std::nullopt;
  }
};

MiriadeTextTable::MiriadeTextTable(std::unique_ptr<NumberedLines> lines,
                                   std::optional<std::string> object)
    : object_(std::move(object)) {
  read_answer(std::move(lines));
}

MiriadeTextTable::~MiriadeTextTable() = default;

void MiriadeTextTable::read_answer(std::unique_ptr<NumberedLines> lines) {
  Block block;
  bool selected_seen = false;  // a selected target's rows began
  bool reading = false;        // ... and they are this block's
  MiriadeTargets targets;
  std::string message;  // lines that are neither header nor row, before any table
  std::vector<std::string_view> words;
  std::string plain;
  std::optional<HeldFailure> row_failure;  // thrown after the rows held
  try {
    while (const std::optional<std::string_view> line = lines->next()) {
      if (trim_blanks(*line).empty()) continue;
      if (const std::optional<std::string_view> body = header_body(*line)) {
        // A header line after rows opens the next target, so nothing of the previous layout may
        // carry over. Before any row, header lines keep adding to the same block.
        if (block.has_rows) {
          block = Block{};
          reading = false;
        }
        block.note(*body);
        continue;
      }
      if (!block.headings) {
        // The size is tested before the line is added, so the text may pass 1000 by the length of
        // its last line.
        if (message.size() < 1000) message += std::string(*line) + "\n";
        continue;
      }
      const std::uint64_t number = lines->number();
      if (!block.has_rows) {
        block.has_rows = true;
        // Added at a block's first row, so a target with a header but no rows is not counted.
        targets.add(block.target.empty() ? "a target without a name" : block.target);
        // Without an object every target is wanted, which is why a second table then ends in the
        // refusal below. The layout of a target that is not wanted is never judged.
        if (!object_ || block.names.answers_to(*object_)) {
          if (selected_seen) {
            held_.drop();
            throw Failure(targets.several_tables(object_));
          }
          if (const std::optional<std::string> reason = block.refusal()) throw Failure(*reason);
          selected_seen = true;
          reading = true;
          held_.start();
        }
      }
      // After a bad row the lines are still read, though not parsed, because another wanted table
      // further on must refuse the whole answer.
      if (!reading || row_failure) continue;
      split_words(*line, words);
      // The exact count is what keeps the column indexes and the three-word spans below within the
      // row.
      if (words.size() != block.words) {
        row_failure =
            HeldFailure{"a row of " + std::to_string(words.size()) +
                            " words where its headings give " + std::to_string(block.words),
                        number};
        continue;
      }
      TableRow row;
      const JulianDateReading date = read_miriade_date(words[*block.date], row, plain);
      if (date == JulianDateReading::kUnreadable) {
        row_failure = HeldFailure{"row without a readable date", number};
        continue;
      }
      // Such a row is left out without a failure, and the rows after it are read as usual.
      if (date == JulianDateReading::kOutsideCalendar) continue;
      row.ra_hours = parse_sexagesimal(std::span(words).subspan(*block.ra, 3));
      // Right ascension must lie from 0 up to but not including 24 hours. A value out of range is
      // cleared and the row kept; the negated test also clears a NaN.
      if (row.ra_hours && !(*row.ra_hours >= 0.0 && *row.ra_hours < 24.0)) row.ra_hours.reset();
      row.dec_degrees = parse_sexagesimal(std::span(words).subspan(*block.dec, 3));
      if (row.dec_degrees && !(std::fabs(*row.dec_degrees) <= 90.0)) row.dec_degrees.reset();
      if (block.magnitude) row.magnitude = parse_decimal(words[*block.magnitude]);
      if (block.elongation) row.elongation_degrees = parse_decimal(words[*block.elongation]);
      // Tested before the row is held, so the refusal comes at the row that would pass the limit,
      // and the rows held so far are given up.
      if (held_.full()) {
        held_.drop();
        throw Failure(miriade_too_many_rows());
      }
      held_.hold(row, number);
    }
  } catch (const LineFailure& failure) {
    // Before the wanted table began there are no rows to give first, so the failure goes straight
    // out. Afterwards it waits behind the rows held, unless an earlier bad row already has that
    // place.
    if (!selected_seen) throw;
    if (!row_failure) row_failure = HeldFailure{failure.what(), lines->number()};
  }
  held_.release(std::move(row_failure));
  if (selected_seen) return;
  // Reached only when no wanted table was met; the count tells an answer of other targets from one
  // without rows.
  if (object_ && targets.count() > 0) throw Failure(targets.none_named(*object_));
  if (block.headings) return;  // a table of no rows
  const std::string said = one_line_reason(message);
  // Text outside any table, such as "Unknown target: a:Nothing", becomes the reason itself.
  throw Failure(said.empty() ? "a Miriade text answer without its table" : said);
}

const TableRow* MiriadeTextTable::next_row() { return held_.next(line_); }

Recognition recognise_miriade_text_line(std::string_view line, unsigned& /*memory*/) {
  if (const std::optional<std::string_view> body = header_body(line)) {
    return starts_with_ignoring_ascii_case(*body, kTitle) ? Recognition::kSignature
                                                          : Recognition::kNothing;
  }
  std::vector<std::string_view> words;
  split_words(line, words);
  // Seven is one word of date and three each for RA and Dec; further columns are allowed. A row
  // with a Julian date is not recognised here, though the reader accepts it.
  if (words.size() < 7 || !is_iso_date_and_time(words[0])) return Recognition::kNothing;
  const bool position = parse_sexagesimal(std::span(words).subspan(1, 3)) &&
                        parse_sexagesimal(std::span(words).subspan(4, 3));
  return position ? Recognition::kRow : Recognition::kNothing;
}

}  // namespace quillmap
