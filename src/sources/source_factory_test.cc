/*
 * Checks how a text is told as one of the ephemeris formats, opened and read. Texts built in
 * memory and real sample answers go through read_source, and the SourceReading it returns is
 * compared: format, rows, line numbers and failure. For a fixed-column listing the expected rows
 * come from listing_rows, so both paths must agree; for the table formats the cases mostly spell
 * out the expected reason and line. Several tests repeat a text in different block sizes, since
 * the result must not depend on where a read ends. Two tests call open_ephemeris_source directly
 * to see the exception itself. The shared texts have fixed line counts, on which the expected line
 * numbers rest.
 */
#include "sources/source_factory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "listing/listing_reader.h"
#include "services/horizons_table.h"
#include "sources/format_recognition.h"
#include "testing/memory_file_system.h"
#include "testing/source_test_support.h"

namespace quillmap {

namespace {

using Lines = std::vector<std::string>;
using Numbers = std::vector<std::uint64_t>;

const std::string kHorizonsTable =
    " Date__(UT)__HR:MN     R.A._____(ICRF)_____DEC\n"
    "***********************************************\n"
    "$$SOE\n"
    " 2024-Jan-01 00:00     19 46 09.09 -27 49 55.2\n"
    "$$EOE\n";

const std::string kMpcHeading =
    "Date       UT      R.A. (J2000) Decl.    Delta     r     El.    Ph.   V\n";
// The date is written with blanks, so the first '-' in the row is the sign of the declination and
// the first blank follows the year. The test of typographic signs finds the characters it replaces
// by these two facts.
const std::string kMpcRow =
    "2018 07 30 174614 23 06 24.8 -05 08 06   3.181   4.026  141.6   9.0  22.6\n";
// Enough to tell the file as the MPC's but not to give a table, so a file of this line alone has
// its format told and then fails at opening.
const std::string kMpcTitle = "<title>Minor Planet Ephemeris Service: Query Results</title>\n";

// The right ascension ends in column 27 and the declination in column 37, the last columns of the
// two position fields (20-27 and 29-37) that the refusals below name. The line ends in CR LF, so
// it also mixes line ends when joined to the other samples.
const std::string kListingLine = "2024 01 01 00       13.3948   -5.8550\r\n";

}  // namespace

// The names must match exactly: a capital letter, a trailing blank or a missing last letter gives
// nullopt rather than the nearest format.
TEST(SourceFactory, ParsesTheFormatNames) {
  EXPECT_EQ(parse_listing_format("auto"), ListingFormat::kAuto);
  EXPECT_EQ(parse_listing_format("listing"), ListingFormat::kListing);
  EXPECT_EQ(parse_listing_format("horizons"), ListingFormat::kHorizons);
  EXPECT_EQ(parse_listing_format("mpc"), ListingFormat::kMpc);
  for (const char* name : {"", "Auto", "HORIZONS", "mpc ", "json", "csv", "horizon"}) {
    EXPECT_EQ(parse_listing_format(name), std::nullopt) << name;
  }
  // Name and parser must be inverses for these four formats, so that a name printed by the program
  // can be given back to it.
  for (const ListingFormat format : {ListingFormat::kAuto, ListingFormat::kListing,
                                     ListingFormat::kHorizons, ListingFormat::kMpc}) {
    EXPECT_EQ(parse_listing_format(listing_format_name(format)), format);
  }
}

// The rows, their numbers and the failure must equal those of listing_rows for the same text,
// whether the format is told or asked. Recognition reads lines ahead, and the cases aim at what
// that could lose or change: the lines held, blank lines, a BOM, mixed line ends and a last line
// without its end.
TEST(SourceFactory, AListingIsReadExactlyAsTheReaderReadsIt) {
  const std::string pallas = source_file("examples/PALLAS.TXT");
  // With an empty sample both sides would agree on no rows and the case would prove nothing, so
  // the test stops here.
  ASSERT_FALSE(pallas.empty());
  // Grows by 13 bytes a turn until it is longer than twice what recognition holds, so the first
  // dated line of the listing comes well after the limit and the format has to be settled without
  // it.
  std::string long_header;
  while (long_header.size() <= 2 * kMaxRecognitionBytes) long_header += "header line\r\n";
  // Several cases put $$SOE or the MPC's heading after a line dated as a listing's: the dated line
  // has decided by then, and the later marks must not change the format.
  const struct {
    const char* what;
    std::string contents;
  } cases[] = {
      {"a shipped listing", pallas},
      {"a listing without a data line", "no data\r\n1999 01 01 00\r\n\r\n2200 01 01 00"},
      {"header lines beyond what is held", long_header + pallas},
      {"a data line first", "2024 01 01 00       13.3948   -5.8550\r\n$$SOE\r\n"},
      {"the marks after a data line", "2024 01 01 00\nR.A. (J2000) Decl.\n$$SOE\n"},
      {"a year too large to read first", "9e99 01 01 00\r\n$$SOE\r\n"},
      {"line ends of every kind and a BOM",
       "\xEF\xBB\xBFone\rtwo\nthree\r\n\n2024 01 01 00\r\n\n2024 01 02 00"},
      {"the rows after the lines held", "head\r\n\r\n" + kListingLine + kListingLine},
      {"Ephemeris / without Target body name:", "Ephemeris / notes\r\n2024 01 01 00"},
      {"the MPC's heading over the listing's columns",
       "Date       UT      R.A. (J2000) Decl.    Delta     r     Elong. Phase    V\r\n"
       "                   h  m  s     d  '  \"\r\n"
       "2000 01 01 00        1.4012  -43.2065   2.6589   5.9697  66.2   57.2 18.3\r\n"},
      {"an empty file", ""},
      {"blanks only", "  \r\n\t\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ListingRows expected = listing_rows(c.contents);
    for (const ListingFormat format : {ListingFormat::kAuto, ListingFormat::kListing}) {
      // A block of 1 byte parts CR from LF and splits the three bytes of the BOM, 7 bytes ends
      // reads at shifting places within lines, and 4096 holds many lines at once.
      for (const std::size_t block : {1, 7, 4096}) {
        // Reading the long texts a byte at a time would take too long, so they are read in the two
        // larger blocks.
        if (block == 1 && c.contents.size() > 100000) continue;
        const SourceReading reading = read_source(c.contents, format, block);
        EXPECT_EQ(reading.format, ListingFormat::kListing);
        EXPECT_EQ(reading.failure, expected.failure);
        EXPECT_EQ(reading.lines, expected.lines);
        EXPECT_EQ(reading.line_numbers, expected.numbers);
        // A listing states no equinox, so the source must report none rather than a default.
        EXPECT_EQ(reading.equinox, std::nullopt);
      }
    }
  }
}

// Each case: what `auto` tells, and the reason the opening or the reading fails with.
TEST(SourceFactory, AutoTellsTheFormatByTheFirstRuleThatHolds) {
  const std::string bom = "\xEF\xBB\xBF";
  // The cases follow the precedence of the rules. A brace as the first character that is not blank
  // wins even over a $$SOE inside the text, while "x{" is no brace first and leaves the decision
  // to the $$SOE below it. $$SOE must be the whole line: with a blank before it, the text falls to
  // the listing.
  const struct {
    const char* what;
    // The texts decided by their NULs give their length, because a std::string made from a bare
    // literal ends at the first NUL. In "\0002" the octal escape takes three digits at most, so it
    // is a NUL and then the character 2. A hex escape has no such limit, so a literal is broken
    // after "\xFE" when a digit follows.
    std::string contents;
    // kAuto here means that no format was told: the text is in UTF-16 or UTF-32, or its lines
    // point to two formats at once. Where one format was told and the opening failed later, that
    // format is still reported.
    ListingFormat format;
    // Empty when the text opens and reads to its end. A told format does not imply a table: the
    // API's header with "No matches found." is told as Horizons, and the service's own message
    // becomes the reason.
    std::string failure;
  } cases[] = {
      {"a brace first: the API's JSON", " \r\n {\"result\": \"$$SOE\"}", ListingFormat::kHorizons,
       "not a Horizons API answer"},
      {"a brace after a BOM", bom + "{", ListingFormat::kHorizons, "not a Horizons API answer"},
      {"a brace later is not JSON", "x{\r\n" + kHorizonsTable, ListingFormat::kHorizons, ""},
      {"$$SOE", kHorizonsTable, ListingFormat::kHorizons, ""},
      {"$$SOE before an MPC heading", kHorizonsTable + "R.A. (J2000) Decl.\n",
       ListingFormat::kHorizons, ""},
      {"$$SOE with blanks is not the mark", " $$SOE\n", ListingFormat::kListing, ""},
      {"the API's header without a table",
       "API VERSION: 1.1\nAPI SOURCE: NASA/JPL Horizons API\n\nNo matches found.\n",
       ListingFormat::kHorizons, "No matches found."},
      {"Ephemeris / and Target body name: without a table",
       "Ephemeris / WWW_USER Mon Jan  1 00:00:00 2024 Pasadena, USA\n"
       "Target body name: 1 Ceres (A801 AA)\n",
       ListingFormat::kHorizons, "the Horizons answer holds no ephemeris table ($$SOE)"},
      {"Target body name: alone", "Target body name: 1 Ceres (A801 AA)\n", ListingFormat::kListing,
       ""},
      {"the MPC heading: an empty table", kMpcHeading, ListingFormat::kMpc, ""},
      {"the MPC heading and a row under it", kMpcHeading + kMpcRow, ListingFormat::kMpc, ""},
      {"the MPC page title", kMpcTitle, ListingFormat::kMpc,
       "the MPC page holds no ephemeris table"},
      {"the MPC error page title", "<title>Minor Planet Ephemerides</title>\n", ListingFormat::kMpc,
       "the MPC page holds no ephemeris table"},
      {"the MPC title over a listing's line", kMpcTitle + kListingLine, ListingFormat::kMpc,
       "a line of a fixed-column listing after the lines of an MPC ephemeris page: two tables "
       "in one file; --format tells which to read"},
      {"a Horizons header over MPC rows",
       "API SOURCE: NASA/JPL Horizons API\n$$SOE\n" + kMpcRow + "$$EOE\n", ListingFormat::kAuto,
       "a row of an MPC ephemeris page (line 3) under the header of a JPL Horizons answer "
       "(line 1); --format tells which to read"},
      {"an MPC heading over Horizons rows",
       kMpcHeading + " 2024-Jan-01 00:00     19 46 09.09 -27 49 55.2\n", ListingFormat::kAuto,
       "a row of a JPL Horizons answer (line 2) under the header of an MPC ephemeris page "
       "(line 1); --format tells which to read"},
      {"an MPC title and a Horizons mark", kMpcTitle + "\n" + kHorizonsTable, ListingFormat::kAuto,
       "lines of both an MPC ephemeris page (line 1) and a JPL Horizons answer (line 5); "
       "--format tells which to read"},
      {"UTF-16 by its mark",
       "\xFF\xFE"
       "2\0000\0002\0004\0",
       ListingFormat::kAuto,
       "a text in UTF-16 (little-endian), which is not read: save it as ASCII or UTF-8"},
      {"UTF-16 by its NULs", std::string("\0002\0000\0002\0004\000 \0000\0001", 14),
       ListingFormat::kAuto,
       "a text in UTF-16 (big-endian), which is not read: save it as ASCII or UTF-8"},
      {"UTF-32 by its mark", std::string("\xFF\xFE\0\0{\0\0\0", 8), ListingFormat::kAuto,
       "a text in UTF-32 (little-endian), which is not read: save it as ASCII or UTF-8"},
      {"UTF-32 by its NULs", std::string("\0\0\0{\0\0\0 ", 8), ListingFormat::kAuto,
       "a text in UTF-32 (big-endian), which is not read: save it as ASCII or UTF-8"},
      {"UTF-8 by its mark", bom + kListingLine, ListingFormat::kListing, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // With 1 byte a read, a mark such as $$SOE or a BOM arrives in pieces and has to be recognized
    // all the same.
    for (const std::size_t block : {1, 4096}) {
      const SourceReading reading = read_source(c.contents, ListingFormat::kAuto, block);
      EXPECT_EQ(reading.format, c.format);
      EXPECT_EQ(reading.failure, c.failure);
    }
  }
}

// Rows without their headings go to their reader, which reads them by its own rules.
TEST(SourceFactory, RowsWithoutTheirHeadingsAreToldByTheirShape) {
  // The first line whose shape decides wins: "Ceres" decides nothing, so the MPC row after it
  // does, while a listing's line before an MPC row makes the whole file a listing.
  const struct {
    const char* what;
    std::string contents;
    ListingFormat format;
  } cases[] = {
      {"MPC rows", kMpcRow + kMpcRow, ListingFormat::kMpc},
      {"MPC rows after a line of text", "Ceres\n" + kMpcRow, ListingFormat::kMpc},
      {"Horizons rows with their leading blank", " 2024-Jan-01 00:00     19 46 09.09 -27 49 55.2\n",
       ListingFormat::kHorizons},
      {"Horizons rows without it", "2024-Jan-01 00:00     19 46 09.09 -27 49 55.2\n",
       ListingFormat::kHorizons},
      {"a Horizons row in degrees", "2024-Jan-01 00:00     296.53788 -27.83200\n",
       ListingFormat::kHorizons},
      {"a listing's line first, then MPC rows", kListingLine + kMpcRow, ListingFormat::kListing},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The format alone is compared, since whether rows without a heading can be read is up to the
    // reader of that format.
    EXPECT_EQ(read_source(c.contents).format, c.format);
  }
}

// Rows in the MPC's NEOCP and PCCP layouts, typed by hand from the layouts those pages
// write (no real answer of theirs is kept yet): the hours, minutes and seconds from
// column 18 or 19, and the decimal form.
const std::string kNeocpRows =
    "2024 01 05 0000   01 45 30.0 +05 23 12  105.2  20.8\n"
    "2024 01 05 0100   01 45 32.2 +05 23 40  105.3  20.8\n";
// Here the hours start in column 18, so a listing's columns 20-27 would hold " 45 30.1": the
// minutes and seconds, which a reader of listings could take for a right ascension of 45.
const std::string kNeocpRowsFromColumn18 = "2024 01 05 0000  13 45 30.1 -12 03 04  105.2  20.8\n";
// The right ascension fills columns 18-24 and the declination starts in column 27, so a listing's
// columns 20-27 would hold ".6915  +", without the whole hours and with the sign of the next
// field.
const std::string kPccpDecimalRows = "2024 01 05 00    01.6915  +05.123  105.2  20.8\n";

// A dated line that no table format's rule claims is the listing's only when its
// position fields are laid out as a listing writes them; any other is refused, never
// read in the listing's columns, while --format=listing still reads it.
TEST(SourceFactory, DatedLinesOfNoKnownLayoutAreRefusedNotReadAsAListing) {
  // The refusals keep a wrong number from passing as a position. In "2024 01 05 00      13.3948
  // -5.8550" the minus sign stands in column 28, between the two fields; cut at columns 29-37 the
  // declination would read 5.8550, with its sign lost. The message therefore names the columns,
  // the column where the word starts and the text that was cut.
  const struct {
    const char* what;
    // A line longer than 40 characters is quoted in the reason by its first 40 and "...", as in
    // the case with n.a.; the shorter ones are quoted whole.
    std::string contents;
    std::string failure;  // empty: told and read as the listing
  } cases[] = {
      {"a table in hours, minutes and seconds", "Ceres\n2024 01 05 07   01 45 30.0 +05 23 12\n",
       "line 2 \"2024 01 05 07   01 45 30.0 +05 23 12\" is dated as a listing's row, but columns "
       "20-27 hold several words (\"45 30.0 \"): a row of no table this program "
       "reads; --format=listing reads the file by the listing's rules"},
      {"a decimal table one column early", "2024 01 05 00      13.3948 -5.8550\n",
       "line 1 \"2024 01 05 00      13.3948 -5.8550\" is dated as a listing's row, but a word "
       "runs into columns 29-37 from column 28 (\"5.8550\"): a row of no table this program "
       "reads; --format=listing reads the file by the listing's rules"},
      {"no number where the position stands",
       "2024-01-05T00:00:00.000 n.a.    n.a.     12.5 13.1 99.9 1.0 and more words to cut\n",
       "line 1 \"2024-01-05T00:00:00.000 n.a.    n.a.    ...\" is dated as a listing's row, but "
       "a word runs into columns 20-27 from column 19 (\".000 n.a\"): a row of no table this "
       "program reads; "
       "--format=listing reads the file by the listing's rules"},
      {"a minus sign of U+2212 in a listing's column",
       "2024 01 01 00       13.3948   \xE2\x88\x92"
       "5.8550\n",
       "line 1 \"2024 01 01 00       13.3948   \xE2\x88\x92"
       "5.8550\" is dated as a listing's row, but "
       "columns 29-37 hold no number (\"  \xE2\x88\x92"
       "5.8550\"): a row of no table this program reads; --format=listing reads the file by the "
       "listing's rules"},
      // The listing's own lines, however odd, stay the listing's.
      {"short lines", "2024\n2024 01 01 00\n2024 01 01 00       13.3948\n", ""},
      {"a declination typed a column late", "2025 01 01 00       13.3948    -5.8550\n", ""},
      {"numbers in every form numeric_prefix reads",
       "2024 01 01 00        +1E1      -.5\n2024 01 01 00         6.    9.5D-1\n", ""},
      {"a listing's line a column late before a data line",
       " 2024 01 05 00       13.3948   -5.8550\n" + kListingLine, ""},
      {"CR-only line ends", "Pallas\r2024 01 01 00       13.3948   -5.8550\r2024 01 02 00\r", ""},
      {"a position too large to read", "2024 01 01 00         9E99   10.0000\n", ""},
      {"a year too large to read", "9e99 01 01 00   01 45 30.0 +05 23 12\n", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const SourceReading reading = read_source(c.contents);
    const ListingRows expected = listing_rows(c.contents);
    // Being accepted means giving the same rows and the same failure as the listing's own reader,
    // odd values included. The declination typed a column late ends in column 38, past the field,
    // and yet its line stays the listing's.
    if (c.failure.empty()) {
      EXPECT_EQ(reading.format, ListingFormat::kListing);
      EXPECT_EQ(reading.failure, expected.failure);
      EXPECT_EQ(reading.lines, expected.lines);
    } else {
      // A refused file is told as no format and gives no row, so nothing of it can reach the
      // output.
      EXPECT_EQ(reading.format, ListingFormat::kAuto);
      EXPECT_EQ(reading.failure, c.failure);
      EXPECT_TRUE(reading.lines.empty());
    }
    // The reason offers --format=listing, so that way has to work on every one of these texts:
    // asked for, the listing's reader takes the file as it would without any check of its layout.
    const SourceReading as_listing = read_source(c.contents, ListingFormat::kListing);
    EXPECT_EQ(as_listing.lines, expected.lines);
    EXPECT_EQ(as_listing.failure, expected.failure);
  }
}

// The MPC's pasted rows, whatever their layout, are never read in the listing's columns:
// the MPC's reader reads them, or, for a layout its rule does not claim, they are refused.
TEST(SourceFactory, NeocpAndPccpRowsAreNeverReadAsAListing) {
  for (const std::string& rows : {kNeocpRows, kNeocpRowsFromColumn18, kPccpDecimalRows}) {
    SCOPED_TRACE(rows);
    const SourceReading reading = read_source(rows);
    EXPECT_NE(reading.format, ListingFormat::kListing);
    // Either outcome is accepted here: told as the MPC's, with no demand on the rows, or refused
    // with the reason that ends in the offer of --format=listing.
    if (reading.format != ListingFormat::kMpc) {
      EXPECT_TRUE(
          reading.failure.ends_with("--format=listing reads the file by the listing's rules"))
          << reading.failure;
    }
  }
}

// The rules see a pasted line with its typographic signs folded back to ASCII.
TEST(SourceFactory, RowsPastedWithTypographicSignsAreToldByTheirShape) {
  // U+2212 is three bytes in UTF-8 and the no-break space below is two, each in the place of one
  // ASCII byte. Unless they are folded first, the fields after them stand two bytes or one byte
  // too far right for a rule that goes by columns.
  std::string minus_row = kMpcRow;
  minus_row.replace(minus_row.find('-'), 1, "\xE2\x88\x92");
  std::string nbsp_row = kMpcRow;
  nbsp_row.replace(nbsp_row.find(' '), 1, "\xC2\xA0");
  for (const std::string& row : {minus_row, nbsp_row}) {
    SCOPED_TRACE(row);
    // The row is tried twice over without a heading, where its shape alone must tell the format,
    // and then under the heading, where it must not upset what the heading told.
    EXPECT_EQ(read_source(row + row).format, ListingFormat::kMpc);
    EXPECT_EQ(read_source(kMpcHeading + row).format, ListingFormat::kMpc);
  }
  std::string horizons = kHorizonsTable;
  // The search is for "-27" because the first '-' of the table belongs to the date 2024-Jan-01.
  // The count of 1 replaces the sign and leaves the digits.
  horizons.replace(horizons.find("-27"), 1, "\xE2\x88\x92");
  // Skips the 6 bytes of "$$SOE\n" as well, which leaves the row and $$EOE: with the mark gone,
  // the shape of the row has to tell the format.
  EXPECT_EQ(read_source(horizons.substr(horizons.find("$$SOE\n") + 6)).format,
            ListingFormat::kHorizons);
}

// A table followed by a table of another format is two tables, refused at the second's
// first line, naming both: before the first row is given when the reader's first
// reading reaches it, else when a row after it is read ahead. The format asked reads
// its own table alone.
TEST(SourceFactory, ATableFollowedByATableOfAnotherFormatIsRefused) {
  // At least four of the reader's default blocks of rows, so the second table lies beyond the
  // reader's first reading and is met while later rows are read ahead.
  std::string many_mpc_rows;
  while (many_mpc_rows.size() < 4 * ListingReader::kDefaultBlockBytes) many_mpc_rows += kMpcRow;
  // Exact, as the text is made of whole rows. It is the number of the last MPC row's line, and
  // $$SOE, the third line of the table after it, is then on line many + 3.
  const std::uint64_t many = many_mpc_rows.size() / kMpcRow.size();
  const std::string horizons_answer = "API SOURCE: NASA/JPL Horizons API\n" + kHorizonsTable;
  const struct {
    const char* what;
    std::string contents;
    // Also the format auto must tell: the first table decides, and the second one makes the
    // reading fail without changing the format.
    ListingFormat asked;  // the format read under --format
    std::string failure;  // under auto
    std::uint64_t failure_line;
    // The number of rows in the first table, all of which must come when its format is asked for.
    std::size_t rows_asked;
  } cases[] = {
      {"MPC rows, then a Horizons table", kMpcRow + kMpcRow + "\n" + kHorizonsTable,
       ListingFormat::kMpc,
       "a line of a JPL Horizons answer after the lines of an MPC ephemeris page from line 1: "
       "two tables in one file; --format tells which to read",
       6, 2},
      {"an MPC page, then a Horizons answer", kMpcHeading + kMpcRow + horizons_answer,
       ListingFormat::kMpc,
       "a line of a JPL Horizons answer after the lines of an MPC ephemeris page from line 2: "
       "two tables in one file; --format tells which to read",
       3, 1},
      {"a Horizons table, then MPC rows", kHorizonsTable + "\n" + kMpcRow + kMpcRow,
       ListingFormat::kHorizons,
       "a line of an MPC ephemeris page after the lines of a JPL Horizons answer from line 4: "
       "two tables in one file; --format tells which to read",
       7, 1},
      {"MPC rows pasted with U+2212, then Horizons rows",
       "2018 07 30 174614 23 06 24.8 \xE2\x88\x92"
       "05 08 06   3.181\n"
       " 2024-Jan-01 00:00     19 46 09.09 -27 49 55.2\n",
       ListingFormat::kMpc,
       "a line of a JPL Horizons answer after the lines of an MPC ephemeris page from line 1: "
       "two tables in one file; --format tells which to read",
       2, 1},
      {"a Horizons table after many MPC rows", many_mpc_rows + kHorizonsTable, ListingFormat::kMpc,
       "a line of a JPL Horizons answer after the lines of an MPC ephemeris page from line 1: "
       "two tables in one file; --format tells which to read",
       many + 3, many},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const std::size_t block : {1, 4096}) {
      if (block == 1 && c.contents.size() > 10000) continue;
      const SourceReading reading = read_source(c.contents, ListingFormat::kAuto, block);
      EXPECT_EQ(reading.format, c.asked);
      EXPECT_EQ(reading.failure, c.failure);
      EXPECT_TRUE(reading.line_failure);
      EXPECT_EQ(reading.failure_line, c.failure_line);
      // Strictly fewer rows than the table holds: the failure has to come before the last of them
      // is given, so a caller does not see a whole table and only then the refusal.
      EXPECT_LT(reading.lines.size(), c.rows_asked);
    }
    // With the format asked, the other table's lines are passed over without a failure, which is
    // what the reason promises when it points to --format.
    const SourceReading asked = read_source(c.contents, c.asked);
    EXPECT_EQ(asked.failure, "");
    EXPECT_EQ(asked.lines.size(), c.rows_asked);
  }
}

// A fixed-column listing after a table is a second table as well: refused at its first
// data line, before any record, never read as a row the table's reader cannot read.
TEST(SourceFactory, AListingAfterATableIsRefusedAsASecondTable) {
  const struct {
    const char* what;
    std::string contents;
    ListingFormat told;
    std::string first;
    std::uint64_t line;
  } cases[] = {
      {"MPC rows, then a listing", kMpcRow + kMpcRow + kListingLine, ListingFormat::kMpc,
       "an MPC ephemeris page from line 1", 3},
      {"a Horizons table, then a listing", kHorizonsTable + kListingLine, ListingFormat::kHorizons,
       "a JPL Horizons answer from line 4", 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const SourceReading reading = read_source(c.contents);
    EXPECT_EQ(reading.format, c.told);
    EXPECT_EQ(reading.failure, "a line of a fixed-column listing after the lines of " + c.first +
                                   ": two tables in one file; --format tells which to read");
    EXPECT_EQ(reading.failure_line, c.line);
    EXPECT_TRUE(reading.lines.empty());
  }
}

// Past the bytes read while the format is told, the lines are watched as the reader
// cuts them; a line within the Horizons table's own marks, or one the MPC reader read as
// its row, is the reader's. A line of another format is still refused at that line:
// within the marks when the reader fails at it (before any row while the rows are held),
// after the table, and as the file's last line without its end, wherever the first
// reads end.
TEST(SourceFactory, ALineOfAnotherTableIsRefusedPastTheFirstBlock) {
  const std::string row = " 2024-Jan-01 00:00     19 46 09.09 -27 49 55.2\n";
  const std::string heading =
      " Date__(UT)__HR:MN     R.A._____(ICRF)_____DEC\n"
      "***********************************************\n"
      "$$SOE\n";
  const auto times = [](const std::string& line, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) text += line;
    return text;
  };
  // Rows of about two default blocks, so the foreign line after them lies beyond the first block
  // read.
  const std::size_t past_block = 2 * ListingReader::kDefaultBlockBytes / row.size();
  const std::size_t mpc_past_block = 2 * ListingReader::kDefaultBlockBytes / kMpcRow.size();
  // More rows than the Horizons reader holds back, so by the time it meets the foreign line it may
  // have given some. This is the case that allows rows before the failure.
  const std::size_t past_held = HorizonsTable::kMaxHeldRows + 10;
  // Without the line feed the row ends with the file, so it must be looked at even though no line
  // end completes it.
  const std::string unended_mpc_row = kMpcRow.substr(0, kMpcRow.size() - 1);
  const std::string after_horizons =
      "a line of an MPC ephemeris page after the lines of a JPL Horizons answer from line 4: "
      "two tables in one file; --format tells which to read";
  const std::string after_mpc =
      "a line of a JPL Horizons answer after the lines of an MPC ephemeris page from line 2: "
      "two tables in one file; --format tells which to read";
  const struct {
    const char* what;
    std::string contents;
    ListingFormat format;
    std::string failure;
    std::uint64_t failure_line;
    std::size_t rows_before;  // given before the refusal, at most
  } cases[] = {
      {"within the marks, the rows held",
       heading + times(row, past_block) + kMpcRow + row + "$$EOE\n", ListingFormat::kHorizons,
       after_horizons, 4 + past_block, 0},
      {"within the marks, past the rows held",
       heading + times(row, past_held) + kMpcRow + row + "$$EOE\n", ListingFormat::kHorizons,
       after_horizons, 4 + past_held, past_held},
      {"after the table", heading + times(row, past_block) + "$$EOE\n\n" + kMpcRow,
       ListingFormat::kHorizons, after_horizons, 6 + past_block, 0},
      {"the last line, without its end",
       heading + times(row, past_block) + "$$EOE\n" + unended_mpc_row, ListingFormat::kHorizons,
       after_horizons, 5 + past_block, 0},
      {"between the MPC rows", kMpcHeading + times(kMpcRow, mpc_past_block) + row + kMpcRow,
       ListingFormat::kMpc, after_mpc, 2 + mpc_past_block, 0},
      {"after the MPC rows, the last line without its end",
       kMpcHeading + times(kMpcRow, mpc_past_block) + row.substr(0, row.size() - 1),
       ListingFormat::kMpc, after_mpc, 2 + mpc_past_block, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const std::size_t block : {7, 4096}) {
      // The text made to pass the held rows can be very long, and reading it 7 bytes at a time
      // would slow the test, so a text over a million bytes is read in the large block alone.
      if (block == 7 && c.contents.size() > 1'000'000) continue;
      SCOPED_TRACE(block);
      const SourceReading reading = read_source(c.contents, ListingFormat::kAuto, block);
      EXPECT_EQ(reading.format, c.format);
      EXPECT_EQ(reading.failure, c.failure);
      EXPECT_TRUE(reading.line_failure);
      EXPECT_EQ(reading.failure_line, c.failure_line);
      // An upper limit, because how many rows are out when the line is met depends on how far the
      // reader has read ahead. Where the limit is 0, the failure must come before any row.
      EXPECT_LE(reading.lines.size(), c.rows_before);
    }
  }
}

// Nothing in a real answer of one format is taken for a line of another.
TEST(SourceFactory, ARealAnswerIsOneTable) {
  // One real answer each of Horizons and the MPC, and one shipped listing. Their headers and notes
  // hold much free text, none of which may pass for a line of another format and stop the reading.
  for (const char* path :
       {"data/astroquery/jplhorizons/ceres_ephemerides.txt",
        "data/astroquery/mpc/2P_ephemeris_500-a-t.html", "examples/PALLAS.TXT"}) {
    SCOPED_TRACE(path);
    const std::string answer = source_file(path);
    ASSERT_FALSE(answer.empty());
    const SourceReading reading = read_source(answer);
    EXPECT_EQ(reading.failure, "");
    EXPECT_FALSE(reading.lines.empty());
  }
}

// A document that no rule tells is never read as a listing without data lines, which
// would empty the catalog. A VOTable whose prefix is bound to no namespace (Miriade's
// real answer with the declaration taken out) is still Miriade's by its own elements.
TEST(SourceFactory, ADocumentOfNoFormatIsNotAnEmptyListing) {
  std::string unbound = source_file("data/astroquery/imcce/3552_coordtype1.dat");
  const std::string declaration = " xmlns:vot='http://www.ivoa.net/xml/VOTable/v1.3'";
  // If the declaration were missing from the sample, erase would be called with npos and throw, so
  // the test stops here with a clear failure instead.
  ASSERT_NE(unbound.find(declaration), std::string::npos);
  unbound.erase(unbound.find(declaration), declaration.size());
  const SourceReading votable = read_source(unbound);
  EXPECT_EQ(votable.format, ListingFormat::kMiriade);
  EXPECT_EQ(votable.failure, "");
  // The namespace declaration must make no difference to the rows: the answer without it gives the
  // same ones as the untouched answer.
  EXPECT_EQ(votable.lines,
            read_source(source_file("data/astroquery/imcce/3552_coordtype1.dat")).lines);

  const std::string page = "<html><body>Error</body></html>\n";
  const SourceReading reading = read_source(page);
  EXPECT_EQ(reading.format, ListingFormat::kAuto);
  EXPECT_TRUE(reading.lines.empty());
  // Two facts make the refusal: the text begins with '<', and no line is dated 2000 to 2199. The
  // "<Pallas>" text further down begins with '<' too but has a dated line, so it is read as a
  // listing.
  EXPECT_EQ(reading.failure,
            "a document beginning with '<' that no format reads, and no listing: it has no line "
            "dated 2000 to 2199; --format tells which to read");
  // As a listing, it is one without data lines.
  EXPECT_EQ(read_source(page, ListingFormat::kListing).failure, "");
  // A listing whose header begins with the mark is still a listing.
  const SourceReading listing = read_source("<Pallas>\n" + kListingLine);
  EXPECT_EQ(listing.format, ListingFormat::kListing);
  // The header line gives no row, so the expected rows are those of the data line alone.
  EXPECT_EQ(listing.lines, listing_rows(kListingLine).lines);
}

// A format given switches off the telling: the text goes to that format's reader even when its
// content plainly belongs to another, and a mismatch shows as that reader's own failure, with the
// format still reported as asked.
TEST(SourceFactory, AFormatGivenIsReadAsSuch) {
  const SourceReading as_listing = read_source(kHorizonsTable, ListingFormat::kListing);
  EXPECT_EQ(as_listing.format, ListingFormat::kListing);
  EXPECT_EQ(as_listing.lines, listing_rows(kHorizonsTable).lines);

  const std::string listing = "2024 01 01 00       13.3948   -5.8550\r\n";
  const SourceReading as_horizons = read_source(listing, ListingFormat::kHorizons);
  EXPECT_EQ(as_horizons.format, ListingFormat::kHorizons);
  EXPECT_EQ(as_horizons.failure, "not a Horizons table: no $$SOE");
  const SourceReading as_mpc = read_source(listing, ListingFormat::kMpc);
  EXPECT_EQ(as_mpc.format, ListingFormat::kMpc);
  EXPECT_EQ(as_mpc.failure, "not an MPC ephemeris page");
  // Under auto a leading brace would mean the Horizons API's JSON. Asked as the MPC's, the text is
  // judged as a page and fails as one.
  const SourceReading json_as_mpc = read_source("{\"result\": 1}", ListingFormat::kMpc);
  EXPECT_EQ(json_as_mpc.format, ListingFormat::kMpc);
  EXPECT_EQ(json_as_mpc.failure, "not an MPC ephemeris page");
  // A text in UTF-16 is no listing either.
  const SourceReading wide =
      read_source(std::string("2\0000\0002\0004\0", 8), ListingFormat::kListing);
  // The check of the encoding comes before the format asked, even for a listing, which otherwise
  // takes a text without data lines as an empty one. There is no mark at the start here: the NUL
  // after each digit tells the byte order.
  EXPECT_EQ(wide.failure,
            "a text in UTF-16 (little-endian), which is not read: save it as ASCII or UTF-8");
}

TEST(SourceFactory, AFailureOfTheTableNamesTheFile) {
  MemoryFileSystem files;
  files.add_file("T.TXT", kMpcTitle);
  // The file is opened as T.TXT but passed on as CERES.TXT, so the message shows that the name
  // comes from the argument and not from the file system.
  const auto file = files.open_for_reading("T.TXT");
  try {
    open_ephemeris_source(*file, SourceRequest{}, "CERES.TXT");
    // Reached when nothing was thrown; without it the test would pass although the opening had
    // succeeded.
    ADD_FAILURE() << "opened";
  } catch (const Failure& failure) {
    EXPECT_STREQ(failure.what(), "CERES.TXT: the MPC page holds no ephemeris table");
  }
}

// The numbers of a table's rows and failures are those of the lines of the file, as
// the run reports them.
TEST(SourceFactory, NumbersATablesRowsAndFailuresByTheirLines) {
  const std::string header =
      "API SOURCE: NASA/JPL Horizons API\n"
      " Date__(UT)__HR:MN     R.A._____(ICRF)_____DEC\n"
      "***********************************************\n"
      "$$SOE\n";
  const std::string row = " 2024-Jan-01 00:00     19 46 09.09 -27 49 55.2\n";
  // A row without a position is left out and counted, and reading goes on. The row below, whose
  // month cannot be read, stops the reading at its line instead.
  const std::string no_position = " 2024-Jan-01 01:00     n.a.        -27 49 55.2\n";
  const std::string no_date = " 2024-Xyz-01 00:00     19 46 09.09 -27 49 55.2\n";
  // One byte over the limit, the shortest line that must be refused.
  const std::string too_long(ListingReader::kMaxLineBytes + 1, 'x');
  const struct {
    const char* what;
    std::string contents;
    ListingFormat format;
    Numbers numbers;
    EphemerisSource::RowsLeftOut left_out;
    std::uint64_t failure_line;  // 0: none
  } cases[] = {
      {"rows after the header",
       header + row + row + "$$EOE\n",
       ListingFormat::kAuto,
       {5, 6},
       {},
       0},
      {"after a BOM and CR LF",
       "\xEF\xBB\xBF" + header + row + "\r\n" + row + "$$EOE\n",
       ListingFormat::kAuto,
       {5, 7},
       {},
       0},
      {"a row without a position left out",
       header + row + no_position + row + no_position + "$$EOE\n",
       ListingFormat::kAuto,
       {5, 7},
       {2, 6},
       0},
      {"a failure in a later row",
       header + row + no_date + "$$EOE\n",
       ListingFormat::kAuto,
       {5},
       {},
       6},
      {"a failure in the first row", header + no_date + "$$EOE\n", ListingFormat::kAuto, {}, {}, 5},
      {"a header line too long, told",
       header.substr(0, 34) + too_long + "\n" + header.substr(34),
       ListingFormat::kAuto,
       {},
       {},
       2},
      {"a header line too long, asked",
       "x\n" + too_long + "\n" + header,
       ListingFormat::kHorizons,
       {},
       {},
       2},
      {"an MPC header line too long",
       kMpcTitle + too_long + "\n" + kMpcHeading + kMpcRow,
       ListingFormat::kAuto,
       {},
       {},
       2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const SourceReading reading = read_source(c.contents, c.format);
    EXPECT_EQ(reading.line_numbers, c.numbers);
    EXPECT_EQ(reading.left_out.count, c.left_out.count);
    EXPECT_EQ(reading.left_out.first_line, c.left_out.first_line);
    EXPECT_EQ(reading.line_failure, c.failure_line != 0) << reading.failure;
    EXPECT_EQ(reading.failure_line, c.failure_line);
  }
}

TEST(SourceFactory, ALineFailureBeforeTheFirstRowIsReportedAtItsLine) {
  MemoryFileSystem files;
  files.add_file("T.TXT", "x\n" + std::string(ListingReader::kMaxLineBytes + 1, 'x') + "\n");
  const auto file = files.open_for_reading("T.TXT");
  SourceRequest request;
  request.format = ListingFormat::kHorizons;
  try {
    open_ephemeris_source(*file, request, "T.TXT");
    ADD_FAILURE() << "opened";
  } catch (const LineFailureAtOpening& failure) {
    EXPECT_STREQ(failure.what(), "T.TXT: line 2: longer than 32,750 bytes");
  }
}

TEST(SourceFactory, AListingGivesItsRowsUpToALineTooLongAndThenFails) {
  const std::string contents = "header\r\n" + kListingLine +
                               std::string(ListingReader::kMaxLineBytes + 1, 'x') + "\r\n$$SOE\r\n";
  for (const ListingFormat format : {ListingFormat::kAuto, ListingFormat::kListing}) {
    const SourceReading reading = read_source(contents, format);
    EXPECT_EQ(reading.lines, listing_rows(kListingLine).lines);
    EXPECT_EQ(reading.line_numbers, Numbers{2});
    EXPECT_TRUE(reading.line_failure);
    EXPECT_EQ(reading.failure, "longer than 32,750 bytes");
    EXPECT_EQ(reading.failure_line, 3u);
  }
  // Also when the line comes before any line that decides.
  const SourceReading early =
      read_source("header\r\n" + std::string(ListingReader::kMaxLineBytes + 1, 'x'));
  EXPECT_EQ(early.format, ListingFormat::kListing);
  EXPECT_EQ(early.failure, "longer than 32,750 bytes");
  EXPECT_EQ(early.failure_line, 2u);
}

// What recognition holds is bounded, blank lines included; past it, a file taken for a
// listing fails at a table format's line rather than read it in the listing's columns.
TEST(SourceFactory, ALineOfATablePastTheLimitFailsAtItsLine) {
  const std::size_t blank_lines = 3 * kMaxRecognitionBytes / 2;
  const std::string blanks(blank_lines, '\n');
  std::string header;
  while (header.size() <= kMaxRecognitionBytes) header += "<p>notes</p>\n";
  // Each header line is 13 bytes with its line feed. With a limit of 1048576 bytes the loop stops
  // at 80660 lines, or 1048580 bytes, and the line after them is 80661.
  const std::uint64_t header_lines = header.size() / 13;
  const struct {
    const char* what;
    std::string contents;
    std::uint64_t failure_line;
    std::string failure;
  } cases[] = {
      {"$$SOE after blank lines", blanks + kHorizonsTable, blank_lines + 3,
       "a line of a JPL Horizons answer after the first 1048576 bytes, which tell a file's "
       "format; --format=horizons reads it as one"},
      {"an MPC title after a long page", header + kMpcTitle + kMpcHeading + kMpcRow,
       header_lines + 1,
       "a line of an MPC ephemeris page after the first 1048576 bytes, which tell a file's "
       "format; --format=mpc reads it as one"},
      {"MPC rows after a long page", header + kMpcRow, header_lines + 1,
       "a line of an MPC ephemeris page after the first 1048576 bytes, which tell a file's "
       "format; --format=mpc reads it as one"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const SourceReading reading = read_source(c.contents);
    // Nothing within the limit told a format, so the file was taken for a listing. That choice is
    // not taken back when the table's line appears; the reading fails there, and the reason names
    // the format to ask for.
    EXPECT_EQ(reading.format, ListingFormat::kListing);
    EXPECT_TRUE(reading.lines.empty());
    EXPECT_TRUE(reading.line_failure);
    EXPECT_EQ(reading.failure_line, c.failure_line);
    EXPECT_EQ(reading.failure, c.failure);
  }
  // A listing's own rows after the limit are read as ever, and nothing after them is
  // looked at again.
  const SourceReading listing = read_source(blanks + kListingLine + kMpcRow);
  EXPECT_EQ(listing.failure, "");
  // The MPC row after the listing's own row counts as a row too: once a data line has been read,
  // the lines after it are no longer compared with the table formats.
  EXPECT_EQ(listing.line_numbers, (Numbers{blank_lines + 1, blank_lines + 2}));
}

namespace {

// Real answers of every table format, each told by its content alone; rows computed
// from orbital elements only when a window asks for them, and a window asked of a file
// that gives its own rows refused.
TEST(SourceFactory, TellsEveryFormatFromItsRealAnswers) {
  // A whole file of one line in fixed columns. The runs of blanks, also those at the ends of the
  // pieces joined here, keep the later fields in their places.
  constexpr char kComet[] =
      "    CJ95O010  1997 03 29.6333  0.916241  0.994928  130.6448  283.3593   88.9908  "
      "20200224  -2.0  4.0  C/1995 O1 (Hale-Bopp)                                    "
      "MPC106342\n";
  const struct {
    const char* what;
    std::string contents;
    // Whether the request asks for a span of dates. Elements cannot be read without one, and a
    // table that holds its own rows is refused with one, so the last two cases swap the setting on
    // purpose.
    bool window;
    ListingFormat format;
    // 0 means that the number of rows is not checked, not that none are expected.
    std::size_t rows;
    std::string failure;
  } cases[] = {
      {"Horizons observer table", source_file("data/astroquery/jplhorizons/ceres_ephemerides.txt"),
       false, ListingFormat::kHorizons, 1, ""},
      {"Horizons ELEMENTS table", source_file("data/astroquery/jplhorizons/ceres_elements.txt"),
       true, ListingFormat::kElements, 3, ""},
      {"SBDB answer", source_file("data/astroquery/jplsbdb/ceres.dat"), true,
       ListingFormat::kElements, 3, ""},
      {"MPC comet line", kComet, true, ListingFormat::kElements, 3, ""},
      {"Miriade VOTable", source_file("data/astroquery/imcce/3552_coordtype1.dat"), false,
       ListingFormat::kMiriade, 1, ""},
      {"MPC page", source_file("data/astroquery/mpc/2P_ephemeris_500-a-t.html"), false,
       ListingFormat::kMpc, 0, ""},
      {"MPC page of a comet", source_file("data/astroquery/mpc/1994XG_ephemeris_500-a-t.html"),
       false, ListingFormat::kMpc, 0, ""},
      {"Horizons answer without H", source_file("data/astroquery/jplhorizons/no_H.txt"), false,
       ListingFormat::kHorizons, 0, ""},
      {"a shipped listing", source_file("examples/C2023A3.TXT"), false, ListingFormat::kListing, 0,
       ""},
      {"shipped elements", source_file("examples/C1995O1.TXT"), true, ListingFormat::kElements, 3,
       ""},
      {"elements without a window", kComet, false, ListingFormat::kElements, 0,
       "a file of orbital elements needs --from and --to: the rows to compute"},
      {"a window asked of a Horizons table",
       source_file("data/astroquery/jplhorizons/ceres_ephemerides.txt"), true,
       ListingFormat::kHorizons, 0,
       "--from and --to compute rows from orbital elements; this file gives its rows itself"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SourceRequest request;
    // Without a window the field is left as SourceRequest sets it, which is how the source knows
    // that no rows were asked to be computed.
    if (c.window) {
      // The cases of orbital elements expect three rows from this window, which fits one for each
      // of 1, 2 and 3 June with both ends counted.
      request.window =
          EphemerisWindow{*parse_window_date("2020-06-01"), *parse_window_date("2020-06-03"), 24};
    }
    const SourceReading reading = read_source(c.contents, request);
    EXPECT_EQ(reading.format, c.format);
    // This form of read_source, given a whole request, reports the failure with the file name in
    // front, whereas the tests that pass a format compare the bare reason.
    EXPECT_EQ(reading.failure, c.failure.empty() ? "" : "T.TXT: " + c.failure);
    if (c.rows != 0) {
      EXPECT_EQ(reading.lines.size(), c.rows);
    }
  }
}

}  // namespace

}  // namespace quillmap
