#ifndef QUILLMAP_SERVICES_MPC_TABLE_H_
#define QUILLMAP_SERVICES_MPC_TABLE_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "listing/line_recognition.h"
#include "listing/numbered_lines.h"
#include "listing/table_reader.h"
#include "listing/table_row.h"
#include "services/held_rows.h"
#include "services/mpc_page_text.h"

namespace quillmap {

// A page of the Minor Planet Center's ephemeris service or of its confirmation pages
// (the NEO Confirmation Page and the Possible Comet Confirmation Page, which answer
// alike), or its table pasted as text, read row by row. A page whose first byte that
// is not blank is '<' is HTML: the table stands inside <pre>, read through
// MpcPageText. Every line is read with its typographic signs folded (U+2212 '-', a
// no-break space a blank), and a row's columns are counted from its date, so a row
// pasted after blanks reads as it was printed.
//
// A table begins at its heading ("R.A. (J2000) Decl."), or, pasted without it, at its
// first line laid out as a row (as is_mpc_row, stars allowed for the position). The
// heading tells the layout of the rows: a confirmation page's names the elongation
// "Elong."; without a heading the first row tells. In a table every line that begins
// "YYYY MM DD" is a row, read in its columns (1-based). The ephemeris service's:
//   1-17 "YYYY MM DD hhmmss" (the hour is kept; a date or time that does not exist
//        is a LineFailure "row without a readable date");
//   19-38 the position, in one of the service's display options:
//        "HH MM SS.s sDD MM SS" (sexagesimal, the service's default: RA to 0.1 s,
//        Dec to 1"), "HH MM SS.ss sDD MM SS.s" (19-41, to 0.01 s and 0.1"; every
//        later column then moves 3 to the right), "HH MM.m sDD MM" (to 0.1 min and
//        1'), or decimal units: hours ending in column 27, degrees ending in 36;
//   57-61 the elongation, with a blank on each side; 70-73 the magnitude (V, or m1
//        for a comet), with a blank before it: the motion that follows may fill the
//        columns from 74 on.
// The confirmation pages':
//   1-15 "YYYY MM DD hhmm", or "YYYY MM DD hh" and two blanks for hourly steps; 17 a
//        blank or '*';
//   19-38 the position "HH MM SS.s sDD MM SS", then the elongation in 40-44 and V in
//        47-50, each with a blank on either side; or decimal hours in 18-24 and
//        degrees in 26-32, the elongation and V the two words after them.
// A position whose value cannot be read ("** ** **.*", 60 seconds or minutes, 24 h or
// more, a declination beyond 90 degrees, an exponent) is left empty; a position laid
// out in none of its table's forms, or a tab or control byte in a row, is a
// LineFailure "row that does not fit the MPC table". An elongation or magnitude that
// holds no number ("****", "N/A") or runs into the gap beside it is missing. Positions
// are J2000.
//
// A table cut short is LineFailure "table cut short" at its line, the cut row no
// row: a last row without its line end, a row of a table with a heading that ends
// before the magnitude's columns, a page whose <pre> is never closed.
//
// The object of a table is the name the page prints in bold above it ("2P/Encke",
// "1994 XG", "P22dnTN") and the designation on the line above its heading ("0002P",
// "J94X00G"). `object` (--object) chooses the first table whose object answers to it
// as ObjectNames tells (the bold name as printed, the designation as it stands).
// A page of several tables without `object` is refused (Failure) with their names;
// so is a page where `object` names none of its tables. To refuse a page of several
// tables before any row is given, the rows of the first are held (up to
// kMaxHeldRows) until the page ends.
class MpcTable : public TableReader {
 public:
  static constexpr std::size_t kMaxHeldRows = 50000;

  // `object` (--object) selects one object of an answer that holds several.
  explicit MpcTable(std::unique_ptr<NumberedLines> lines,
                    std::optional<std::string> object = std::nullopt);
  ~MpcTable() override;

