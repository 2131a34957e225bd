/*
 * Checks that Horizons answers, as plain text, as CSV, as rows alone or inside the API's JSON,
 * come out as the expected fixed-column lines, equinox, line numbers and failure texts. Most cases
 * build an answer with horizons_answer, spoil or vary one part of it, and read it either through
 * read_source, which also tells the format and leaves out rows without a position, or through
 * read_table and read_json, which drive the reader itself. The sample rows, their headings and the
 * expected lines are shared constants edited at fixed byte offsets, so a change to their widths
 * reaches many tests.
 */
#include "services/horizons_table.h"

#include <gtest/gtest.h>

#include <cstring>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "sources/listing_format.h"
#include "testing/memory_file_system.h"
#include "testing/reading_expectations.h"
#include "testing/source_test_support.h"
#include "testing/table_reading.h"

namespace quillmap {

namespace {

using Lines = std::vector<std::string>;

// The three equinoxes a reading can be expected to report here. A table without a usable heading
// also gives kJ2000, since read_header then sets its own ICRF constant, which has the same kind
// and year.
constexpr Equinox kJ2000{Equinox::Kind::kJulian, 2000.0};
constexpr Equinox kB1950{Equinox::Kind::kBesselian, 1950.0};
constexpr Equinox kOfDate{Equinox::Kind::kOfDate, 0.0};

// A Horizons answer around a table: the API's first lines, the header with
// `settings` ("RA format : ..." and the like), the heading, and the rows between
// $$SOE and $$EOE (no $$EOE when `ended` is false).
std::string horizons_answer(const std::string& settings, const std::string& heading,
                            const Lines& rows, bool ended = true,
                            const std::string& target = "1 Ceres (A801 AA)") {
  // A line of nothing but stars is what read_header takes as a divider: it closes a message being
  // collected and is not remembered as the heading. That is why the row of stars between the
  // heading and $$SOE does no harm.
  const std::string stars(79, '*');
  std::string answer =
      "API VERSION: 1.2\nAPI SOURCE: NASA/JPL Horizons API\n\n" + stars +
      "\nEphemeris / API_USER Mon Jan  1 00:00:00 2024 Pasadena, USA      / Horizons\n" + stars +
      "\nTarget body name: " + target +
      "               {source: JPL#48}\n"
      "Center body name: Earth (399)                     {source: DE441}\n" +
      settings + stars + "\n" + heading + "\n" + stars + "\n$$SOE\n";
  for (const std::string& row : rows) answer += row + "\n";
  // The footer adds three lines: the marker, the stars and the column notes. An answer appended to
  // this one therefore begins three lines after the last row, which the tests of several tables
  // count on.
  if (ended) answer += "$$EOE\n" + stars + "\nColumn meaning:\n";
  return answer;
}

// Only the "RA format" line is acted on: the text after its colon decides between degrees and
// hours. The "Time format" line is passed over by read_header but still counts as a line.
const std::string kHms = "RA format       : HMS\nTime format     : CAL\n";
const std::string kDeg = "RA format       : DEG\nTime format     : CAL\n";
const std::string kCsv =
    "RA format       : HMS\nTime format     : CAL\n"
    "Table format    : Comma Separated Values (spreadsheet)\n";

// Plain text: each heading word ends where its field ends; the flags stand after the
// date, in the span of the positions.
const std::string kTextHeading =
    " Date__(UT)__HR:MN     R.A._____(ICRF)_____DEC  APmag   S-brt    S-O-T /r";

// One answer with the lines it must give. The equinox defaults to J2000, so only the apparent and
// the B1950 cases spell it out.
struct Case {
  const char* what;
  std::string answer;
  Lines lines;
  Equinox equinox = kJ2000;
};

}  // namespace

// The conversion, traced on the first row: 19 46 09.09 is 19 + 46/60 + 9.09/3600 = 19.76919 hours,
// shown as 19.7692; -27 49 55.2 is -(27 + 49/60 + 55.2/3600) = -27.8320 degrees; 46.5627 becomes
// 46.6 and 9.02 becomes 9.0. Degrees of right ascension are divided by 15, so 296.53787 gives the
// same 19.7692.
TEST(HorizonsTable, TurnsEachRowIntoItsFixedColumnLine) {
  // Several cases sit on a rounding edge. 23 59 59.99 and 359.99999 degrees round up to 24 hours
  // and must show as 0.0000; -00 00 00.1 rounds to nothing and must lose its minus, while -00 29
  // 09.0 keeps it as -0.4858. The Julian date 2460311.499999999 is under a tenth of a millisecond
  // short of midnight, so rounding to the second first gives 2024 01 02 00 and not hour 23 of the
  // day before.
  const Case cases[] = {
      {"text, HMS, no flags",
       horizons_answer(
           kHms, kTextHeading,
           {" 2024-Jan-01 00:00     19 46 09.09 -27 49 55.2   9.02   7.047  46.5627 /T"}),
       {fixed_line("2024 01 01 00", "19.7692", "-27.8320", "46.6", "9.0")}},
      {"presence flags of one and two characters, and a third",
       horizons_answer(
           kHms, kTextHeading,
           {" 2024-Jan-02 00:00 *m  19 47 08.10 -27 46 30.4   9.03   7.048  45.8710 /T",
            " 2024-Jan-03 00:00 C   19 48 07.11 -27 43 03.0   9.04   7.049  45.1793 /L",
            " 2024-Jan-04 00:00  m  19 49 06.12 -27 39 33.1   9.04   7.049  44.4876 /L",
            " 2024-Jan-05 00:00 *mt 19 50 05.13 -27 36 00.7   9.06   7.051  43.7959 /T"}),
       {fixed_line("2024 01 02 00", "19.7856", "-27.7751", "45.9", "9.0"),
        fixed_line("2024 01 03 00", "19.8020", "-27.7175", "45.2", "9.0"),
        fixed_line("2024 01 04 00", "19.8184", "-27.6592", "44.5", "9.0"),
        fixed_line("2024 01 05 00", "19.8348", "-27.6002", "43.8", "9.1")}},
      {"-00 keeps its sign, a zero has none, and n.a.",
       horizons_answer(
           kHms, kTextHeading,
           {" 2024-Jan-01 06:30     19 46 09.09 -00 29 09.0   n.a.   7.047  46.5627 /T",
            " 2024-Jan-01 07:00     19 46 09.09 +00 00 00.0   9.02    n.a.     n.a. /T",
            " 2024-Jan-01 08:00     19 46 09.09 -00 00 00.1   9.02    n.a.     n.a. /T"}),
       {fixed_line("2024 01 01 06", "19.7692", "-0.4858", "46.6", ""),
        fixed_line("2024 01 01 07", "19.7692", "+0.0000", "", "9.0"),
        fixed_line("2024 01 01 08", "19.7692", "+0.0000", "", "9.0")}},
      {"a right ascension that rounds to 24 h is 0 h",
       horizons_answer(
           kHms, kTextHeading,
           {" 2024-Jan-01 23:59     23 59 59.99 +10 00 00.0   9.02   7.047  46.5627 /T"}),
       {fixed_line("2024 01 01 23", "0.0000", "+10.0000", "46.6", "9.0")}},
      {"extra precision, seconds and their fractions dropped from the date",
       horizons_answer(kHms, " Date__(UT)__HR:MN:SC.fff      R.A._______(ICRF)_______DEC    APmag",
                       {" 2024-Jan-01 05:59:59.999     19 46 09.0912  -27 49 55.213    9.021"}),
       {fixed_line("2024 01 01 05", "19.7692", "-27.8320", "", "9.0")}},
      {"degrees",
       horizons_answer(kDeg, " Date__(UT)__HR:MN     R.A.___(ICRF)___DEC  APmag",
                       {" 2024-Jan-01 00:00     296.53787 -27.83200   9.02",
                        " 2024-Jan-02 00:00 *m  188.70280   9.09829   8.46",
                        " 2024-Jan-03 00:00     359.99999  -0.00001   8.46"}),
       {fixed_line("2024 01 01 00", "19.7692", "-27.8320", "", "9.0"),
        fixed_line("2024 01 02 00", "12.5802", "+9.0983", "", "8.5"),
        fixed_line("2024 01 03 00", "0.0000", "+0.0000", "", "8.5")}},
      {"a comet's total magnitude, never the nuclear one",
       horizons_answer(kHms, " Date__(UT)__HR:MN     R.A._____(ICRF)_____DEC   T-mag   N-mag",
                       {" 2024-Jan-01 00:00     19 46 09.09 -27 49 55.2   10.21   14.35",
                        " 2024-Jan-02 00:00     19 46 09.09 -27 49 55.2  -12.34   14.35"}),
       {fixed_line("2024 01 01 00", "19.7692", "-27.8320", "", "10.2"),
        fixed_line("2024 01 02 00", "19.7692", "-27.8320", "", "-12")}},
      {"the astrometric pair is preferred, wherever it stands",
       horizons_answer(kHms,
                       " Date__(UT)__HR:MN     R.A.__(a-apparent)__DEC R.A._____(ICRF)_____DEC",
                       {" 2024-Jan-01 00:00     01 00 00.00 +01 00 00.0 19 46 09.09 -27 49 55.2"}),
       {fixed_line("2024 01 01 00", "19.7692", "-27.8320", "", "")}},
      {"an apparent pair alone is of the line's date",
       horizons_answer(kHms, " Date__(UT)__HR:MN     R.A.__(a-apparent)__DEC",
                       {" 2024-Jan-01 00:00     01 00 00.00 +01 00 00.0"}),
       {fixed_line("2024 01 01 00", "1.0000", "+1.0000", "", "")},
       kOfDate},
      {"FK4/B1950",
       horizons_answer(kHms, " Date__(UT)__HR:MN      R.A.__(FK4/B1950)__DEC",
                       {" 2024-Jan-01 00:00     19 46 09.09 -27 49 55.2"}),
       {fixed_line("2024 01 01 00", "19.7692", "-27.8320", "", "")},
       kB1950},
      {"calendar and Julian dates: the calendar's",
       horizons_answer(kHms, " Date__(UT)__HR:MN Date_________JDUT     R.A._____(ICRF)_____DEC",
                       {" 2024-Jan-01 07:00 2460310.791666667 *m  19 46 09.09 -27 49 55.2"}),
       {fixed_line("2024 01 01 07", "19.7692", "-27.8320", "", "")}},
      {"Julian dates only, through the calendar, rounded to the second first",
       horizons_answer("RA format       : HMS\nTime format     : JD\n",
                       " Date_________JDUT     R.A._____(ICRF)_____DEC",
                       {" 2460310.541666667     19 46 09.09 -27 49 55.2",
                        " 2460311.499999999     19 46 09.09 -27 49 55.2",
                        " 2451544.500000000     19 46 09.09 -27 49 55.2",
                        // Before the year 0 of the calendar: outside it, skipped.
                        " 1230155.541666667     19 46 09.09 -27 49 55.2"}),
       {fixed_line("2024 01 01 01", "19.7692", "-27.8320", "", ""),
        fixed_line("2024 01 02 00", "19.7692", "-27.8320", "", ""),
        fixed_line("2000 01 01 00", "19.7692", "-27.8320", "", "")}},
      {"CSV: split at commas, flags in their own fields, /T after S-O-T",
       horizons_answer(
           kCsv, " Date__(UT)__HR:MN, , , R.A._(ICRF), DEC_(ICRF), APmag, S-brt,    S-O-T,/r,",
           {" 2024-Jan-01 00:00, , , 19 46 09.09, -27 49 55.2,   9.02,  7.047,  "
            "46.5627,/T,",
            " 2024-Jan-02 00:00,*,m, 19 47 08.10, -00 29 09.0,   n.a.,  7.048,  "
            "45.8710,/L,"}),
       {fixed_line("2024 01 01 00", "19.7692", "-27.8320", "46.6", "9.0"),
        fixed_line("2024 01 02 00", "19.7856", "-0.4858", "45.9", "")}},
      {"CSV in degrees, astrometric before apparent",
       horizons_answer(kDeg + "Table format    : Comma Separated Values (spreadsheet)\n",
                       " Date__(UT)__HR:MN, , , R.A._(a-app), DEC_(a-app), R.A._(ICRF), "
                       "DEC_(ICRF), T-mag, N-mag,",
                       {" 2024-Jan-01 00:00, , ,   15.00000,   1.00000,  296.53787, -27.83200,  "
                        "11.38,  15.00,"}),
       {fixed_line("2024 01 01 00", "19.7692", "-27.8320", "", "11.4")}},
      {"Cut-off lines and B.C. rows are skipped",
       horizons_answer(
           kHms, kTextHeading,
           {">..... Daylight Cut-off Requested .....<",
            "b2024-Jan-01 00:00     19 46 09.09 -27 49 55.2   9.02   7.047  46.5627 /T",
            " 2024-Jan-02 00:00     19 46 09.09 -27 49 55.2   9.02   7.047  46.5627 /T"}),
       {fixed_line("2024 01 02 00", "19.7692", "-27.8320", "46.6", "9.0")}},
      {"rows outside 2000-2199 are dropped by the listing's rule",
       horizons_answer(
           kHms, kTextHeading,
           {" 1999-Dec-31 00:00     19 46 09.09 -27 49 55.2   9.02   7.047  46.5627 /T"}),
       {}},
      {"an empty table", horizons_answer(kHms, kTextHeading, {}), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each answer is read twice: once with the format named, and once with it told from the
    // content alone. Both ways must agree, so a change to the recognition that misses one of these
    // answers fails here even when the reader itself still works.
    for (const ListingFormat format : {ListingFormat::kAuto, ListingFormat::kHorizons}) {
      const SourceReading reading = read_source(c.answer, format);
      EXPECT_EQ(reading.failure, "");
      EXPECT_EQ(reading.format, ListingFormat::kHorizons);
      EXPECT_EQ(reading.lines, c.lines);
      // The equinox belongs to the table and not to a row, so it is compared even for the cases
      // that give no lines, such as the empty table.
      EXPECT_EQ(reading.equinox, c.equinox);
    }
  }
}

// Without an object named, the rows are held until $$EOE and the text after it have been read, so
// the line reader already stands at the end when the first row is handed out. Each held row must
// carry the number it was read with.
TEST(HorizonsTable, NumbersEachRowByItsLineOfTheAnswer) {
  const std::string answer = horizons_answer(
      kHms, kTextHeading,
      {" 2024-Jan-01 00:00     19 46 09.09 -27 49 55.2   9.02   7.047  46.5627 /T",
       ">..... Daylight Cut-off Requested .....<",
       " 2024-Jan-02 00:00     19 46 09.09 -27 49 55.2   9.02   7.047  46.5627 /T"});
  const SourceReading reading = read_source(answer);
  // The header takes 13 lines and $$SOE is line 14.
  EXPECT_EQ(reading.line_numbers, (std::vector<std::uint64_t>{15, 17}));
}

// Lines may end in LF, CR LF or a lone CR, with or without a byte-order mark in front, and the
// result must not change. The answer is CSV, so a CR left at the end of a row would stand after
// its last comma.
TEST(HorizonsTable, ReadsTheSameWhateverTheLineEndsAndAByteOrderMark) {
  const std::string answer =
      horizons_answer(kCsv, " Date__(UT)__HR:MN, , , R.A._(ICRF), DEC_(ICRF), APmag,",
                      {" 2024-Jan-01 00:00, , , 19 46 09.09, -27 49 55.2,   9.02,"});
  const Lines expected = {fixed_line("2024 01 01 00", "19.7692", "-27.8320", "", "9.0")};
  std::string crlf, cr;
  for (const char c : answer) {
    crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    cr += c == '\n' ? '\r' : c;
  }
  for (const std::string& variant : {crlf, cr, "\xEF\xBB\xBF" + answer, "\xEF\xBB\xBF" + crlf}) {
    // The small blocks cut the input at awkward places: at 1 or 2 bytes a read the three-byte mark
    // is split, and a CR can arrive in one read and its LF in the next. The pair must still count
    // as one line end.
    for (const std::size_t block : {1, 2, 3, 7, 4096}) {
      const SourceReading reading = read_source(variant, ListingFormat::kAuto, block);
      EXPECT_EQ(reading.failure, "");
      EXPECT_EQ(reading.lines, expected);
    }
  }
}

// When the lines run out in a table that began at $$SOE, the reader throws instead of ending
// quietly, because a missing $$EOE means rows may be lost. The rows held so far are released
// first, then the failure.
TEST(HorizonsTable, ATableCutShortFailsAtItsEndAfterTheRowsBeforeIt) {
  const std::string answer =
      horizons_answer(kHms, kTextHeading,
                      {" 2024-Jan-01 00:00     19 46 09.09 -27 49 55.2   9.02   7.047  46.5627 /T",
                       " 2024-Jan-02 00:00     19 46 09.09 -27 49 55.2   9.02   7.047  46.5627 /T"},
                      false);
  const SourceReading reading = read_source(answer);
  EXPECT_EQ(reading.lines.size(), 2u);
  EXPECT_TRUE(reading.line_failure);
  EXPECT_EQ(reading.failure, "table cut short");
  EXPECT_EQ(reading.failure_line, 16u);
}

// The line starts with a blank and a digit, which is all read_next_row asks before treating a line
// as a row. It therefore reaches the row reader, which refuses the month, and is not mistaken for
// a footer or skipped.
TEST(HorizonsTable, ARowWithoutADateFailsOnItsLine) {
  const std::string answer = horizons_answer(
      kHms, kTextHeading,
      {" 2024-Jan-01 00:00     19 46 09.09 -27 49 55.2   9.02   7.047  46.5627 /T",
       " 2024-Xyz-02 00:00     19 46 09.09 -27 49 55.2   9.02   7.047  46.5627 /T"});
  const SourceReading reading = read_source(answer);
  EXPECT_EQ(reading.lines.size(), 1u);
  EXPECT_TRUE(reading.line_failure);
  EXPECT_EQ(reading.failure, "row without a readable date");
  EXPECT_EQ(reading.failure_line, 16u);
}

// With no $$SOE and no row, read_header has to give a reason. It prefers a text that reads as a
// message of the service, then the first text collected, and falls back to its own wording only
// when both are empty. The last two cases do have a table, but its heading lacks a column the
// reader cannot do without.
TEST(HorizonsTable, AnAnswerWithoutATableFailsWithHorizonsOwnMessage) {
  const std::string stars(79, '*');
  // In the first case the object's page comes before the message. The row of stars after the page
  // closes what was collected from it, and the later line that reads as a message takes
  // precedence, so the reason holds nothing of the page. In the second there are no stars at all,
  // and the only text after the API's own lines is the reason.
  const struct {
    const char* what;
    std::string answer;
    std::string reason;
  } cases[] = {
      {"Horizons' message after the object's page",
       "API VERSION: 1.2\nAPI SOURCE: NASA/JPL Horizons API\n\n" + stars +
           "\nJPL/HORIZONS                  1 Ceres (A801 AA)            2024-Jan-01 00:00:00\n"
           "Rec #:       1 (+COV) Soln.date: 2021-Apr-13_11:04:44   # obs: 1075 (1995-2021)\n"
           "  Rotational period: unknown\n" +
           stars +
           "\n\n    No ephemeris for target \"1 Ceres (A801 AA)\" prior to A.D. 1600-JAN-01 "
           "00:00:00.0000 TDB\n",
       "No ephemeris for target \"1 Ceres (A801 AA)\" prior to A.D. 1600-JAN-01 00:00:00.0000 "
       "TDB"},
      {"an answer of Horizons' message alone",
       "API VERSION: 1.1\nAPI SOURCE: NASA/JPL Horizons API\n\n"
       "Cannot interpret date. Type \"?!\" or try YYYY-MMM-DD {HH:MN} format.\n",
       "Cannot interpret date. Type \"?!\" or try YYYY-MMM-DD {HH:MN} format."},
      {"a table without a date", horizons_answer(kHms, " R.A._____(ICRF)_____DEC", {}),
       "the Horizons table has no date column"},
      {"a table without positions", horizons_answer(kHms, " Date__(UT)__HR:MN   APmag", {}),
       "the Horizons table has no right ascension and declination"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const SourceReading reading = read_source(c.answer);
    EXPECT_EQ(reading.format, ListingFormat::kHorizons);
    // The failure must come while the table is being opened: a table that lacks a date or position
    // column may not hand out rows first.
    EXPECT_TRUE(refused_before_any_row(reading, c.reason));
  }
}

TEST(HorizonsTable, ReadsAnswersHorizonsWrote) {
  const SourceReading ceres =
      read_source(source_file("data/astroquery/jplhorizons/ceres_ephemerides.txt"));
  EXPECT_EQ(ceres.failure, "");
  EXPECT_EQ(ceres.lines, Lines{fixed_line("2000 01 01 00", "12.5802", "+9.0983", "95.4", "8.5")});
  EXPECT_EQ(ceres.line_numbers, std::vector<std::uint64_t>{77});
  EXPECT_EQ(ceres.equinox, kJ2000);

  // An answer without a magnitude still gives its position and elongation: the magnitude of the
  // line stays blank and the row is not refused.
  const SourceReading no_magnitude =
      read_source(source_file("data/astroquery/jplhorizons/no_H.txt"));
  EXPECT_EQ(no_magnitude.failure, "");
  EXPECT_EQ(no_magnitude.lines,
            Lines{fixed_line("2021 09 23 00", "11.1768", "+6.8555", "14.0", "")});

  // Answers of vectors, and of elements read as an observer table: refused before any
  // row, as no observer table. (Told by its content, a table of elements is one.)
  for (const char* other : {"data/astroquery/jplhorizons/ceres_vectors.txt",
                            "data/astroquery/jplhorizons/ceres_elements.txt"}) {
    SCOPED_TRACE(other);
    // The format is named here because told by its content such a file may be taken for another
    // kind of table. The refusal comes from check_first_row, which runs when a table begun at
    // $$SOE has no heading the layout can use: its first line that is neither blank nor a Cut-off
    // line must be $$EOE or start with a calendar date.
    const SourceReading reading = read_source(source_file(other), ListingFormat::kHorizons);
    EXPECT_TRUE(refused_before_any_row(
        reading, "not a Horizons observer table: its rows begin with no calendar date"));
  }

  // The message of this file spans two lines. They are collected separately and joined by one
  // blank into a reason of one line.
  const SourceReading error =
      read_source(source_file("data/astroquery/jplhorizons/tlist_error.txt"));
  EXPECT_EQ(error.format, ListingFormat::kHorizons);
  // The whole message, its second line too.
  EXPECT_EQ(error.failure,
            "BATVAR: no TLIST values found (or missing quotes) WLDINI: error loading "
            "execution-control file.");
}

// The table travels as one JSON string, so its line ends are escapes that have to be decoded
// before the lines can be counted.
TEST(HorizonsJson, ReadsTheTableInTheResult) {
  const std::string table = horizons_answer(
      kHms, kTextHeading,
      {" 2024-Jan-01 00:00     19 46 09.09 -27 49 55.2   9.02   7.047  46.5627 /T"});
  nlohmann::json answer;
  // nlohmann's object sorts its members by name, so "result" is written before "signature" however
  // they are assigned here. These answers therefore go through the path that holds the result
  // until the signature has been seen; the streamed path is tested further below.
  answer["signature"] = {{"source", "NASA/JPL Horizons API"}, {"version", "1.2"}};
  answer["result"] = table;
  const Lines expected = {fixed_line("2024 01 01 00", "19.7692", "-27.8320", "46.6", "9.0")};
  // The same answer on one line, indented, with a byte-order mark and white space in front, and
  // followed by a byte 26 with text behind it. That byte ends the input, so the words after it
  // must not count as bytes following the object.
  for (const std::string& text :
       {answer.dump(), answer.dump(2), "\xEF\xBB\xBF \r\n\t" + answer.dump(1),
        answer.dump() + "\x1a trailing bytes"}) {
    for (const ListingFormat format : {ListingFormat::kAuto, ListingFormat::kHorizons}) {
      for (const std::size_t block : {1, 5, 4096}) {
        const SourceReading reading = read_source(text, format, block);
        EXPECT_EQ(reading.format, ListingFormat::kHorizons);
        EXPECT_EQ(reading.failure, "");
        EXPECT_EQ(reading.lines, expected);
        // The number is that of the line within "result", 15 as in plain text. It stays the same
        // whether the JSON is on one line or indented over several.
        EXPECT_EQ(reading.line_numbers, std::vector<std::uint64_t>{15});
        EXPECT_EQ(reading.equinox, kJ2000);
      }
    }
  }
}

// Two kinds of failure are kept apart: where the service explains itself, its own words are the
// reason, folded to one line; anything that is not the API's object gets the one fixed text.
TEST(HorizonsJson, FailsWithTheErrorOrAsNotAnAnswer) {
  const nlohmann::json signature = {{"source", "NASA/JPL Horizons API"}, {"version", "1.2"}};
  // The objects without a fitting signature show that "result" alone is not enough: one holds a
  // complete, if empty, table and is still refused. In "{}[]" the first value is a valid object,
  // and it is the second one after it that spoils the text.
  const struct {
    const char* what;
    std::string text;
    std::string reason;
  } cases[] = {
      {"an error member",
       nlohmann::json{{"signature", signature},
                      {"error", "Cannot interpret date.\nTry YYYY-MMM-DD."}}
           .dump(),
       "Cannot interpret date. Try YYYY-MMM-DD."},
      {"a result without a table",
       nlohmann::json{{"signature", signature},
                      {"result",
                       "API VERSION: 1.1\nAPI SOURCE: NASA/JPL Horizons API\n\n"
                       "BATVAR: no TLIST values found (or missing quotes)\n"}}
           .dump(),
       "BATVAR: no TLIST values found (or missing quotes)"},
      {"another service's object",
       nlohmann::json{{"signature", {{"source", "NASA/JPL SBDB API"}}}, {"result", "x"}}.dump(),
       "not a Horizons API answer"},
      {"no signature", nlohmann::json{{"result", "$$SOE\n$$EOE\n"}}.dump(),
       "not a Horizons API answer"},
      {"a result that is not text", nlohmann::json{{"signature", signature}, {"result", 42}}.dump(),
       "not a Horizons API answer"},
      {"not JSON", "{ \"result\": ", "not a Horizons API answer"},
      {"not an object after all", "{}[]", "not a Horizons API answer"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const SourceReading reading = read_source(c.text);
    // The format is reported as Horizons for each of these, the broken JSON and the other
    // service's object included, so the user sees the reason given by this reader.
    EXPECT_EQ(reading.format, ListingFormat::kHorizons);
    EXPECT_EQ(reading.failure, c.reason);
    EXPECT_TRUE(reading.lines.empty());
  }
}

namespace {

// Reads with the reader alone, without the source around it. A row without a position is therefore
// still visible as a line with blank columns, and the rows before a failure can be compared
// together with it.
TableReading read_table(const std::string& text, std::optional<std::string> object = {}) {
  try {
    // The constructor reads the whole header and may have to skip tables, so it can already throw;
    // it stands inside the try for that reason. Such a failure comes back as a reading of its own,
    // without rows.
    HorizonsTable table(std::make_unique<NumberedLines>(text), std::move(object));
    return read_rows(table);
  } catch (const Failure& failure) {
    return failed_reading(failure);
  }
}

// The JSON answer `text` read from a file handing out `block` bytes at a time, its first
// `peeked` bytes already read.
TableReading read_json(const std::string& text, std::optional<std::string> object = {},
                       std::size_t max_bytes = kMaxJsonAnswerBytes, std::size_t peeked = 0,
                       std::size_t block = 4096) {
  // The file holds only what follows the peeked bytes, as if a caller had read those to tell the
  // format. The offset is limited to the size of the text because substr throws when asked to
  // start past the end; the other substr, which starts at 0, shortens its count by itself.
  MemoryFileSystem files(block);
  files.add_file("A.JSON", text.substr(std::min(peeked, text.size())));
  const auto file = files.open_for_reading("A.JSON");
  try {
    // The table goes on reading from the file while its rows are asked for, so the file is
    // declared outside the try and outlives the table.
    const auto table =
        open_horizons_json(*file, text.substr(0, peeked), std::move(object), max_bytes);
    return read_rows(*table);
  } catch (const Failure& failure) {
    return failed_reading(failure);
  }
}

// Tests below edit this row by byte offset, counted from 0: the date is 1-17, the flags 19-21, the
// right ascension 23-33, the declination 35-45, the magnitude ends at 52, S-brt at 60 and the
// elongation at 69. Those ends are also where the words of kTextHeading end. Moving a field means
// changing the heading and the offsets of the edits with it.
const std::string kGoodRow =
    " 2024-Jan-01 00:00     19 46 09.09 -27 49 55.2   9.02   7.047  46.5627 /T";
// What kGoodRow gives under kTextHeading. Without a heading the same row gives only its date and
// position, since nothing then names the other columns.
const std::string kGoodLine = fixed_line("2024 01 01 00", "19.7692", "-27.8320", "46.6", "9.0");

// kGoodRow with its 23 bytes of positions (columns 24-46) replaced.
std::string with_pair(const std::string& pair) {
  // The text is set against the right end of the span, because a field ends where its heading word
  // ends. "n.a." thus gets 19 blanks before it. The pair may be at most 23 bytes long, as the
  // blanks are counted by subtracting its size from 23.
  std::string row = kGoodRow;
  return row.replace(23, 23, std::string(23 - pair.size(), ' ') + pair);
}

// The pair's span is 19 bytes here, as wide as "296.53787 -27.83200", and APmag ends four bytes
// earlier than in kTextHeading. Rows made by with_pair keep the 23-byte span and so go with
// kTextHeading, even when they hold degrees.
const std::string kDegHeading = " Date__(UT)__HR:MN     R.A.___(ICRF)___DEC  APmag";
const std::string kCsvHeading =
    " Date__(UT)__HR:MN, , , R.A._(ICRF), DEC_(ICRF), APmag, S-brt,    S-O-T,/r,";
// Also edited by offset: the date is bytes 1-17, the right ascension begins at 24 and the
// elongation at 67. The row ends in a comma, as its heading does, so that both count the same
// number of fields.
const std::string kCsvRow =
    " 2024-Jan-01 00:00, , , 19 46 09.09, -27 49 55.2,   9.02,  7.047,  46.5627,/T,";

}  // namespace

// A position that is absent or off the sky is different from a damaged one: the row is still
// given, with its date and what else it holds, and only the position is left blank. The edges are
// tight: 90 degrees and a tenth of an arcsecond is already off the sky, and 24 00 00.00 is not
// folded to 0 hours although 23 59 59.99 rounds there.
TEST(HorizonsTable, APositionThatIsNoneLeavesTheRowWithoutOne) {
  // Two expected lines are needed because the columns differ: kTextHeading has an elongation,
  // which stays in the line, while kDegHeading stops after the magnitude.
  const std::string none_hms = fixed_line("2024 01 01 00", "", "", "46.6", "9.0");
  const std::string none_deg = fixed_line("2024 01 01 00", "", "", "", "9.0");
  const struct {
    const char* what;
    std::string answer;
  } cases[] = {
      {"n.a. for the pair", horizons_answer(kHms, kTextHeading, {with_pair("n.a.")})},
      {"n.a. for each", horizons_answer(kHms, kTextHeading, {with_pair("n.a.        n.a.")})},
      {"an overflow of stars",
       horizons_answer(kHms, kTextHeading, {with_pair("** ** **.* *** ** **.*")})},
      {"24 h", horizons_answer(kHms, kTextHeading, {with_pair("24 00 00.00 -27 49 55.2")})},
      {"beyond -90", horizons_answer(kHms, kTextHeading, {with_pair("19 46 09.09 -90 00 00.1")})},
      {"beyond +90", horizons_answer(kHms, kTextHeading, {with_pair("19 46 09.09 +91 00 00.0")})},
      {"60 minutes", horizons_answer(kHms, kTextHeading, {with_pair("19 60 09.09 -27 49 55.2")})},
      {"60 seconds", horizons_answer(kHms, kTextHeading, {with_pair("19 46 60.00 -27 49 55.2")})},
      {"60 arcminutes",
       horizons_answer(kHms, kTextHeading, {with_pair("19 46 09.09 -27 60 55.2")})},
      {"360 degrees",
       horizons_answer(kDeg, kDegHeading, {" 2024-Jan-01 00:00     360.00000 -27.83200   9.02"})},
      {"an exponent",
       horizons_answer(kDeg, kDegHeading, {" 2024-Jan-01 00:00     2.965E+02 -27.83200   9.02"})},
      {"a declination in degrees beyond 90",
       horizons_answer(kDeg, kDegHeading, {" 2024-Jan-01 00:00     296.53787 -90.00001   9.02"})},
      {"CSV: n.a.", horizons_answer(kCsv, kCsvHeading,
                                    {" 2024-Jan-01 00:00, , , n.a., n.a.,   9.02,  7.047,  "
                                     "46.5627,/T,"})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const TableReading reading = read_table(c.answer);
    EXPECT_EQ(reading.failure, "");
    // The header of the answer tells which heading was used. The CSV case has the columns of the
    // text one and so shares its line.
    const bool degrees = c.answer.find("RA format       : DEG") != std::string::npos;
    EXPECT_EQ(reading.lines, Lines{degrees ? none_deg : none_hms});
    // Through the source the row is no record: it is left out, and counted.
    const SourceReading through_source = read_source(c.answer);
    EXPECT_TRUE(through_source.lines.empty());
    // The row is not dropped silently: the source counts it among those left out, which is how a
    // user learns that the table held more rows than were taken.
    EXPECT_EQ(through_source.left_out.count, 1u);
  }
}

// Each case puts the faulty row after a good one, so the test shows both that the good row is
// given and that the failure names the faulty line. The reader refuses such a row rather than
// guess, because a shifted column could otherwise be read as a plausible number.
TEST(HorizonsTable, ARowThatDoesNotFitItsTableFailsAtItsLine) {
  std::string tab = kGoodRow, nul = kGoodRow, del = kGoodRow, long_ra = kGoodRow,
              wide_magnitude = kGoodRow;
  // The tab replaces one of the blanks before the magnitude, the NUL a digit of the seconds and
  // the DEL a digit of the year, so the control byte is tried between fields and inside them.
  tab[48] = '\t';
  nul[30] = '\0';
  del[3] = '\x7f';
  long_ra.insert(34, "1");  // 09.091: the declination moves one column on
  // The seven bytes fill the whole span of the magnitude, so its minus touches the last digit of
  // the declination with no blank between. The reason names the position and not the magnitude,
  // because seen from the position its text goes on past the end of its column.
  wide_magnitude.replace(46, 7, "-12.345");
  // The reasons separate kinds of damage. A row that ends too early is "table cut short", since
  // the file probably stops there; a row of full length with a gap says which value is missing.
  // The rows whose date is empty or blank do not start like a row, yet they are neither a marker,
  // a footer nor a Cut-off line, so they still go to the row reader and fail instead of being
  // skipped.
  const struct {
    const char* what;
    std::string answer;
    std::string reason;
  } cases[] = {
      {"a value running past its span", horizons_answer(kHms, kTextHeading, {kGoodRow, long_ra}),
       "row whose right ascension and declination runs past its column"},
      {"a value touching its neighbour",
       horizons_answer(kHms, kTextHeading, {kGoodRow, wide_magnitude}),
       "row whose right ascension and declination runs past its column"},
      {"a tab", horizons_answer(kHms, kTextHeading, {kGoodRow, tab}),
       "row holding a tab or control byte"},
      {"a NUL", horizons_answer(kHms, kTextHeading, {kGoodRow, nul}),
       "row holding a tab or control byte"},
      {"a DEL", horizons_answer(kHms, kTextHeading, {kGoodRow, del}),
       "row holding a tab or control byte"},
      {"a row with only a right ascension",
       horizons_answer(kHms, kTextHeading, {kGoodRow, kGoodRow.substr(0, 34)}), "table cut short"},
      {"a declination missing",
       horizons_answer(kHms, kTextHeading, {kGoodRow, with_pair("19 46 09.09")}),
       "row whose right ascension and declination do not fit their columns"},
      {"a magnitude missing",
       horizons_answer(kHms, kTextHeading,
                       {kGoodRow, std::string(kGoodRow).replace(46, 7, 7, ' ')}),
       "row without its magnitude"},
      {"Feb 30",
       horizons_answer(kHms, kTextHeading,
                       {kGoodRow, std::string(kGoodRow).replace(6, 6, "Feb-30")}),
       "row dated on a day or hour that is none"},
      {"23:60",
       horizons_answer(kHms, kTextHeading,
                       {kGoodRow, std::string(kGoodRow).replace(13, 5, "23:60")}),
       "row dated on a day or hour that is none"},
      {"24:00",
       horizons_answer(kHms, kTextHeading,
                       {kGoodRow, std::string(kGoodRow).replace(13, 5, "24:00")}),
       "row dated on a day or hour that is none"},
      {"degrees where the header says HMS",
       horizons_answer(kHms, kTextHeading, {kGoodRow, with_pair("296.53787 -27.83200")}),
       "row in degrees where the table is in hours, minutes and seconds"},
      {"HMS where the header says DEG",
       horizons_answer(kDeg, kTextHeading, {with_pair("296.53787 -27.83200"), kGoodRow}),
       "row in hours, minutes and seconds where the table is in degrees"},
      {"CSV: a field missing",
       horizons_answer(kCsv, kCsvHeading,
                       {kCsvRow,
                        " 2024-Jan-01 00:00, , , 19 46 09.09, ,   9.02,  7.047,  "
                        "46.5627,/T,"}),
       "row without its declination"},
      {"CSV: a field more", horizons_answer(kCsv, kCsvHeading, {kCsvRow, kCsvRow + " 1,"}),
       "row with more fields than its heading"},
      {"CSV: a tab",
       horizons_answer(kCsv, kCsvHeading, {kCsvRow, std::string(kCsvRow).replace(23, 1, "\t")}),
       "row holding a tab or control byte"},
      {"CSV: Feb 30",
       horizons_answer(kCsv, kCsvHeading, {kCsvRow, std::string(kCsvRow).replace(6, 6, "Feb-30")}),
       "row dated on a day or hour that is none"},
      {"CSV: the date empty",
       horizons_answer(kCsv, kCsvHeading, {kCsvRow, std::string(kCsvRow).replace(0, 18, "")}),
       "row without its date"},
      {"the date blank",
       horizons_answer(kHms, kTextHeading,
                       {kGoodRow, std::string(kGoodRow).replace(1, 17, 17, ' ')}),
       "row without a readable date"},
      // A byte damaged in a number is no "no value": the row does not fit.
      {"a letter in the seconds",
       horizons_answer(kHms, kTextHeading, {kGoodRow, with_pair("19 46 O9.09 -27 49 55.2")}),
       "row whose right ascension or declination is no number"},
      {"a letter in a declination in degrees",
       horizons_answer(kDeg, kDegHeading,
                       {" 2024-Jan-01 00:00     296.53787 -27.83200   9.02",
                        " 2024-Jan-01 00:00     296.53787 -27.8320O   9.02"}),
       "row whose right ascension or declination is no number"},
      {"a letter in the magnitude",
       horizons_answer(kHms, kTextHeading,
                       {kGoodRow, std::string(kGoodRow).replace(49, 4, "9.O2")}),
       "row whose magnitude is no number"},
      {"a letter in the elongation",
       horizons_answer(kHms, kTextHeading,
                       {kGoodRow, std::string(kGoodRow).replace(63, 7, "46.56Z7")}),
       "row whose elongation is no number"},
      {"CSV: a letter in the right ascension",
       horizons_answer(kCsv, kCsvHeading, {kCsvRow, std::string(kCsvRow).replace(24, 2, "l9")}),
       "row whose right ascension or declination is no number"},
      {"CSV: a letter in the elongation",
       horizons_answer(kCsv, kCsvHeading, {kCsvRow, std::string(kCsvRow).replace(67, 1, "Z")}),
       "row whose elongation is no number"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const TableReading reading = read_table(c.answer);
    EXPECT_EQ(reading.failure, c.reason);
    EXPECT_TRUE(reading.line_failure);
    // The header of CSV has one line more.
    const bool csv = c.answer.find("Table format") != std::string::npos;
    EXPECT_EQ(reading.failure_line, csv ? 17u : 16u);
    EXPECT_EQ(reading.lines.size(), 1u);
  }
}

TEST(HorizonsTable, BytesAbove127AreNoControlBytes) {
  std::string row = kGoodRow;
  // Two of the five bytes form one accented letter in UTF-8, so the row keeps its length in bytes
  // and the elongation stays in its span. Such bytes are negative where char is signed, and a
  // plain comparison with the blank would take them for control bytes.
  row.replace(56, 5, "7.0\xC3\xA9");  // in S-brt, which is not read
  const TableReading reading = read_table(horizons_answer(kHms, kTextHeading, {row}));
  EXPECT_EQ(reading.failure, "");
  EXPECT_EQ(reading.lines, Lines{kGoodLine});
}

// A control byte fails a text row wherever it stands among the bytes of the columns read
// (rows are looked at sixteen and eight bytes at a time), before anything else is read.
TEST(HorizonsTable, AControlByteFailsATextRowWhereverItStands) {
  // The elongation's heading starts at byte 65, so this is 70 and the loop below visits bytes 0 to
  // 69. The column after it is not read, and this test makes no demand on it.
  const std::size_t last_read = kTextHeading.find("S-O-T") + 5;  // the elongation's end
  for (std::size_t at = 0; at < last_read; ++at) {
    // The lowest control byte, the tab, the last one before the blank, and DEL, which stands alone
    // above the letters; a check of one range only would let DEL through.
    for (const char byte : {'\0', '\t', '\x1F', '\x7F'}) {
      SCOPED_TRACE(std::to_string(at) + " " + std::to_string(static_cast<int>(byte)));
      std::string row = kGoodRow;
      // At byte 0 or 1 the line may no longer look like a row, and inside a number the value would
      // be damaged too. In each of these places the reason must still be the control byte, so that
      // check has to come before the date and the values are read.
      row[at] = byte;
      EXPECT_EQ(read_table(horizons_answer(kHms, kTextHeading, {row})).failure,
                "row holding a tab or control byte");
    }
  }
}

// Without a heading that names a date or a position, read_header leaves the layout empty but keeps
// what "RA format" and "Table format" said, and the fields are then found by their order. Rows
// with no $$SOE form a table of their own: the first one is kept aside when the header ends and is
// read again as the first row.
TEST(HorizonsTable, RowsWithoutTheirHeaderAreReadByTheirShape) {
  const std::string ceres = source_file("data/astroquery/jplhorizons/ceres_ephemerides.txt");
  // The search includes the line end before the row, so that only a line beginning with this date
  // is found; adding 1 steps over it and leaves the row's leading blank in place.
  const std::size_t row_start = ceres.find("\n 2000-Jan-01") + 1;
  const std::string ceres_row = ceres.substr(row_start, ceres.find('\n', row_start) - row_start);
  const std::string ceres_line = fixed_line("2000 01 01 00", "12.5802", "+9.0983", "", "");
  // The magnitude and elongation stay blank although the rows used below do hold them: by shape
  // alone only the date and the first pair can be told.
  const std::string position_only = fixed_line("2024 01 01 00", "19.7692", "-27.8320", "", "");
  // Two cases do have a heading and so give a magnitude: one lacks only its "RA format", and the
  // angles are learned from the first row; the other lacks its "Table format", and the commas in
  // the heading show that it is CSV. A row dated B.C. may begin a table of rows alone, since it
  // counts as a row there, but gives no line.
  const struct {
    const char* what;
    std::string text;
    Lines lines;
  } cases[] = {
      {"$$SOE and $$EOE alone, text", "$$SOE\n" + kGoodRow + "\n$$EOE\n", {position_only}},
      {"$$SOE and $$EOE alone, CSV", "$$SOE\n" + kCsvRow + "\n$$EOE\n", {position_only}},
      {"a heading in degrees without its RA format",
       kDegHeading + "\n$$SOE\n 2024-Jan-01 00:00     296.53787 -27.83200   9.02\n$$EOE\n",
       {fixed_line("2024 01 01 00", "19.7692", "-27.8320", "", "9.0")}},
      {"a CSV heading without its Table format",
       kCsvHeading + "\n" + std::string(79, '*') + "\n$$SOE\n" + kCsvRow + "\n$$EOE\n",
       {kGoodLine}},
      {"rows alone", "\n" + kGoodRow + "\n" + kGoodRow + "\n", {position_only, position_only}},
      {"rows alone without their leading blank", kGoodRow.substr(1) + "\n", {position_only}},
      {"rows alone in CSV, with a Julian date, in degrees: a row Horizons wrote",
       ceres_row + "\n",
       {ceres_line}},
      {"rows alone in degrees with flags and a Julian date",
       " 2000-Jan-01 00:00 2451544.500000000 *m  188.70280   9.09829\n",
       {ceres_line}},
      {"rows alone, n.a.",
       " 2024-Jan-01 00:00 *m  n.a. n.a.\n",
       {fixed_line("2024 01 01 00", "", "", "", "")}},
      {"rows alone, B.C. skipped",
       "b2024-Jan-01 00:00  19 46 09.09 -27 49 55.2\n" + kGoodRow + "\n",
       {position_only}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const TableReading reading = read_table(c.text);
    EXPECT_EQ(reading.failure, "");
    EXPECT_EQ(reading.lines, c.lines);
    EXPECT_EQ(reading.equinox, kJ2000);
    // A table with its $$SOE is told by it, and read the same through the source.
    if (c.text.find("$$SOE") != std::string::npos) {
      // Only the texts with a marker are sent through the source, which must tell the format from
      // the marker alone; for rows alone the test stops at the reader.
      const SourceReading source = read_source(c.text);
      EXPECT_EQ(source.format, ListingFormat::kHorizons);
      EXPECT_EQ(source.lines, c.lines);
    }
  }

  // What the header said still binds rows that have no heading, as the "RA format" and "Table
  // format" cases show; where it said nothing, the first row sets the angles for those after it. A
  // row that stops after its right ascension is reported as lacking a value and not as cut short,
  // because there is no heading to measure its length against.
  const struct {
    const char* what;
    std::string text;
    std::string reason;
  } refused[] = {
      {"rows that change from HMS to degrees",
       kGoodRow + "\n 2024-Jan-02 00:00     296.53787 -27.83200\n",
       "row in degrees where the table is in hours, minutes and seconds"},
      {"RA format DEG over rows in HMS", kDeg + "$$SOE\n" + kGoodRow + "\n$$EOE\n",
       "row in hours, minutes and seconds where the table is in degrees"},
      {"Table format CSV over rows in text", kCsv + "$$SOE\n" + kGoodRow + "\n$$EOE\n",
       "row in plain text where the table is CSV"},
      {"a row with a right ascension only", kGoodRow + "\n" + kGoodRow.substr(0, 34) + "\n",
       "row without its right ascension or declination"},
      {"a row with a tab", kGoodRow + "\n" + std::string(kGoodRow).replace(22, 1, "\t") + "\n",
       "row holding a tab or control byte"},
      {"a line that is no row", kGoodRow + "\nthe end\n", "row without a readable date"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.what);
    const TableReading reading = read_table(c.text);
    EXPECT_EQ(reading.failure, c.reason);
    EXPECT_TRUE(reading.line_failure);
  }
}

// This test decides where a table without $$SOE starts, so it has to be strict: a listing of
// another kind must not be taken for Horizons because its lines begin with a date.
TEST(HorizonsTable, TellsTheRowsHorizonsWrites) {
  for (const char* row :
       {" 2024-Jan-01 00:00", "2024-Jan-01 00:00", "b2024-Jan-01 00:00  x", " 2024-Dec-31 23:59:59",
        " 2024-Jan-01 00:00:59.1234 19", " 2024-Jan-01 00:00:00.000, 2451544.5,", kGoodRow.c_str(),
        kCsvRow.c_str()}) {
    EXPECT_TRUE(is_horizons_row(row)) << row;
  }
  // Most of these miss the form by one detail: two leading blanks where one is allowed, a month in
  // the wrong case, a day or hour of one digit, seconds of one digit, five decimals where four are
  // the limit, or a "T" between date and time. The Julian date shows that a table dated only that
  // way needs its $$SOE to be found.
  for (const char* line :
       {"", "2024 01 01 00       19.7692", "  2024-Jan-01 00:00", " 2024-jan-01 00:00",
        " 2024-JAN-01 00:00", " 2024-Foo-01 00:00", " 2024-Jan-1 00:00", " 24-Jan-01 00:00",
        " 2024-Jan-01 0:00", " 2024-Jan-01 00:00x", " 2024-Jan-01 00:00:5",
        " 2024-Jan-01 00:00:59.12345", " 2024-Jan-01T00:00", "$$SOE",
        " 2460310.541666667     19 46 09.09 -27 49 55.2"}) {
    EXPECT_FALSE(is_horizons_row(line)) << line;
  }
  // The marker must start the line. After it only blanks and tabs may follow, so "$$SOEx" is
  // ordinary text and does not open a table.
  EXPECT_TRUE(is_horizons_marker("$$SOE", "$$SOE"));
  EXPECT_TRUE(is_horizons_marker("$$EOE  \t ", "$$EOE"));
  EXPECT_FALSE(is_horizons_marker(" $$SOE", "$$SOE"));
  EXPECT_FALSE(is_horizons_marker("$$SOEx", "$$SOE"));
}

// Without an object nothing says which table is wanted, and giving the first one's rows before
// noticing the second would mix up two objects in the catalog. With one named, the tables before
// it are skipped and what follows it is not searched for another table.
TEST(HorizonsTable, AnAnswerOfTwoTablesIsRefusedBeforeAnyRowUnlessTheObjectNamesOne) {
  // One hour and one degree, easily told from the position of kGoodRow, so the expected line also
  // proves which table was read.
  const std::string pallas_row =
      " 2024-Jan-01 00:00     01 00 00.00 +01 00 00.0   9.02   7.047  46.5627 /T";
  const std::string pallas_line = fixed_line("2024 01 01 00", "1.0000", "+1.0000", "46.6", "9.0");
  const std::string answer =
      horizons_answer(kHms, kTextHeading, {kGoodRow, kGoodRow}) +
      horizons_answer(kHms, kTextHeading, {pallas_row}, true, "2 Pallas (A802 FA)");
  const std::string two_tables =
      "the answer holds two tables, of 1 Ceres (A801 AA) and of 2 Pallas (A802 FA): name one "
      "with --object";
  // The first answer takes 17 lines and its footer 2; $$SOE of the second is line 33.
  const struct {
    // With no object the held rows are discarded: check_rest marks that two tables were found
    // before it throws, and next_row then passes the failure on instead of releasing the rows.
    // That is why this case expects no lines and the number of the second marker. The names match
    // whatever their case and with doubled blanks.
    const char* object;
    Lines lines;
    std::vector<std::uint64_t> line_numbers;
    std::string failure;
    std::uint64_t failure_line;
  } cases[] = {
      {nullptr, {}, {}, two_tables, 33},
      {"Ceres", {kGoodLine, kGoodLine}, {15, 16}, "", 0},
      {"1 ceres", {kGoodLine, kGoodLine}, {15, 16}, "", 0},
      {"1", {kGoodLine, kGoodLine}, {15, 16}, "", 0},
      {"a801aa", {kGoodLine, kGoodLine}, {15, 16}, "", 0},
      {"1  Ceres (A801 AA)", {kGoodLine, kGoodLine}, {15, 16}, "", 0},
      {"Pallas", {pallas_line}, {34}, "", 0},
      {"2 PALLAS", {pallas_line}, {34}, "", 0},
      {"A802 FA", {pallas_line}, {34}, "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.object ? c.object : "no object");
    // A missing object and an empty one are not the same thing, so the null pointer is turned into
    // an empty optional and not into an empty string.
    const TableReading reading =
        read_table(answer, c.object ? std::optional<std::string>(c.object) : std::nullopt);
    EXPECT_EQ(reading.failure, c.failure);
    EXPECT_EQ(reading.line_failure, !c.failure.empty());
    EXPECT_EQ(reading.failure_line, c.failure_line);
    EXPECT_EQ(reading.lines, c.lines);
    EXPECT_EQ(reading.line_numbers, c.line_numbers);
  }
  // Through the source: no row reaches the catalog.
  const SourceReading source = read_source(answer, ListingFormat::kHorizons);
  // The same reason must pass through the source unchanged, since its last words tell the user
  // what to do.
  EXPECT_EQ(source.failure, two_tables);
  EXPECT_TRUE(source.lines.empty());
  // Part of a name, part of a designation, or a number paired with the wrong name selects nothing.
  // All the tables have then been passed over, and their targets are listed in the order they were
  // met, so the user can choose one.
  for (const char* object : {"Vesta", "Cere", "2 Ceres", "A801"}) {
    SCOPED_TRACE(object);
    EXPECT_EQ(read_table(answer, object).failure,
              "the answer holds no table of " + std::string(object) +
                  ": it holds 1 Ceres (A801 AA); 2 Pallas (A802 FA)");
  }
  // A comet's name on either side of its "/".
  const std::string halley = horizons_answer(kHms, kTextHeading, {kGoodRow}, true, "1P/Halley");
  EXPECT_EQ(read_table(halley, "halley").lines, Lines{kGoodLine});
  EXPECT_EQ(read_table(halley, "1P").lines, Lines{kGoodLine});
  EXPECT_EQ(read_table(halley, "Encke").failure,
            "the answer holds no table of Encke: it holds 1P/Halley");
}

// Each object's row has its own position, 19.77, 1 or 2 hours, so that picking the wrong table
// cannot pass unnoticed.
TEST(HorizonsTable, TheObjectNamesATableByTheNamesItsTargetAnswersTo) {
  const std::string mars_row =
      " 2024-Jan-01 00:00     01 00 00.00 +01 00 00.0   9.02   7.047  46.5627 /T";
  const std::string mars_line = fixed_line("2024 01 01 00", "1.0000", "+1.0000", "46.6", "9.0");
  const std::string eros_row =
      " 2024-Jan-01 00:00     02 00 00.00 +02 00 00.0   9.02   7.047  46.5627 /T";
  const std::string eros_line = fixed_line("2024 01 01 00", "2.0000", "+2.0000", "46.6", "9.0");
  // Three tables make the constructor go round its loop more than once: for the last object two
  // tables are skipped, each up to its $$EOE, and the footer of each is read as the start of the
  // next header.
  const std::string answer =
      horizons_answer(kHms, kTextHeading, {kGoodRow}, true, "C/1995 O1 (Hale-Bopp)") +
      horizons_answer(kHms, kTextHeading, {mars_row}, true, "Mars (499)") +
      horizons_answer(kHms, kTextHeading, {eros_row}, true, "433 Eros (A898 PA)");
  const struct {
    const char* object;
    Lines lines;
  } cases[] = {
      {"Hale-Bopp", {kGoodLine}}, {"c/1995 o1", {kGoodLine}}, {"1995 O1", {kGoodLine}},
      {"Mars", {mars_line}},      {"499", {mars_line}},       {"mars (499)", {mars_line}},
      {"Eros", {eros_line}},      {"433", {eros_line}},       {"A898 PA", {eros_line}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.object);
    const TableReading reading = read_table(answer, c.object);
    EXPECT_EQ(reading.failure, "");
    EXPECT_EQ(reading.lines, c.lines);
  }
  // A letter of a designation names no object.
  for (const char* object : {"C", "c/", "O1", "Mar"}) {
    // These are pieces of names that the three targets do contain: a prefix, half of a
    // designation, the start of a word. If one were accepted, a short input would quietly select a
    // table nobody asked for.
    SCOPED_TRACE(object);
    EXPECT_EQ(read_table(answer, object).failure,
              "the answer holds no table of " + std::string(object) +
                  ": it holds C/1995 O1 (Hale-Bopp); Mars (499); 433 Eros (A898 PA)");
  }
}

TEST(HorizonsTable, ACsvRowOfManyFieldsIsCountedWhole) {
  // Fields after the last one read are only counted: past 255 blocks of sixteen bytes too.
  std::string heading = kCsvHeading, row = kCsvRow;
  // Each of the 700 added fields is 8 bytes with its comma, 5600 in all, or 350 blocks of sixteen
  // bytes. That is past the 255 a counter of one byte could hold. The commas added to heading and
  // row match, so the first case must pass.
  for (int i = 0; i < 700; ++i) {
    heading += " x" + std::to_string(i) + ",";
    row += " 1.2345,";
  }
  const std::string line = fixed_line("2024 01 01 00", "19.7692", "-27.8320", "46.6", "9.0");
  // The number of fields is compared with the heading's even where no field is read: too many is
  // an error of its own, too few means the row was cut. Removing the last 8 bytes takes away
  // exactly one field; the ",," put there in the last case adds two, so the row ends up with one
  // too many.
  const struct {
    const char* what;
    std::string row;
    std::string failure;
  } cases[] = {
      {"as many fields as the heading", row, ""},
      {"one more", row + " 1,", "row with more fields than its heading"},
      {"one fewer", row.substr(0, row.size() - 8), "table cut short"},
      {"a comma in the last block", row.substr(0, row.size() - 8) + ",,",
       "row with more fields than its heading"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const TableReading reading = read_table(horizons_answer(kCsv, heading, {c.row}));
    EXPECT_EQ(reading.failure, c.failure);
    EXPECT_EQ(reading.lines, c.failure.empty() ? Lines{line} : Lines{});
  }
}

// The fields read are found wherever they stand: the commas are looked at sixty-four
// bytes at a time, and those that end no field read only counted, so each field read is
// put at a chunk's first or last byte, across a chunk's end, after a chunk of no comma,
// after one of sixty-four commas, and far beyond the first chunks.
TEST(HorizonsTable, ACsvRowsFieldsAreReadWhereverTheyStand) {
  const std::string line = fixed_line("2024 01 01 00", "19.7692", "-27.8320", "46.6", "9.0");
  // The heading and row with `filler` fields of `width` bytes (a comma each) before the
  // position, and as many before the magnitude and the elongation.
  const auto answer = [](std::size_t filler, std::size_t width) {
    // The date and the two flag fields take 23 bytes, so the right ascension starts at byte 23 +
    // filler * width: at 23 with no filler, at 65 for one field of 42 and at 83 for two of 30.
    std::string heading = " Date__(UT)__HR:MN, , ,", row = " 2024-Jan-01 00:00, , ,";
    const auto fill = [&] {
      for (std::size_t i = 0; i < filler; ++i) {
        heading += " x" + std::to_string(i) + ",";
        // `width` includes the comma, so it must be at least 1; a width of 1 gives an empty field,
        // and many of those make a run of commas with nothing between them.
        row += std::string(width - 1, ' ') + ",";
      }
    };
    // The same fill comes before the position, before the magnitude and before the elongation.
    // Each pair of numbers in the cases thus moves three groups of fields to different offsets at
    // once.
    fill();
    heading += " R.A._(ICRF), DEC_(ICRF),";
    row += "19 46 09.09,-27 49 55.2,";  // no blank to spare at either end
    fill();
    heading += " APmag, S-brt,";
    row += "9.02,7.047,";
    fill();
    heading += "    S-O-T,/r,";
    row += "46.5627,/T,";
    return horizons_answer(kCsv, heading, {row});
  };
  const struct {
    // The widths around 42 to 44 shift the fields one byte at a time past the first 64 bytes;
    // those of 1 make dense commas and those of 64 and 70 leave long stretches without one. The
    // expected line is the same for all of them.
    std::size_t filler, width;
  } cases[] = {{0, 1},  {1, 1},  {1, 42}, {1, 43},  {1, 44}, {2, 30}, {3, 21}, {1, 70},
               {64, 1}, {63, 1}, {65, 1}, {100, 1}, {5, 13}, {40, 7}, {20, 64}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.filler) + " fields of " + std::to_string(c.width));
    const TableReading reading = read_table(answer(c.filler, c.width));
    EXPECT_EQ(reading.failure, "");
    EXPECT_EQ(reading.lines, Lines{line});
  }
}

// A row whose first commas stand where a row's before did has its fields read where that
// row's stood; any other row is walked again: a row of other widths, of the same widths
// with other values, one of more or fewer fields, one too short for the places kept.
TEST(HorizonsTable, ACsvRowsFieldsAreFoundAgainWhereverTheyMove) {
  // A heading and rows of 24 fields: the position after 8 fillers, the magnitude after 8
  // more, the elongation after 8 more and 30 fields after it (a row of some 330 bytes); `width` the
  // fillers' bytes.
  std::string heading = " Date__(UT)__HR:MN, , ,";
  const auto fill = [](std::string& text, std::size_t count, const std::string& filler) {
    for (std::size_t i = 0; i < count; ++i) text += filler + ",";
  };
  // The named columns follow fillers 7, 15 and 23, so the heading has the order that the row
  // builder below produces. The two must be changed together: a field added to only one of them
  // would turn the passing cases into failures of the field count.
  for (int i = 0; i < 24; ++i)
    heading += " x" + std::to_string(i) +
               (i == 7    ? ", R.A._(ICRF), DEC_(ICRF),"
                : i == 15 ? ", APmag, S-brt,"
                : i == 23 ? ",    S-O-T,/r,"
                          : ",");
  fill(heading, 30, " y");
  // `tail` is the number of fields after the elongation. 30 matches the heading; 29 and 31 leave
  // the commas up to the last field read where they were and change only the count, which is what
  // those two cases need.
  const auto row = [&](const std::string& filler, const std::string& pair, std::size_t tail) {
    std::string text = " 2024-Jan-01 00:00, , ,";
    fill(text, 8, filler);
    text += pair + ",";
    fill(text, 8, filler);
    text += "   9.02,  7.047,";
    fill(text, 8, filler);
    text += "  46.5627,/T,";
    fill(text, tail, " 1");
    return text;
  };
  const std::string pair = " 19 46 09.09, -27 49 55.2";
  const std::string other_pair = " 01 00 00.00, +01 00 00.0";
  const std::string line = fixed_line("2024 01 01 00", "19.7692", "-27.8320", "46.6", "9.0");
  const std::string other_line = fixed_line("2024 01 01 00", "1.0000", "+1.0000", "46.6", "9.0");
  // The danger is a row read at places that were right for the row before. The filler " 125" is a
  // byte shorter than " 1.25", so eight of them move the position eight bytes to the left, and the
  // next row moves it back. The alternating positions would show a value kept from the row before.
  // In the last case the row ends before the places remembered, so the length has to be checked
  // before they are used.
  const struct {
    const char* what;
    Lines rows;
    Lines lines;
    std::string failure;
  } cases[] = {
      {"the same widths, other values",
       {row(" 1.25", pair, 30), row(" 2.50", other_pair, 30), row(" 3.75", pair, 30)},
       {line, other_line, line},
       ""},
      {"other widths",
       {row(" 1.25", pair, 30), row(" 12.5", other_pair, 30), row(" 125", pair, 30),
        row(" 1.25", other_pair, 30)},
       {line, other_line, line, other_line},
       ""},
      {"a field more after the same first commas",
       {row(" 1.25", pair, 30), row(" 1.25", pair, 31)},
       {line},
       "row with more fields than its heading"},
      {"a field fewer",
       {row(" 1.25", pair, 30), row(" 1.25", pair, 29)},
       {line},
       "table cut short"},
      {"a row too short for the places kept",
       {row(" 1.25", pair, 30), " 2024-Jan-01 00:00, , , 19 46 09.09"},
       {line},
       "table cut short"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const TableReading reading = read_table(horizons_answer(kCsv, heading, c.rows));
    EXPECT_EQ(reading.failure, c.failure);
    EXPECT_EQ(reading.lines, c.lines);
  }
}

// "hh mm ss.ff" is read in one pass over its eight first bytes: every digit in every
// place gives its value, and a byte just below or above the digits, or a letter, in a
// digit's place, or anything but a blank in a blank's, is no such text.
TEST(HorizonsTable, ASexagesimalIsReadByteForByte) {
  const std::string ra = "19 46 09.09";
  for (const std::size_t at : {0, 1, 2, 3, 4, 5, 6, 7}) {
    const bool blank = at == 2 || at == 5;
    for (const char byte : {'0', '1', '5', '9', '/', ':', 'O', ' ', '#', '\xB0'}) {
      // Itself, or the same number without a leading zero or digit.
      if (blank == (byte == ' ') || (byte == ' ' && (at == 0 || ra[at] == '0'))) continue;
      SCOPED_TRACE(std::to_string(at) + " '" + byte + "'");
      std::string text = ra;
      text[at] = byte;
      // The right ascension is the 11 bytes from 24 on in kCsvRow. CSV is used so that only the
      // commas bound the field and the byte under test is the only thing that differs.
      const TableReading reading = read_table(
          horizons_answer(kCsv, kCsvHeading, {std::string(kCsvRow).replace(24, 11, text)}));
      if (blank || byte < '0' || byte > '9') {
        // Never read as if it were one.
        EXPECT_TRUE(reading.lines.empty() || reading.lines.front().substr(19, 8) != " 19.7692");
        continue;
      }
      const auto number = [&](std::size_t first) {
        return (text[first] - '0') * 10 + (text[first + 1] - '0');
      };
      if (number(3) >= 60) {
        EXPECT_EQ(reading.lines, Lines{fixed_line("2024 01 01 00", "", "", "46.6", "9.0")});
        continue;
      }
      TableRow row;
      row.year = 2024;
      row.month = row.day = 1;
      row.ra_hours = static_cast<double>(number(0)) + static_cast<double>(number(3)) / 60.0 +
                     static_cast<double>(number(6) * 100 + 9) / 100.0 / 3600.0;
      row.dec_degrees = -(27.0 + 49.0 / 60.0 + 55.2 / 3600.0);
      row.elongation_degrees = 46.5627;
      row.magnitude = 9.02;
      std::string line;
      write_fixed_column_line(row, line);
      EXPECT_EQ(reading.failure, "");
      EXPECT_EQ(reading.lines, Lines{line});
    }
  }
}

// The date is read in one pass: its every byte checked, its seconds and their
// decimals, then the calendar.
TEST(HorizonsTable, ARowsDateIsReadWithItsSecondsOrNone) {
  const auto line = [](const char* date) {
    return fixed_line(date, "19.7692", "-27.8320", "46.6", "9.0");
  };
  // Two reasons are expected. A date of the wrong form, such as five decimals, a lone colon or
  // point, or a letter for a digit, is not readable. One of the right form that names no real
  // moment, such as minute 60, second 60 or day 0, is dated on a day or hour that is none. The
  // hour is cut and not rounded, so 23:59:59 stays in hour 23.
  const struct {
    const char* date;
    std::string failure;  // empty when the row reads
    const char* hour;     // the line's date, when it reads
  } cases[] = {
      {"2024-Jan-01 00:00", "", "2024 01 01 00"},
      {"2024-Dec-31 23:59:59", "", "2024 12 31 23"},
      {"2024-Jan-01 05:00:00.5", "", "2024 01 01 05"},
      {"2024-Jan-01 05:00:00.5000", "", "2024 01 01 05"},
      {"2000-Feb-29 12:00", "", "2000 02 29 12"},
      {"2024-Jan-01 00:00:00.50000", "row without a readable date", nullptr},
      {"2024-Jan-01 00:00:00.", "row without a readable date", nullptr},
      {"2024-Jan-01 00:00:", "row without a readable date", nullptr},
      {"2024-Jan-01 00:00:6x", "row without a readable date", nullptr},
      {"2024-Jan-01 00:00.00", "row without a readable date", nullptr},
      {"2024-Jxn-01 00:00", "row without a readable date", nullptr},
      {"2024-jan-01 00:00", "row without a readable date", nullptr},
      {"2024-Jan-0a 00:00", "row without a readable date", nullptr},
      {"2O24-Jan-01 00:00", "row without a readable date", nullptr},
      {"2024/Jan-01 00:00", "row without a readable date", nullptr},
      {"2024-Jan-01T00:00", "row without a readable date", nullptr},
      {"2024-Jan-01 00:00:60", "row dated on a day or hour that is none", nullptr},
      {"2024-Jan-01 00:60", "row dated on a day or hour that is none", nullptr},
      {"2024-Jan-00 00:00", "row dated on a day or hour that is none", nullptr},
      {"2100-Feb-29 00:00", "row dated on a day or hour that is none", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.date);
    // The date stands in bytes 1 to 17. The new one may be longer, as with seconds, which a CSV
    // row allows because its fields are bounded by commas and not by columns.
    const std::string row = std::string(kCsvRow).replace(1, 17, c.date);
    const TableReading reading = read_table(horizons_answer(kCsv, kCsvHeading, {row}));
    EXPECT_EQ(reading.failure, c.failure);
    EXPECT_EQ(reading.lines, c.hour ? Lines{line(c.hour)} : Lines{});
  }
}

// A CSV row in degrees is read in one pass as one in hours is, with the same rules: a
// position off the sky is none, "no value" is none, degrees where the table is in hours
// fail the row, and a table that does not say learns its angles from its first row.
TEST(HorizonsTable, ACsvRowInDegreesIsReadAsTheTableSays) {
  const std::string csv = "Table format    : Comma Separated Values (spreadsheet)\n";
  // `unsaid` has no "RA format" line, so the angles start as unknown and are settled by the first
  // row. The row after it must then agree, which the case with one row in degrees and one in hours
  // shows: the first is given, the second fails the table.
  const std::string deg = kDeg + csv, unsaid = "Time format     : CAL\n" + csv;
  const auto row = [](const char* ra, const char* dec, const char* magnitude) {
    return std::string(" 2024-Jan-01 00:00, , , ") + ra + ", " + dec + ", " + magnitude +
           ",  7.047,  46.5627,/T,";
  };
  const std::string date = "2024 01 01 00";
  // An empty failure with a blank position and a failure without lines are different outcomes. 360
  // degrees, a declination past the pole, "n.a." and an exponent only empty the position; a row in
  // the wrong kind of angle says the table is not what its header claims, and stops it.
  const struct {
    const char* what;
    std::string header;
    Lines rows;
    Lines lines;
    std::string failure;
  } cases[] = {
      {"the usual row",
       deg,
       {row("296.53787", "-27.83200", "9.02")},
       {fixed_line(date, "19.7692", "-27.8320", "46.6", "9.0")},
       ""},
      {"a signed right ascension, a declination without its sign",
       deg,
       {row("+296.53787", "27.83200", "9.02")},
       {fixed_line(date, "19.7692", "+27.8320", "46.6", "9.0")},
       ""},
      {"360 degrees is off the sky",
       deg,
       {row("360.00000", "-27.83200", "9.02")},
       {fixed_line(date, "", "", "46.6", "9.0")},
       ""},
      {"past the pole",
       deg,
       {row("296.53787", "-90.00001", "9.02")},
       {fixed_line(date, "", "", "46.6", "9.0")},
       ""},
      {"no magnitude",
       deg,
       {row("296.53787", "-27.83200", "n.a.")},
       {fixed_line(date, "19.7692", "-27.8320", "46.6", "")},
       ""},
      {"no position",
       deg,
       {row("n.a.", "n.a.", "9.02")},
       {fixed_line(date, "", "", "46.6", "9.0")},
       ""},
      {"an exponent",
       deg,
       {row("2.9653787E+02", "-27.83200", "9.02")},
       {fixed_line(date, "", "", "46.6", "9.0")},
       ""},
      {"the angles told by the first row",
       unsaid,
       {row("296.53787", "-27.83200", "9.02"), row("19 46 09.09", "-27 49 55.2", "9.02")},
       {fixed_line(date, "19.7692", "-27.8320", "46.6", "9.0")},
       "row in hours, minutes and seconds where the table is in degrees"},
      {"degrees where the table is in hours",
       kCsv,
       {row("296.53787", "-27.83200", "9.02")},
       {},
       "row in degrees where the table is in hours, minutes and seconds"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const TableReading reading = read_table(horizons_answer(c.header, kCsvHeading, c.rows));
    EXPECT_EQ(reading.failure, c.failure);
    EXPECT_EQ(reading.lines, c.lines);
  }
}

// The pair in one column is split by its grammar: in hours at the declination's sign, in
// degrees at the blanks after the right ascension (the declination's sign a blank when
// it is north); each part one number, read once.
TEST(HorizonsTable, ATextRowsPairIsSplitByItsGrammar) {
  const std::string unsaid = "Time format     : CAL\n";
  const auto line = [](const char* ra, const char* dec) {
    return fixed_line("2024 01 01 00", ra, dec, "46.6", "9.0");
  };
  // In hours the sign is the only thing that separates the two values: "19 46 09.09 27 49 55.2" is
  // six numbers with nothing to show where the declination begins, so it is refused. In degrees
  // two numbers need no sign, but a third has no place. In the case with 55 whole arcseconds, 27 +
  // 49/60 + 55/3600 is 27.83194, hence -27.8319 where the others give -27.8320.
  const struct {
    const char* what;
    std::string header;
    std::string pair;
    std::string line;  // empty when the row fails
    std::string failure;
  } cases[] = {
      {"hours, south", kHms, "19 46 09.09 -27 49 55.2", line("19.7692", "-27.8320"), ""},
      {"hours, north", kHms, "19 46 09.09 +27 49 55.2", line("19.7692", "+27.8320"), ""},
      {"hours, zeros south", kHms, "00 00 00.00 -00 00 00.0", line("0.0000", "+0.0000"), ""},
      {"hours, blanks between", kHms, "19 46 09.09   -27 49 55", line("19.7692", "-27.8319"), ""},
      {"degrees, south", kDeg, "296.53787 -27.83200", line("19.7692", "-27.8320"), ""},
      {"degrees, north with a blank for its sign", kDeg, "296.53787  27.83200",
       line("19.7692", "+27.8320"), ""},
      {"degrees, north with its sign", kDeg, "296.53787 +27.83200", line("19.7692", "+27.8320"),
       ""},
      {"degrees told by the row", unsaid, "296.53787 -27.83200", line("19.7692", "-27.8320"), ""},
      {"hours told by the row", unsaid, "19 46 09.09 -27 49 55.2", line("19.7692", "-27.8320"), ""},
      {"degrees where the table is in hours", kHms, "296.53787 -27.83200", "",
       "row in degrees where the table is in hours, minutes and seconds"},
      {"hours where the table is in degrees", kDeg, "19 46 09.09 -27 49 55.2", "",
       "row in hours, minutes and seconds where the table is in degrees"},
      {"three numbers in degrees", kDeg, "296.53787 -27.83200 1", "",
       "row whose right ascension and declination do not fit their columns"},
      {"a declination without its sign in hours", kHms, "19 46 09.09 27 49 55.2", "",
       "row whose right ascension and declination do not fit their columns"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const TableReading reading =
        read_table(horizons_answer(c.header, kTextHeading, {with_pair(c.pair)}));
    EXPECT_EQ(reading.failure, c.failure);
    EXPECT_EQ(reading.lines, c.line.empty() ? Lines{} : Lines{c.line});
  }
}

TEST(HorizonsTable, HeldRowsAreGivenBeforeARowThatFailsTheTable) {
  std::string feb_30 = kGoodRow;
  feb_30.replace(6, 6, "Feb-30");
  const std::string answer = horizons_answer(kHms, kTextHeading, {kGoodRow, kGoodRow, feb_30});
  const TableReading reading = read_table(answer);
  EXPECT_EQ(reading.lines, (Lines{kGoodLine, kGoodLine}));
  EXPECT_EQ(reading.line_numbers, (std::vector<std::uint64_t>{15, 16}));
  EXPECT_EQ(reading.failure, "row dated on a day or hour that is none");
  EXPECT_TRUE(reading.line_failure);
  EXPECT_EQ(reading.failure_line, 17u);
}

TEST(HorizonsTable, AFirstTableTooLongToHoldIsGivenAndASecondAfterItStillFails) {
  // One row more than may be held, so the rows must be let go before the end of the table is
  // known. This is the limit of the promise to refuse two tables before any row is given.
  Lines rows(HorizonsTable::kMaxHeldRows + 1, kGoodRow);
  const std::string answer =
      horizons_answer(kHms, kTextHeading, rows) +
      horizons_answer(kHms, kTextHeading, {kGoodRow}, true, "2 Pallas (A802 FA)");
  const TableReading reading = read_table(answer);
  // An assertion that stops the test, because the next lines take the first and last element,
  // which an empty vector does not have.
  ASSERT_EQ(reading.lines.size(), HorizonsTable::kMaxHeldRows + 1);
  EXPECT_EQ(reading.line_numbers.front(), 15u);
  EXPECT_EQ(reading.line_numbers.back(), 15u + HorizonsTable::kMaxHeldRows);
  EXPECT_TRUE(reading.failure.starts_with("the answer holds two tables"));
  EXPECT_EQ(reading.failure_line, 15u + HorizonsTable::kMaxHeldRows + 17);
  // One table of that length alone is read whole.
  EXPECT_EQ(read_table(horizons_answer(kHms, kTextHeading, rows)).lines.size(), rows.size());
}

TEST(HorizonsTable, ATableCutShortFailsAtItsLineAndTheCutRowIsNoRecord) {
  const std::string whole = horizons_answer(kHms, kTextHeading, {kGoodRow, kGoodRow});
  // Both rows are the same text, so the search runs from the end to find the second; the cases cut
  // the answer at offsets from its first byte.
  const std::size_t second_row = whole.rfind(kGoodRow);
  const std::string stars(79, '*');
  const struct {
    const char* what;
    std::string text;
    std::size_t rows;
    std::uint64_t line;
  } cases[] = {
      {"cut inside the last row", whole.substr(0, second_row + 40), 1, 16},
      {"cut after the last row, before its line end", whole.substr(0, second_row + kGoodRow.size()),
       1, 16},
      {"no $$EOE before the end", whole.substr(0, second_row + kGoodRow.size() + 1), 2, 16},
      {"no $$EOE before the footer",
       horizons_answer(kHms, kTextHeading, {kGoodRow, stars, "Column meaning:"}, false), 1, 16},
      {"a row shorter than its heading",
       horizons_answer(kHms, kTextHeading, {kGoodRow, kGoodRow.substr(0, 60)}), 1, 16},
      {"a CSV row cut", horizons_answer(kCsv, kCsvHeading, {kCsvRow, kCsvRow.substr(0, 40)}), 1,
       17},
      {"a row ending before the flags of a date heading after its fields",
       horizons_answer(kHms, kTextHeading + "   Date_________JDUT   x",
                       {kGoodRow + std::string(24, ' ') + " 0", kGoodRow}),
       1, 16},
      {"rows alone, the last without its line end", kGoodRow + "\n" + kGoodRow, 1, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const TableReading reading = read_table(c.text);
    EXPECT_EQ(reading.failure, "table cut short");
    EXPECT_TRUE(reading.line_failure);
    EXPECT_EQ(reading.failure_line, c.line);
    EXPECT_EQ(reading.lines.size(), c.rows);
    // Through the source too, in reads of any size, and with CR LF.
    for (const std::size_t block : {1, 3, 7, 4096}) {
      // The result must not depend on where the reads fall: whether the last line had its end can
      // only be known once the input has run out, which with small reads comes in a separate call.
      const SourceReading source = read_source(c.text, ListingFormat::kHorizons, block);
      EXPECT_EQ(source.failure, "table cut short");
      EXPECT_EQ(source.lines.size(), c.rows);
    }
  }
  // The markers may have blanks after them.
  std::string blanks = whole;
  // The six bytes replaced include the line end, so the blanks land between the marker and its end
  // and not at the start of the next line.
  blanks.replace(blanks.find("$$SOE\n"), 6, "$$SOE  \n");
  blanks.replace(blanks.find("$$EOE\n"), 6, "$$EOE\t \n");
  EXPECT_EQ(read_table(blanks).failure, "");
  EXPECT_EQ(read_table(blanks).lines.size(), 2u);
}

TEST(HorizonsTable, ShowsTheServicesMessageWholeWithItsHint) {
  const std::string stars(79, '*');
  // Folded, an entry such as "1000 Mars Trojan" with its line end is 17 bytes, 3400 for the 200 of
  // them. That is below the 4096 bytes MessageText keeps, so the shortening seen below is done
  // when the reason is made and not while the lines are collected.
  std::string list;
  for (int i = 0; i < 200; ++i) list += "   " + std::to_string(1000 + i) + "    Mars Trojan\n";
  const std::string answer =
      "API VERSION: 1.1\nAPI SOURCE: NASA/JPL Horizons API\n\n" + stars +
      "\n Multiple major-bodies match string \"MARS*\"\n\n  ID#  Name\n" + list +
      "\n   Number of matches = 200. Use ID# to make unique selection.\n" + stars + "\n";
  const TableReading reading = read_table(answer);
  EXPECT_TRUE(
      reading.failure.starts_with("Multiple major-bodies match string \"MARS*\" ID# Name 1000 "
                                  "Mars Trojan 1001 Mars Trojan"));
  // The last line is the one that tells the user what to do, so it must survive the shortening,
  // after the dots that mark what was left out.
  EXPECT_TRUE(
      reading.failure.ends_with(" ... Number of matches = 200. Use ID# to make unique selection."));
  // The reason must stay short enough to show, and on one line, however long the service's list
  // is.
  EXPECT_LE(reading.failure.size(), 1100u);
  EXPECT_TRUE(is_one_line_reason(reading.failure));
}

TEST(HorizonsJson, ReadsTheResultAsAStreamWhateverTheReads) {
  const std::string pallas_row =
      " 2024-Jan-01 00:00     01 00 00.00 +01 00 00.0   9.02   7.047  46.5627 /T";
  const nlohmann::json signature = {{"source", "NASA/JPL Horizons API"}, {"version", "1.2"}};
  // The padding after the signature's place nests objects, an array and a null, none of which an
  // answer needs. It checks that unknown members are passed over at their full depth without
  // disturbing the table.
  const nlohmann::json answer = {
      {"signature", signature},
      {"result", horizons_answer(kHms, kTextHeading, {kGoodRow}) +
                     horizons_answer(kHms, kTextHeading, {pallas_row}, true, "2 Pallas (A802 FA)")},
      {"padding", {{"deep", {{"deeper", {1, 2, {{"x", nullptr}}}}}}}}};
  // As nlohmann orders the members (the result held whole, before the signature) and as
  // the API does (the result read as it streams, after it).
  const std::string ordered = "\xEF\xBB\xBF{\"signature\": " + signature.dump() +
                              ",\n \"result\" :\t" + answer["result"].dump() +
                              ", \"padding\": " + answer["padding"].dump() + "}";
  const std::string text = "\xEF\xBB\xBF" + answer.dump(1);
  // The first 0 to 3 bytes split the byte-order mark between what was peeked and what is read from
  // the file; 40 reaches past it into the members. Joined with reads of 1, 2 and 5 bytes, nearly
  // any token can be broken across two reads.
  for (const std::size_t peeked : {0, 1, 2, 3, 40}) {
    for (const std::size_t block : {1, 2, 5, 4096}) {
      EXPECT_EQ(read_json(ordered, "Pallas", kMaxJsonAnswerBytes, peeked, block).lines,
                Lines{fixed_line("2024 01 01 00", "1.0000", "+1.0000", "46.6", "9.0")});
      const TableReading reading = read_json(text, "Pallas", kMaxJsonAnswerBytes, peeked, block);
      EXPECT_EQ(reading.failure, "");
      EXPECT_EQ(reading.lines,
                Lines{fixed_line("2024 01 01 00", "1.0000", "+1.0000", "46.6", "9.0")});
      EXPECT_EQ(reading.line_numbers, std::vector<std::uint64_t>{33});
    }
  }
  // Without the object: refused once the second table shows.
  EXPECT_TRUE(read_json(text).failure.starts_with("the answer holds two tables"));
  // The refusal is the same whether the result is held or streamed. In the streamed answer the
  // second table is noticed before the members after the result have been read.
  EXPECT_TRUE(read_json(ordered).failure.starts_with("the answer holds two tables"));
}

// A file of `text` handed out `block` bytes a read, counting the bytes read.
class CountedFile final : public InputFile {
 public:
  CountedFile(std::string text, std::size_t block) : text_(std::move(text)), block_(block) {}
  FileIdentity identity() const override { return {}; }
  std::size_t read(char* buffer, std::size_t capacity) override {
    // A read gives the least of the room offered, the block size and what is left. Once the text
    // is used up that is 0, which tells the reader the file has ended.
    const std::size_t count = std::min({capacity, block_, text_.size() - read_});
    std::memcpy(buffer, text_.data() + read_, count);
    read_ += count;
    return count;
  }
  void close() override {}
  // Counts what has been handed out so far, so a test can see how far ahead of the rows the reader
  // has gone.
  std::size_t bytes_read() const { return read_; }

 private:
  std::string text_;
  std::size_t block_;
  std::size_t read_ = 0;
};

// After the signature the result is read as it streams: a row is given when the bytes
// before it have been read, not the whole answer, so a long answer takes no more room
// than a short one.
TEST(HorizonsJson, GivesTheRowsOfTheResultAsItStreams) {
  const nlohmann::json signature = {{"source", "NASA/JPL Horizons API"}, {"version", "1.2"}};
  // Enough rows to make the difference between streaming and reading everything first plain to
  // see, and fewer than may be held, so it is the named object and not the limit that gives them
  // out early.
  const Lines rows(10000, kGoodRow);
  // The members in the order the API writes them (nlohmann's object orders them by name).
  const std::string text =
      R"({"signature":)" + signature.dump() + R"(,"result":)" +
      nlohmann::json(horizons_answer(kHms, kTextHeading, rows, true, "1 Ceres")).dump() + "}";
  // A row is 73 bytes and its line end is two in JSON, so the rows alone come to 750000 bytes. The
  // check keeps the bound used below well under the size of the whole answer.
  ASSERT_GT(text.size(), 700000u);
  for (const std::size_t block : {1, 4096, 65536}) {
    SCOPED_TRACE(block);
    CountedFile file(text, block);
    // Named, the table's rows are not held to its end: each is given as it is read.
    const auto table = open_horizons_json(file, "", std::string("Ceres"));
    ASSERT_NE(table->next_row(), nullptr);
    // The largest block is 65536, so the bound is 200000 bytes for each of the three sizes: the
    // first row has to be there after less than a third of the answer was read. Some reading ahead
    // is allowed for.
    EXPECT_LT(file.bytes_read(), std::max<std::size_t>(block, 200000));
    // The row already taken above is counted here, so the total can be compared with the rows
    // written.
    std::size_t given = 1;
    while (table->next_row()) ++given;
    EXPECT_EQ(given, rows.size());
    // Asking past the last row makes the reader finish the JSON too. If it stopped at $$EOE, an
    // error member or broken text after the result would go unseen.
    EXPECT_EQ(file.bytes_read(), text.size());
  }
}

// What follows a result read as it streams is read once its table has ended, and fails
// the answer as it did before it: the API's error, a member that is no answer's, a
// second result, bytes that are no JSON; a result cut short or broken fails it too.
TEST(HorizonsJson, ReadsWhatFollowsAStreamedResultToTheEnd) {
  // The object is left open, with a comma ready for the next member, so each case has to close it;
  // the one called "no end" is bad for just that reason.
  const std::string signature = R"({"signature":{"source":"NASA/JPL Horizons API"},)";
  const std::string table = nlohmann::json(horizons_answer(kHms, kTextHeading, {kGoodRow})).dump();
  const std::string result = R"("result":)" + table;
  // A broken escape is put 40 bytes into the member, which falls in the "API SOURCE" line and so
  // is met while the header is read, well before the table. The cut of 30 bytes falls in the
  // footer, after the row was read. Both give the same reason, as does a second "result" that
  // would be valid by itself.
  const struct {
    const char* what;
    std::string text;
    std::string failure;
  } cases[] = {
      {"nothing after it", signature + result + "}", ""},
      {"other members after it", signature + result + R"(,"x":[1,{"y":null}],"z":"w"})", ""},
      {"the API's error after it", signature + result + R"(,"error":"Cannot read."})",
       "Cannot read."},
      {"an error that is no text", signature + result + R"(,"error":1})",
       "not a Horizons API answer"},
      {"a second result", signature + result + "," + result + "}", "not a Horizons API answer"},
      {"no end", signature + result, "not a Horizons API answer"},
      {"bytes that are no JSON", signature + result + "}}", "not a Horizons API answer"},
      {"a result cut short", signature + result.substr(0, result.size() - 30),
       "not a Horizons API answer"},
      {"a broken escape in the result",
       signature + result.substr(0, 40) + "\\q" + result.substr(40) + "}",
       "not a Horizons API answer"},
      {"a result before the signature",
       "{" + result + R"(,"signature":{"source":"NASA/JPL Horizons API"}})", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The failure must be the same with and without an object. Only the rows differ: with one
    // named, a row may have been handed out before the bad member was reached, so the lines are
    // compared only where no object was given.
    for (const std::optional<std::string>& object : {std::optional<std::string>{}, {"Ceres"}}) {
      for (const std::size_t block : {3, 4096}) {
        const TableReading reading = read_json(c.text, object, kMaxJsonAnswerBytes, 0, block);
        EXPECT_EQ(reading.failure, c.failure);
        // Held to the table's end, the rows are given only from an answer that is one.
        if (!object) {
          EXPECT_EQ(reading.lines, c.failure.empty() ? Lines{kGoodLine} : Lines{});
        }
      }
    }
  }
}

TEST(HorizonsJson, RefusesWhatIsNoAnswerBeforeItCanExhaustStackOrMemory) {
  const nlohmann::json signature = {{"source", "NASA/JPL Horizons API"}};
  const std::string table = horizons_answer(kHms, kTextHeading, {kGoodRow});
  // Puts one member after a valid signature, so that whatever is refused is refused for that
  // member.
  const auto with = [&](const std::string& member) {
    return "{\"signature\": " + signature.dump() + ", " + member + "}";
  };
  // A parser that called itself once for each level could run out of stack on this. The limit must
  // therefore act while the text is read, not after it.
  const std::string deep_array = std::string(100000, '[') + std::string(100000, ']');
  // Despite its name this has 62 levels: the loop wraps the number 62 times. The case that uses it
  // adds one array and the outer object, which makes 64, the most that is allowed. The refused
  // case has 64 arrays inside the object, 65 levels.
  std::string nested_63 = "1";
  for (int i = 0; i < 62; ++i) nested_63 = "[" + nested_63 + "]";
  // The 300 lines come to over 7000 bytes, far longer than a reason may be, and the last one is
  // the advice that has to be kept.
  std::string long_error;
  for (int i = 0; i < 300; ++i) long_error += "Cannot find object " + std::to_string(i) + ".\n";
  long_error += "Try a designation instead.";
  const struct {
    const char* what;
    std::string text;
    std::string reason;
  } cases[] = {
      {"an error that is a number", with("\"error\": 42"), "not a Horizons API answer"},
      {"an error that is an object", with("\"error\": {\"text\": \"x\"}"),
       "not a Horizons API answer"},
      {"a signature that is text", "{\"signature\": \"NASA/JPL Horizons API\", \"result\": \"x\"}",
       "not a Horizons API answer"},
      {"a signature that is an array", "{\"signature\": [1], \"result\": \"x\"}",
       "not a Horizons API answer"},
      {"a result that is an array", with("\"result\": [\"$$SOE\"]"), "not a Horizons API answer"},
      {"a result that is null", with("\"result\": null"), "not a Horizons API answer"},
      {"an array, not an object", "[" + signature.dump() + "]", "not a Horizons API answer"},
      {"nesting far too deep", "{\"x\": " + deep_array + "}",
       "the Horizons API answer nests deeper than 64 levels"},
      {"nesting too deep in another member",
       with("\"result\": " + nlohmann::json(table).dump() + ", \"x\": " + std::string(64, '[') +
            std::string(64, ']')),
       "the Horizons API answer nests deeper than 64 levels"},
      {"a long error, whole, with its last line",
       with("\"error\": " + nlohmann::json(long_error).dump()), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const TableReading reading = read_json(c.text);
    // An empty reason marks the long error, which is compared by its beginning, its end and its
    // length, because the text between is shortened.
    if (c.reason.empty()) {
      EXPECT_TRUE(reading.failure.starts_with("Cannot find object 0. Cannot find object 1."));
      EXPECT_TRUE(reading.failure.ends_with("... Try a designation instead."));
      EXPECT_LE(reading.failure.size(), 1100u);
    } else {
      EXPECT_EQ(reading.failure, c.reason);
    }
    EXPECT_TRUE(reading.lines.empty());
  }
  // 64 levels are an answer still.
  EXPECT_EQ(read_json(with("\"result\": " + nlohmann::json(table).dump() + ", \"x\": [" +
                           nested_63 + "]"))
                .lines,
            Lines{kGoodLine});
  // Larger than the limit: refused, with the limit.
  const std::string large = with("\"result\": " + nlohmann::json(table).dump() + ", \"x\": \"" +
                                 std::string(2 << 20, 'x') + "\"");
  // The padding alone is 2 MiB, so a limit of 1 MiB is passed and one of 4 MiB is not. The size
  // counts the whole answer, although the padding is in a member that is not kept.
  EXPECT_EQ(read_json(large, std::nullopt, 1 << 20).failure,
            "the Horizons API answer is larger than 1 MiB");
  EXPECT_EQ(read_json(large, std::nullopt, 4 << 20).failure, "");
}

TEST(HorizonsTable, ReadsEveryTextAnswerOfTheCorpusAsHorizonsPrintedIt) {
  // Each file's first and last rows, as the service printed them (data/horizons/README.md).
  const struct {
    // The number of rows is checked as well as two of them, so a row dropped in the middle would
    // show.
    const char* file;
    std::size_t rows;
    std::string first;
    std::string last;
    Equinox equinox;
    // Names other rows to compare where the first and last do not show the point. The table that
    // uses it has 25 hourly rows from 00:00 to 00:00 the next day, so the index is the hour: 4 and
    // 16.
    std::pair<std::size_t, std::size_t> rows_shown = {0, 0};  // first and last when {0, 0}
  } cases[] = {
      {"1P_text_hms_extra_precision_flags.txt", 25,
       fixed_line("2025 11 12 00", "8.3586", "+2.5163", "", "25.6"),
       fixed_line("2025 11 13 00", "8.3580", "+2.5106", "", "25.6"), kJ2000},
      {"made_1P_text_hms_event_flags.txt", 25,
       fixed_line("2025 11 12 00", "8.3586", "+2.5163", "", "25.6"),
       fixed_line("2025 11 13 00", "8.3580", "+2.5106", "", "25.6"), kJ2000},
      {"made_1P_text_hms_event_flags.txt",
       25,
       // Its rows at 04:00 ("C t") and 16:00 ("Nmt").
       fixed_line("2025 11 12 04", "8.3585", "+2.5153", "", "25.6"),
       fixed_line("2025 11 12 16", "8.3582", "+2.5125", "", "25.6"),
       kJ2000,
       {4, 16}},
      {"mars_text_deg_topocentric_flags.txt", 2,
       fixed_line("2021 02 03 00", "2.7172", "+17.1679", "", ""),
       fixed_line("2021 02 04 00", "2.7530", "+17.3372", "", ""), kOfDate},
      {"made_mars_text_deg_event_flags.txt", 2,
       fixed_line("2021 02 03 00", "2.7172", "+17.1679", "", ""),
       fixed_line("2021 02 04 00", "2.7530", "+17.3372", "", ""), kOfDate},
      {"chiron_text_hms_geocentric.txt", 2,
       fixed_line("2020 06 09 00", "0.4608", "+5.9525", "69.7", "18.9"),
       fixed_line("2020 06 10 00", "0.4624", "+5.9642", "70.6", "18.9"), kJ2000},
      {"pallas_text_deg_extra_precision_geocentric.txt", 2,
       fixed_line("2022 09 14 00", "6.1833", "-10.5611", "", ""),
       fixed_line("2022 09 15 00", "6.2084", "-10.7753", "", ""), kJ2000},
      {"earth_from_moon_text_deg_interferer_flags.txt", 2,
       fixed_line("2019 12 13 00", "18.0173", "-22.8080", "", ""),
       fixed_line("2019 12 14 00", "19.0061", "-23.3405", "", ""), kJ2000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string text = source_file(std::string("data/horizons/") + c.file);
    // As the file, and as the result of the API's answer.
    nlohmann::json answer;
    answer["signature"] = {{"source", "NASA/JPL Horizons API"}, {"version", "1.2"}};
    answer["result"] = text;
    // The bare text and the same text as a JSON member must give the same reading, so each stored
    // answer tests both ways in.
    for (const std::string& contents : {text, answer.dump()}) {
      const SourceReading reading = read_source(contents);
      EXPECT_EQ(reading.failure, "");
      EXPECT_EQ(reading.format, ListingFormat::kHorizons);
      EXPECT_EQ(reading.left_out.count, 0u);
      // Stops the test on a wrong count, since the indices below would otherwise reach past the
      // end.
      ASSERT_EQ(reading.lines.size(), c.rows);
      const bool ends = c.rows_shown == std::pair<std::size_t, std::size_t>{0, 0};
      EXPECT_EQ(reading.lines[ends ? 0 : c.rows_shown.first], c.first);
      EXPECT_EQ(reading.lines[ends ? c.rows - 1 : c.rows_shown.second], c.last);
      EXPECT_EQ(reading.equinox, c.equinox);
    }
  }
}

TEST(HorizonsTable, ReadsThePresenceFlagsAsFlagsNeverAsAValue) {
  // Every flag Horizons writes in each of its three bytes, after the time, in hours and in
  // degrees, with a heading and without: a lone "*" is daylight, not an overflow of stars.
  const std::string line = fixed_line("2024 01 01 00", "19.7692", "-27.8320", "", "");
  // Each string is the three bytes of the flags: Sun, Moon or interfering body, event. The blanks
  // matter, because a letter is judged by the byte it stands in.
  for (const char* flags :
       {"   ", "*  ", "C  ", "N  ", "A  ", " m ", " x ", " i ", "*i ", "*m ", "Cm ",
        "  r", "  t", "  s", "  e", "* r", "C t", "A s", "N e", "*mt", "Axs"}) {
    SCOPED_TRACE(std::string("\"") + flags + "\"");
    // The date with its blanks takes 19 bytes, the flags three and a blank one, so the pair starts
    // at byte 23, under the heading that is used with it. Read by shape, the same bytes must come
    // out the same.
    const std::string hms = std::string(" 2024-Jan-01 00:00 ") + flags + " 19 46 09.09 -27 49 55.2";
    const std::string deg = std::string(" 2024-Jan-01 00:00 ") + flags + " 296.53788 -27.83200";
    const struct {
      const char* what;
      std::string text;
    } forms[] = {
        {"HMS", horizons_answer(kHms, " Date__(UT)__HR:MN     R.A._____(ICRF)_____DEC", {hms})},
        {"DEG", horizons_answer(kDeg, " Date__(UT)__HR:MN     R.A.___(ICRF)___DEC", {deg})},
        {"HMS, rows alone", hms + "\n"},
        {"DEG, rows alone", deg + "\n"},
        {"DEG, $$SOE alone", "$$SOE\n" + deg + "\n$$EOE\n"},
    };
    for (const auto& form : forms) {
      SCOPED_TRACE(form.what);
      const TableReading reading = read_table(form.text);
      EXPECT_EQ(reading.failure, "");
      EXPECT_EQ(reading.lines, Lines{line});
    }
  }
  // Bytes no flag is, in their places: the row does not fit its table.
  for (const char* flags :
       {"** ", "m  ", "*r ", "*m*", "1  ", " 1 ", "  1", "*mr*", "c  ", " M "}) {
    SCOPED_TRACE(std::string("\"") + flags + "\"");
    // Four bytes of flags take the place of the blank that has to follow them, so the pair is
    // joined without its own blank. It then starts at the same byte as before, and the fourth flag
    // byte is the only fault in the row.
    const std::string pair =
        std::string(flags).size() > 3 ? "19 46 09.09 -27 49 55.2" : " 19 46 09.09 -27 49 55.2";
    const std::string row = std::string(" 2024-Jan-01 00:00 ") + flags + pair;
    const std::string headed =
        horizons_answer(kHms, " Date__(UT)__HR:MN     R.A._____(ICRF)_____DEC", {row});
    // Each bad row is tried under a heading and alone. Its date is sound, so without a heading it
    // still begins a table, and the failure comes from the flags and not from the search for a
    // first row.
    for (const std::string& text : {headed, row + "\n"}) {
      const TableReading reading = read_table(text);
      EXPECT_EQ(reading.failure, "row whose presence flags are none Horizons writes");
      EXPECT_TRUE(reading.line_failure);
      EXPECT_TRUE(reading.lines.empty());
    }
  }
}

TEST(HorizonsTable, DatesItsRowsByTheGregorianRuleOfLeapYears) {
  // 2000 is divisible by 400 and has its February 29, while 1900 and 2100 are divisible by 100
  // only and have none. A rule of every fourth year would accept both.
  const struct {
    const char* date;
    std::string line;  // empty: refused
  } cases[] = {
      {"2000-Feb-29", fixed_line("2000 02 29 00", "19.7692", "-27.8320", "46.6", "9.0")},
      {"2024-Feb-29", fixed_line("2024 02 29 00", "19.7692", "-27.8320", "46.6", "9.0")},
      {"2100-Feb-28", fixed_line("2100 02 28 00", "19.7692", "-27.8320", "46.6", "9.0")},
      {"2100-Feb-29", ""},
      {"1900-Feb-29", ""},
      {"2023-Feb-29", ""},
      {"2024-Apr-31", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.date);
    // Bytes 1 to 11 hold the day in both sample rows, and each new date is 11 bytes long, so the
    // columns of the text row stay in place.
    const std::string text_row = std::string(kGoodRow).replace(1, 11, c.date);
    const std::string csv_row = std::string(kCsvRow).replace(1, 11, c.date);
    for (const std::string& answer :
         {horizons_answer(kHms, kTextHeading, {text_row}),
          horizons_answer(kCsv, kCsvHeading, {csv_row}), text_row + "\n"}) {
      const TableReading reading = read_table(answer);
      if (c.line.empty()) {
        EXPECT_EQ(reading.failure, "row dated on a day or hour that is none");
        EXPECT_TRUE(reading.lines.empty());
      } else {
        EXPECT_EQ(reading.failure, "");
        // A row alone gives its position only.
        EXPECT_EQ(reading.lines.size(), 1u);
        // A wrong count above is reported but does not stop the test, so the line is looked at
        // only if there is one. The first 37 bytes hold the date and the position, the part that
        // the three forms share.
        if (!reading.lines.empty()) {
          EXPECT_EQ(reading.lines[0].substr(0, 37), c.line.substr(0, 37));
        }
      }
    }
  }
}

namespace {

// `word` placed to end at column `end` of `text`, which grows to hold it.
void put_ending_at(std::string& text, std::size_t end, std::string_view word) {
  // `end` is one past the last byte of the word, and must be at least the word's length. Text
  // already there is overwritten, and the string is never shortened.
  if (text.size() < end) text.resize(end, ' ');
  text.replace(end - word.size(), word.size(), word);
}

}  // namespace

// The same rows are printed in eight forms and must give one list of lines. This ties the readers
// of text and CSV, of hours and degrees, to each other and not only to their own expectations.
TEST(HorizonsTable, ReadsTheSameRowsAsTextAndAsCsvInEveryFlagAndPrecision) {
  // Three positions, each as Horizons prints it in hours and in degrees, at the usual
  // and at the extra precision.
  const struct {
    // Each position is written out by hand in four notations, with the rounded values expected for
    // all of them; 12 34 48.67 and 188.70280 degrees both come to 12.5802 hours. The positive
    // declinations in degrees have no sign, as the text form then has a blank there.
    const char *ra_hms, *dec_hms, *ra_hms_extra, *dec_hms_extra;
    const char *ra_deg, *dec_deg, *ra_deg_extra, *dec_deg_extra;
    const char *ra, *dec;  // the fixed-column line's
  } positions[] = {
      {"19 46 09.09", "-27 49 55.2", "19 46 09.091200", "-27 49 55.21300", "296.53788", "-27.83200",
       "296.537880000", "-27.832003611", "19.7692", "-27.8320"},
      {"12 34 48.67", "+09 05 53.8", "12 34 48.672000", "+09 05 53.84400", "188.70280", "9.09829",
       "188.702800000", "9.098290000", "12.5802", "+9.0983"},
      {"08 21 31.08", "+02 30 58.7", "08 21 31.081989", "+02 30 58.71040", "125.37951", "2.51631",
       "125.379508288", "2.516308444", "8.3586", "+2.5163"},
  };
  const char* const flags[] = {"   ", "*  ", "C  ", "N  ", "A  ", " m ", " x ",
                               "*m ", "Nm ", "  r", "* t", "Cms", "Ame", "*xt"};
  struct Row {
    std::string date;  // "YYYY-Mon-DD HH:MN:SC.fff"
    std::string flags;
    std::size_t position;
    std::string magnitude;
    std::string line;
  };
  std::vector<Row> rows;
  for (std::size_t i = 0; i < std::size(flags); ++i) {
    char date[32], fixed_date[16];
    // 2000-Feb-29 first: a leap day of a century year.
    const int day = i == 0 ? 29 : static_cast<int>(i);
    // The hour is the index and the minutes are four times it, so both stay in range for the 14
    // flags. The seconds are 59.999 to show that they are cut off: rounding them up would change
    // the minute but must not reach the line.
    std::snprintf(date, sizeof date, "%s-%s-%02d %02d:%02d:59.999", i == 0 ? "2000" : "2024",
                  i == 0 ? "Feb" : "Mar", day, static_cast<int>(i), static_cast<int>(i * 4));
    std::snprintf(fixed_date, sizeof fixed_date, "%s %s %02d %02d", i == 0 ? "2000" : "2024",
                  i == 0 ? "02" : "03", day, static_cast<int>(i));
    // The position repeats every third row and the missing magnitude every fourth, so within 12
    // rows each position is seen with and without a magnitude.
    const std::size_t position = i % 3;
    const bool no_magnitude = i % 4 == 1;
    rows.push_back({date, flags[i], position, no_magnitude ? "n.a." : "9.02",
                    fixed_line(fixed_date, positions[position].ra, positions[position].dec, "",
                               no_magnitude ? "" : "9.0")});
  }
  // A text table: the date to `date_length` bytes, the flags, the pair at `extra`
  // precision in hours or degrees, then APmag, each heading word ending with its field.
  const auto text = [&](std::size_t date_length, bool degrees, bool extra) {
    // The lengths 17, 20 and 24 cut the full date after the minutes, the seconds and the decimals.
    // The heading has to be as long as the date under it, because the flags are looked for right
    // after the place where it ends.
    const char* date_heading = date_length == 17   ? "Date__(UT)__HR:MN"
                               : date_length == 20 ? "Date__(UT)__HR:MN:SS"
                                                   : "Date__(UT)__HR:MN:SC.fff";
    Lines lines;
    std::size_t pair_end = 0, magnitude_end = 0;
    for (const Row& row : rows) {
      const auto& p = positions[row.position];
      char pair[64];
      if (degrees) {
        // Padding to a fixed width sets a declination such as 2.51631 against the right end of its
        // field, under the last letter of the heading, whatever its length.
        std::snprintf(pair, sizeof pair, extra ? "%14s %14s" : "%10s %10s",
                      extra ? p.ra_deg_extra : p.ra_deg, extra ? p.dec_deg_extra : p.dec_deg);
      } else {
        std::snprintf(pair, sizeof pair, "%s %s", extra ? p.ra_hms_extra : p.ra_hms,
                      extra ? p.dec_hms_extra : p.dec_hms);
      }
      std::string line = " " + row.date.substr(0, date_length) + " " + row.flags + " " + pair;
      // These ends are taken anew from each row but are the same for all, since every field has a
      // fixed width within one form. The values left by the last row can therefore place the
      // heading words.
      pair_end = line.size();
      put_ending_at(line, line.size() + 7, row.magnitude);
      magnitude_end = line.size();
      lines.push_back(line);
    }
    std::string heading = std::string(" ") + date_heading;
    // The words go where the fields end and not where they begin, as the reader takes each span
    // from the end of its heading word. The word itself may be narrower than its field.
    put_ending_at(heading, pair_end, "R.A._(ICRF)_DEC");
    put_ending_at(heading, magnitude_end, "APmag");
    return horizons_answer(degrees ? kDeg : kHms, heading, lines);
  };
  const auto csv = [&](bool degrees, bool extra) {
    Lines lines;
    for (const Row& row : rows) {
      const auto& p = positions[row.position];
      const char* ra =
          degrees ? (extra ? p.ra_deg_extra : p.ra_deg) : (extra ? p.ra_hms_extra : p.ra_hms);
      const char* dec =
          degrees ? (extra ? p.dec_deg_extra : p.dec_deg) : (extra ? p.dec_hms_extra : p.dec_hms);
      // In CSV the three flag bytes become two fields: the Sun's byte by itself, and the other two
      // together with their blanks trimmed. "Cms" is written as C and ms, and "  r" as a blank and
      // r.
      lines.push_back(" " + row.date + "," + row.flags.substr(0, 1) + "," +
                      std::string(trim_blanks(row.flags.substr(1))) + ", " + ra + ", " + dec +
                      ", " + row.magnitude + ",");
    }
    return horizons_answer(
        (degrees ? kDeg : kHms) + "Table format    : Comma Separated Values (spreadsheet)\n",
        " Date__(UT)__HR:MN:SC.fff, , , R.A._(ICRF), DEC_(ICRF), APmag,", lines);
  };
  Lines expected;
  for (const Row& row : rows) expected.push_back(row.line);
  const struct {
    const char* what;
    std::string answer;
  } forms[] = {
      {"text, HMS, HR:MN", text(17, false, false)},
      {"text, HMS extra precision, HR:MN:SC.fff", text(24, false, true)},
      {"text, DEG, HR:MN:SC", text(20, true, false)},
      {"text, DEG extra precision, HR:MN", text(17, true, true)},
      {"CSV, HMS", csv(false, false)},
      {"CSV, HMS extra precision", csv(false, true)},
      {"CSV, DEG", csv(true, false)},
      {"CSV, DEG extra precision", csv(true, true)},
  };
  for (const auto& form : forms) {
    SCOPED_TRACE(form.what);
    const SourceReading reading = read_source(form.answer);
    EXPECT_EQ(reading.failure, "");
    EXPECT_EQ(reading.lines, expected);
    // The same rows without their header: their positions, read by the same rule.
    const std::size_t soe = form.answer.find("$$SOE");
    // From the marker on there is no heading and no settings, so the reader has to find commas or
    // blanks and hours or degrees from the rows. The magnitudes are then not read, which is why
    // only the first 37 bytes of each line are compared.
    const TableReading alone = read_table(form.answer.substr(soe));
    EXPECT_EQ(alone.failure, "");
    ASSERT_EQ(alone.lines.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ(alone.lines[i].substr(0, 37), expected[i].substr(0, 37)) << i;
    }
  }
}

}  // namespace quillmap

namespace quillmap {
namespace {

// `text` with every '-' before a digit in the rows between $$SOE and $$EOE written as
// U+2212, as a word processor pastes it.
std::string with_minus_signs(const std::string& text) {
  // Both markers must be in the text, in this order. What is outside them is copied as it is, so
  // the header is still recognised and only the rows are altered.
  const std::size_t start = text.find("$$SOE");
  const std::size_t end = text.find("$$EOE");
  std::string pasted = text.substr(0, start);
  // The test for a digit also catches the hyphen before the day, as in "Jan-01", but not the one
  // before the month, so dates are changed along with the declinations. Each replacement is three
  // bytes for one, which would push the later columns out of their spans if it were not undone
  // before the row is measured.
  for (std::size_t i = start; i < end; ++i) {
    const bool minus =
        text[i] == '-' && i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '9';
    pasted += minus ? std::string("\xE2\x88\x92") : std::string(1, text[i]);
  }
  return pasted + text.substr(end);
}

TEST(HorizonsTable, ReadsRowsPastedWithTypographicMinusSignsAsHorizonsWroteThem) {
  for (const char* path : {"data/horizons/chiron_text_hms_geocentric.txt",
                           "data/horizons/pallas_text_deg_extra_precision_geocentric.txt",
                           "data/horizons/earth_from_moon_text_deg_interferer_flags.txt",
                           "data/astroquery/jplhorizons/ceres_ephemerides.txt"}) {
    SCOPED_TRACE(path);
    const std::string answer = source_file(path);
    const std::string pasted = with_minus_signs(answer);
    // Makes sure the replacement did change the file; with equal texts the comparison below would
    // prove nothing.
    ASSERT_NE(pasted, answer);
    const SourceReading as_written = read_source(answer, ListingFormat::kHorizons);
    const SourceReading as_pasted = read_source(pasted, ListingFormat::kHorizons);
    // Two empty readings would also be equal, so the answer as written has to give rows before the
    // two are compared.
    ASSERT_FALSE(as_written.lines.empty());
    EXPECT_EQ(as_pasted.failure, as_written.failure);
    EXPECT_EQ(as_pasted.lines, as_written.lines);
    EXPECT_EQ(as_pasted.left_out.count, 0u);
  }
}

}  // namespace
}  // namespace quillmap