  // Throws Failure at the end of a page without a table, its reason the page's
  // message ("No object found with the name ...") where one is found ("not an MPC
  // ephemeris page" when neither the service's title nor a heading is there). A
  // heading without rows is an empty table: nullptr, no failure.
  const TableRow* next_row() override;
  std::uint64_t line_number() const override { return line_number_; }
  bool tells_row_lines() const override { return true; }
  std::uint64_t row_line() const override { return row_line_; }
  std::optional<Equinox> equinox() const override {
    return Equinox{Equinox::Kind::kJulian, 2000.0};
  }

 private:
  enum class Rows { kHeld, kGiven, kSkipped };
  struct Table {
    std::string name;  // for a reason: "2P/Encke (0002P)", or "the table at line N"
    bool named = false;
    bool matches = false;  // object_ names it
  };

  // Reads on to the next row of a table whose rows are kept, into row_; false at the
  // end of the page.
  bool read_row();
  // Turns the line just read into table_text_ (and outside_text_ in HTML).
  void take_line(std::string_view line);
  // Starts a table at the current line: at its heading, whose words tell the layout of
  // its rows, or without one, in the layout of its first row (`confirmation`).
  void begin_table(std::optional<std::string_view> heading, bool confirmation = false);
  // The checks at the end of the page; throws when it is refused.
  void finish_page();
  // Reads the row in `text` into row_. Throws LineFailure when it does not fit.
  void read_row_fields(std::string_view text);
  // Notes what a line outside the table may tell about a page without rows.
  void note_page_text(std::string_view text);
  [[noreturn]] void fail_at_line(const char* reason);

  std::unique_ptr<NumberedLines> lines_;
  std::optional<std::string> object_;
  std::optional<bool> html_;  // known at the first line that is not blank
  MpcPageText page_text_;
  bool title_seen_ = false;
  std::string table_text_;
  bool unusual_bytes_ = false;  // table_text_ holds a byte that is no printable ASCII
  std::string outside_text_;
  std::string designation_;  // the first word of the last table line that is no row
  std::string message_;

  std::size_t table_count_ = 0;
  Table first_table_;
  std::string table_names_;     // "2P/Encke, (433) Eros", for a reason
  Rows rows_ = Rows::kSkipped;  // what becomes of the current table's rows
  bool table_has_heading_ = false;
  bool confirmation_ = false;  // the current table is a confirmation page's
  bool chosen_ = false;        // a table that object_ names has begun
  bool rows_given_ = false;    // a row has been given
  bool page_ended_ = false;
  HeldRows held_{kMaxHeldRows};  // given once the page ends, or they grow too many
  std::uint64_t line_number_ = 0;
  std::uint64_t row_line_ = 0;  // the line of the last row read
  TableRow row_;
  std::vector<std::string_view> words_;
};

// True for a line laid out as a row of either layout above, after any blanks before
// its date: its date in columns 1-17, a blank, and a readable position in one of the
// forms, or the stars the MPC prints for a position it has not. A fixed-column
// listing's data line ("YYYY MM DD HH" and blanks in 14-19) is none.
bool is_mpc_row(std::string_view line);

// What `line` (its typographic signs folded) tells of an MPC page: a signature when it
// holds a service's title ("Minor Planet Ephemeris Service", "Minor Planet
// Ephemerides", "NEO Confirmation Page", "Possible Comet Confirmation Page"), a
// confirmation page's heading ("R.A. (J2000) Decl.  Elong.") or the line above its
// table ("Get the observations or orbits."); a heading when it holds the ephemeris
// service's ("R.A. (J2000) Decl."), which a listing may carry too; a row when
// is_mpc_row holds.
Recognition recognise_mpc_line(std::string_view line, unsigned& memory);

}  // namespace quillmap

#endif  // QUILLMAP_SERVICES_MPC_TABLE_H_
