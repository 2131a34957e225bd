/*
 * Checks the reading of Minor Planet Center tables at three levels: single lines put to the
 * recognition rules, rows taken straight from the table reader, and whole texts or corpus files
 * taken through format detection to fixed-column lines. Small builders wrap the same sample rows
 * as a pasted table or as an HTML page, and a case changes one field by its column offset and
 * compares what comes out. Reading the table directly shows rows without a position, which the
 * source leaves out. Expected line numbers follow from the lines the builders put before the first
 * row.
 */
#include "services/mpc_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/failure_and_stop.h"
#include "listing/numbered_lines.h"
#include "sources/listing_format.h"
#include "testing/reading_expectations.h"
#include "testing/source_test_support.h"
#include "testing/table_reading.h"
#include "testing/track_test_support.h"

namespace quillmap {

namespace {

using Lines = std::vector<std::string>;

// The equinox the readings are compared with, and the one constellation_of starts its precession
// from, so the expected constellations hold for J2000 coordinates.
constexpr Equinox kJ2000{Equinox::Kind::kJulian, 2000.0};

// The heading is two lines, so rows under it start two lines further down than the heading itself.
// It names the elongation "El." and not "Elong.", which is what makes the reader take the rows in
// the ephemeris service's columns rather than a confirmation page's.
const std::string kHeading =
    "Date       UT      R.A. (J2000) Decl.    Delta     r     El.    Ph.   m1     Sky Motion\n"
    "            h m s                                                            \"/hr     "
    "P.A.\n";

// The table as a user pastes it from the page.
std::string pasted(const Lines& rows) {
  std::string text = "0002P\n" + kHeading;
  for (const std::string& row : rows) text += row + "\n";
  return text;
}

// The same table inside the service's page.
std::string page(const Lines& rows) {
  std::string text =
      " <html>\n <head>\n <title>Minor Planet Ephemeris Service: Query Results</title>\n"
      " </head>\n <body>\n <h1>Minor Planet Ephemeris Service: Query Results</h1>\n"
      " <p><pre>\n" +
      pasted(rows) + "</pre>\n </body>\n </html>\n";
  return text;
}

// These rows pair by index with kLines. The tests cut and replace parts of them at fixed offsets
// (18 and 38 around the position, 56 for the elongation, 69 for the magnitude), so a change in
// their spacing breaks cases far from here.
const Lines kRows = {
    "2018 07 30 174614 23 06 24.8 -05 08 06   3.181   4.026  141.6   9.0  22.6   27.93    251.6",
    // Stars for the magnitude, and a right ascension that rounds to 24 h.
    "2018 07 31 000000 23 59 59.9 -00 29 09   3.173   4.028  142.7   8.8  ****   28.54    251.5",
    // N/A for the elongation.
    "2018 08 01 235959 00 00 00.0 +89 59 59   3.165   4.029    N/A   8.5  22.6   29.15    251.4",
    // A fast motion fills its columns up to the magnitude's: V stands whole in its own.
    "2018 08 02 120000 23 04 13.0 -05 19 07   3.157   4.030  145.0   8.3  22.61234.56    251.4",
    // Stars across the phase angle and the magnitude.
    "2018 08 03 120000 23 04 13.0 -05 19 07   3.157   4.030  145.0  ********   29.74    251.4",
};

// What kRows become. For the first, 23 + 6/60 + 24.8/3600 = 23.10689 is written 23.1069, and the
// time 174614 keeps hour 17 without rounding up to 18. For the second, 23 59 59.9 is 23.99997 h,
// which would round to 24.0000 and is written 0.0000, its date unchanged. An empty string stands
// for a value the row does not hold.
const Lines kLines = {
    fixed_line("2018 07 30 17", "23.1069", "-5.1350", "141.6", "22.6"),
    fixed_line("2018 07 31 00", "0.0000", "-0.4858", "142.7", ""),
    fixed_line("2018 08 01 23", "0.0000", "+89.9997", "", "22.6"),
    fixed_line("2018 08 02 12", "23.0703", "-5.3186", "145.0", "22.6"),
    fixed_line("2018 08 03 12", "23.0703", "-5.3186", "145.0", ""),
};

// Reads the table without the source around it: no format is detected, coordinates come back as
// unrounded numbers, and a row whose position is empty is still in the result. The tests of single
// fields and of failures use this for that reason.
TableReading read_table(const std::string& text, std::optional<std::string> object = std::nullopt) {
  MpcTable table(std::make_unique<NumberedLines>(text), std::move(object));
  return read_rows(table);
}

// `row` with its position (columns 19-38) made `position`, padded to 20 columns.
std::string with_position(const std::string& row, const std::string& position) {
  // A position shorter than 20 characters is padded, so the columns after it stay in place: "23
  // 06.4 -05 08" gets 6 blanks. A longer one is not cut and pushes the rest of the row to the
  // right, which the cases with one digit too many rely on: "123 06 24.8 -05 08 06" is 21 wide and
  // moves what follows by one.
  std::string padded = position;
  if (padded.size() < 20) padded.resize(20, ' ');
  return row.substr(0, 18) + padded + row.substr(38);
}

// The same value to the precision the forms print it.
void expect_value(const std::optional<double>& actual, std::optional<double> expected,
                  double tolerance = 1e-9) {
  // An assertion that fails here leaves this helper and not the test that called it; it keeps the
  // lines below from reading a value that is not there. A missing value on both sides passes.
  ASSERT_EQ(actual.has_value(), expected.has_value());
  if (expected) {
    EXPECT_NEAR(*actual, *expected, tolerance);
  }
}

// The constellation the run names for a fixed-column line of J2000 positions.
std::string constellation_of(const std::string& line) {
  // The offsets are those of a fixed-column line: the date in 0-12, right ascension in 8
  // characters from 19, declination in 9 from 28. The name comes in an array that may end in
  // blanks, so it is trimmed before the comparison.
  Precession precession(kJ2000);
  const TrackDate date{std::stoi(line.substr(0, 4)), std::stoi(line.substr(5, 2)),
                       std::stoi(line.substr(8, 2)), std::stoi(line.substr(11, 2))};
  const ConstellationName name =
      record_name(precession, std::stod(line.substr(19, 8)), std::stod(line.substr(28, 9)), date);
  return std::string(trim_blanks(std::string_view(name.data(), name.size())));
}

}  // namespace

// Every page and table of data/ through the source --format=mpc opens: the positions
// as the service printed them, and the constellations they lie in. The files of
// data/mpc/ named "hand-made" in its README are laid out from the services'
// description, where no real answer was found.
TEST(MpcTable, ReadsEveryAnswerOfTheCorpus) {
  // The object is set where a case picks one table, and its spelling need not be the page's:
  // "zq26a5b" finds ZQ26A5B, and "K24A00A" is given as a designation. The same two-object page is
  // read twice, once for each of its tables, with 3 and 2 rows. First and last lines may be equal,
  // since the fixed-column line keeps the hour and drops the minutes.
  const struct {
    const char* file;
    std::optional<std::string> object;
    std::size_t rows;
    std::string first;
    std::string last;
    const char* first_constellation;
    const char* last_constellation;
  } cases[] = {
      {"astroquery/mpc/2P_ephemeris_500-a-t.html", std::nullopt, 21,
       fixed_line("2018 07 30 17", "23.1069", "-5.1350", "141.6", "22.6"),
       fixed_line("2018 08 19 17", "22.8261", "-6.5689", "165.2", "22.3"), "Aquarius", "Aquarius"},
      {"astroquery/mpc/2P_ephemeris_500-a-c.html", std::nullopt, 21,
       fixed_line("2018 07 30 17", "23.1069", "-5.1350", "141.6", "22.6"),
       fixed_line("2018 08 19 17", "22.8261", "-6.5689", "165.2", "22.3"), "Aquarius", "Aquarius"},
      {"astroquery/mpc/2P_ephemeris_G37-a-t.html", std::nullopt, 21,
       fixed_line("2018 07 30 17", "23.1069", "-5.1356", "141.6", "22.6"),
       fixed_line("2018 08 19 17", "22.8261", "-6.5692", "165.2", "22.3"), "Aquarius", "Aquarius"},
      {"astroquery/mpc/1994XG_ephemeris_500-a-t.html", "1994 XG", 21,
       fixed_line("2018 07 30 17", "4.8314", "+23.5356", "53.3", "22.6"),
       fixed_line("2018 08 19 17", "5.4377", "+23.1503", "64.2", "22.7"), "Taurus", "Taurus"},
      // Seen from an observatory: the motion in "/min signed, the altitudes and the
      // uncertainty after it, each row ending in links whose '&' stands bare.
      {"mpc/astroquery/2024AA_ephemeris_G37-a-t.html", "K24A00A", 21,
       fixed_line("2024 06 15 00", "23.4782", "-5.2861", "93.3", "30.9"),
       fixed_line("2024 07 05 00", "23.4511", "-6.0014", "113.0", "30.9"), "Aquarius", "Aquarius"},
      // The motion in R.A. and Decl. apart, the altitudes after it; a single-digit m1.
      {"mpc/astroquery/2P_ephemeris_a-s.html", std::nullopt, 21,
       fixed_line("2017 03 01 12", "0.1233", "+5.3889", "23.3", "5.2"),
       fixed_line("2017 03 21 12", "22.7204", "-15.3156", "25.2", "5.7"), "Pisces", "Aquarius"},
      // Minutes apart, hours before it struck the Earth: the motion fills its columns up to
      // V's, or holds stars; notes after some rows.
      {"mpc/astroquery/2008TC3_ephemeris_500-a-t.html", std::nullopt, 30,
       fixed_line("2008 10 07 00", "23.7264", "+10.6533", "162.4", "15.3"),
       fixed_line("2008 10 07 04", "14.0463", "-20.6600", "22.8", "26.8"), "Pegasus", "Virgo"},
      {"mpc/find_orb_neocp_rows.txt", std::nullopt, 2,
       fixed_line("2010 12 31 05", "6.6653", "+26.5853", "176.5", "16.8"),
       fixed_line("2010 12 31 05", "6.6653", "+26.5853", "176.5", "16.8"), "Gemini", "Gemini"},
      {"mpc/neocp_two_objects.html", "ZQ26A4F", 3,
       fixed_line("2026 03 14 20", "11.7584", "+2.1789", "170.1", "19.8"),
       fixed_line("2026 03 14 22", "11.7566", "+2.1383", "170.2", "19.8"), "Virgo", "Virgo"},
      {"mpc/neocp_two_objects.html", "zq26a5b", 2,
       fixed_line("2026 03 14 20", "18.9995", "-25.0364", "64.0", "21.1"),
       fixed_line("2026 03 14 21", "19.0001", "-25.0372", "64.1", "21.1"), "Sagittarius",
       "Sagittarius"},
      {"mpc/neocp_pasted.txt", std::nullopt, 3,
       fixed_line("2026 03 14 20", "11.7584", "+2.1789", "170.1", "19.8"),
       fixed_line("2026 03 14 22", "11.7566", "+2.1383", "170.2", "19.8"), "Virgo", "Virgo"},
      {"mpc/neocp_decimal.txt", std::nullopt, 3,
       fixed_line("2026 03 14 20", "11.7584", "+2.1790", "170.1", "19.8"),
       fixed_line("2026 03 14 22", "18.9995", "-25.0370", "64.0", "21.1"), "Virgo", "Sagittarius"},
      {"mpc/pccp_minutes.html", "C0RX3P2", 2,
       fixed_line("2026 03 15 04", "19.0001", "-25.0372", "64.1", "18.3"),
       fixed_line("2026 03 15 04", "19.0004", "-25.0378", "64.1", "18.3"), "Sagittarius",
       "Sagittarius"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    // The format is fixed here, so a failure in this test points at the reader and not at
    // detection, which other tests cover.
    SourceRequest request;
    request.format = ListingFormat::kMpc;
    request.object = c.object;
    const SourceReading reading = read_source(source_file(std::string("data/") + c.file), request);
    EXPECT_EQ(reading.failure, "");
    EXPECT_EQ(reading.equinox, kJ2000);
    // The count must hold before front() and back() are used, because on an empty list those calls
    // are undefined.
    ASSERT_EQ(reading.lines.size(), c.rows);
    EXPECT_EQ(reading.lines.front(), c.first);
    EXPECT_EQ(reading.lines.back(), c.last);
    EXPECT_EQ(constellation_of(reading.lines.front()), c.first_constellation);
    EXPECT_EQ(constellation_of(reading.lines.back()), c.last_constellation);
  }
}

TEST(MpcTable, TurnsEachRowIntoItsFixedColumnLine) {
  std::string crlf;
  // Turns each line end of the page into CR LF and copies the other characters as they are. Below,
  // a UTF-8 byte-order mark is put before it, so the first byte of that text is neither '<' nor a
  // blank and the page must still be told as HTML.
  for (const char c : page(kRows)) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"pasted text", pasted(kRows)},
      {"a page", page(kRows)},
      {"a page with CR LF and a byte-order mark", "\xEF\xBB\xBF" + crlf},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Three texts, two formats and three block sizes make 18 readings that must agree. The result
    // may not depend on where a block ends: a block of 1 parts the CR from its LF, and cuts tags
    // and the byte-order mark apart.
    for (const ListingFormat format : {ListingFormat::kAuto, ListingFormat::kMpc}) {
      for (const std::size_t block : {1, 3, 4096}) {
        const SourceReading reading = read_source(c.text, format, block);
        EXPECT_EQ(reading.format, ListingFormat::kMpc);
        EXPECT_EQ(reading.failure, "");
        EXPECT_EQ(reading.lines, kLines);
        EXPECT_EQ(reading.equinox, kJ2000);
      }
    }
  }
}

TEST(MpcTable, NumbersEachRowByItsLineOfThePage) {
  const SourceReading reading = read_source(page({kRows[0], kRows[1]}));
  EXPECT_EQ(reading.line_numbers, (std::vector<std::uint64_t>{11, 12}));
}

TEST(MpcTable, RemovesTagsAndDecodesEntitiesInThePage) {
  // The tags inside a row must take up no columns: with "<b>" counted, the date would start in
  // column 4. The entities stand in the heading, which is recognised only once they have become
  // blanks. Both links are broken over a line end inside the tag, and the text left on the next
  // line is no row. The line after </pre> is laid out as a row but lies outside the table, so two
  // rows are expected and not three.
  const std::string text =
      "<html><title>Minor Planet Ephemerides</title><body><pre>\n"
      "Date       UT      R.A.&nbsp;(J2000)&#32;Decl.    Delta     r     El.    Ph.   V\n"
      "<b>2018 07 30 174614</b> 23 06 24.8 -05 08 06   3.181   4.026  141.6   9.0  22.6   27.93  "
      "  251.6 <a href=\"https://example.org/map?a=1&amp;b=2\"\n"
      ">Map</a>\n"
      "2018 07 31 000000 23 59 59.9 -00 29 09   3.173   4.028  142.7   8.8  22.6 <a\n"
      "href=\"x\">Map</a>\n"
      "</pre>\n"
      "2018 07 31 000000 23 59 59.9 -00 29 09   3.173   4.028  142.7   8.8  22.6 outside\n"
      "</body></html>\n";
  const SourceReading reading = read_source(text);
  EXPECT_EQ(reading.failure, "");
  EXPECT_EQ(reading.lines,
            (Lines{fixed_line("2018 07 30 17", "23.1069", "-5.1350", "141.6", "22.6"),
                   fixed_line("2018 07 31 00", "0.0000", "-0.4858", "142.7", "22.6")}));
}

TEST(MpcTable, ReadsPagesTheServiceWrote) {
  // No format is given here, so these pages must also be claimed for the reader by their own
  // lines, unlike in the corpus test. The first row's line number, 23, is that of the saved page.
  const SourceReading comet =
      read_source(source_file("data/astroquery/mpc/2P_ephemeris_500-a-t.html"));
  EXPECT_EQ(comet.failure, "");
  ASSERT_EQ(comet.lines.size(), 21u);
  EXPECT_EQ(comet.lines.front(),
            fixed_line("2018 07 30 17", "23.1069", "-5.1350", "141.6", "22.6"));
  EXPECT_EQ(comet.lines.back(), fixed_line("2018 08 19 17", "22.8261", "-6.5689", "165.2", "22.3"));
  EXPECT_EQ(comet.line_numbers.front(), 23u);

  const SourceReading asteroid =
      read_source(source_file("data/astroquery/mpc/1994XG_ephemeris_500-a-t.html"));
  EXPECT_EQ(asteroid.failure, "");
  ASSERT_EQ(asteroid.lines.size(), 21u);
  EXPECT_EQ(asteroid.lines.front(),
            fixed_line("2018 07 30 17", "4.8314", "+23.5356", "53.3", "22.6"));
  EXPECT_EQ(asteroid.lines.back(),
            fixed_line("2018 08 19 17", "5.4377", "+23.1503", "64.2", "22.7"));
}

TEST(MpcTable, ReadsTheSamePositionsWhateverFollowsTheMagnitude) {
  const SourceReading total =
      read_source(source_file("data/astroquery/mpc/2P_ephemeris_500-a-t.html"));
  const SourceReading coordinate =
      read_source(source_file("data/astroquery/mpc/2P_ephemeris_500-a-c.html"));
  EXPECT_EQ(coordinate.failure, "");
  // The two pages differ in how they print the motion, which stands after the magnitude, so the
  // fixed-column lines must be equal one by one.
  EXPECT_EQ(coordinate.lines, total.lines);

  const SourceReading topocentric =
      read_source(source_file("data/astroquery/mpc/2P_ephemeris_G37-a-t.html"));
  EXPECT_EQ(topocentric.failure, "");
  ASSERT_EQ(topocentric.lines.size(), 21u);
  // Seen from the observatory the declination is -5.1356 instead of -5.1350, while right
  // ascension, elongation and magnitude agree to the digits written. A reader that mixed up the
  // two pages would show here.
  EXPECT_EQ(topocentric.lines.front(),
            fixed_line("2018 07 30 17", "23.1069", "-5.1356", "141.6", "22.6"));
}

TEST(MpcTable, APageWithoutATableFailsWithItsMessage) {
  // The reason is the page's own message where one is found, with its entities decoded:
  // "2099&nbsp;XX" becomes "2099 XX". The page of position vectors has the service's title but no
  // such message, so it gets the general reason.
  const struct {
    const char* what;
    std::string text;
    std::string reason;
  } cases[] = {
      {"the service's page for an unknown name",
       source_file("data/astroquery/mpc/testfail_ephemeris_500-a-t.html"),
       "No object found with the name test fail, please reenter it (or use the designation)."},
      {"a page without current elements",
       "<html><head><title>Minor Planet Ephemeris Service: Query Results</title></head>\n"
       "<body><h1>Minor Planet Ephemeris Service: Query Results</h1>\n"
       "<p>No current elements found for 2099&nbsp;XX.\n</body></html>\n",
       "No current elements found for 2099 XX."},
      {"a page of position vectors", source_file("data/astroquery/mpc/2P_ephemeris_500-G-t.html"),
       "the MPC page holds no ephemeris table"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const SourceReading reading = read_source(c.text);
    EXPECT_EQ(reading.format, ListingFormat::kMpc);
    // The format must still be the MPC's: a page without a table is claimed by its title, so the
    // user gets the reason from this reader. No row may come before the refusal.
    EXPECT_TRUE(refused_before_any_row(reading, c.reason));
  }
}

// A damaged elongation or magnitude fails its row; one the MPC printed as none
// (blanks, stars) leaves the field empty.
TEST(MpcTable, ADamagedNumberFailsItsRowNamingTheField) {
  const std::string row = kRows[0];
  const std::size_t elongation = row.find("141.6");
  const std::size_t magnitude = row.find("22.6");
  // The offsets are zero-based, so 56 is column 57 and 69 is column 70, where the reader looks for
  // the two numbers. Should the sample row change, these checks stop the test before the
  // replacements below damage some other field.
  ASSERT_EQ(elongation, 56u);
  ASSERT_EQ(magnitude, 69u);
  // Each replacement is as long as what it replaces, so no later column moves. "14e.6" and "2Z.6"
  // hold digits but are no numbers, which is a failure; stars and blanks hold no digits, which is
  // a missing value and leaves the row good.
  const struct {
    std::string row;
    std::string failure;
  } cases[] = {
      {std::string(row).replace(elongation, 5, "14e.6"), "row whose elongation is no number"},
      {std::string(row).replace(magnitude, 4, "2Z.6"), "row whose magnitude is no number"},
      {std::string(row).replace(elongation, 5, "*****"), ""},
      {std::string(row).replace(magnitude, 4, "    "), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    const SourceReading reading = read_source(pasted({c.row}), ListingFormat::kMpc);
    EXPECT_EQ(reading.failure, c.failure);
    EXPECT_EQ(reading.lines.size(), c.failure.empty() ? 1u : 0u);
  }
}

TEST(MpcTable, ARowWithoutAReadableDateFailsOnItsLine) {
  const SourceReading reading =
      read_source(pasted({kRows[0],
                          "2018 13 30 174614 23 06 24.8 -05 08 06   3.181   4.026  141.6   9.0  "
                          "22.6   27.93    251.6"}));
  EXPECT_EQ(reading.lines.size(), 1u);
  EXPECT_TRUE(reading.line_failure);
  EXPECT_EQ(reading.failure, "row without a readable date");
  EXPECT_EQ(reading.failure_line, 5u);
}

TEST(MpcTable, APositionThatCannotBeReadIsLeftEmpty) {
  const std::optional<double> none;
  // The two coordinates are judged apart, so a bad right ascension leaves the declination standing
  // and the other way round. The limits are tried from both sides: 23 59 59.9 reads and 24 00 00.0
  // does not, +90 00 00 reads and +90 00 01 does not. A blank for the sign counts as plus, but a
  // star there empties the declination.
  const struct {
    const char* what;
    std::string position;
    std::optional<double> ra;
    std::optional<double> dec;
  } cases[] = {
      {"a position that reads", "23 06 24.8 -05 08 06", 23.1069, -5.135},
      {"stars", "** ** **.* ** ** **", none, none},
      {"60 seconds of time", "23 06 60.0 -05 08 06", none, -5.135},
      {"60 seconds of arc", "23 06 24.8 -05 08 60", 23.1069, none},
      {"24 hours", "24 00 00.0 -05 08 06", none, -5.135},
      {"the last second before 24 hours", "23 59 59.9 -05 08 06", 23.99997, -5.135},
      {"a declination beyond 90 degrees", "23 06 24.8 +90 00 01", 23.1069, none},
      {"the pole", "23 06 24.8 +90 00 00", 23.1069, 90.0},
      {"the south pole", "23 06 24.8 -90 00 00", 23.1069, -90.0},
      {"decimal hours of 24", "  24.0000  -05.135  ", none, -5.135},
      {"decimal degrees beyond 90", "  23.1069  +90.001  ", 23.1069, none},
      {"decimal stars", "  **.****  ***.***  ", none, none},
      {"60.0 minutes of time", "23 60.0 -05 08", none, -5.1333},
      {"60 minutes of arc", "23 06.4 -05 60", 23.1067, none},
      {"the last tenth of a minute", "23 59.9 -05 59", 23.9983, -5.9833},
      {"decimal degrees at the north pole", "  23.1069  +90.000  ", 23.1069, 90.0},
      {"decimal degrees at the south pole", "  23.1069  -90.000  ", 23.1069, -90.0},
      {"a blank for the sign", "23 06 24.8  05 08 06", 23.1069, 5.135},
      {"a star among the seconds", "23 06 2*.8 -05 08 0*", none, none},
      {"a star for the sign", "23 06 24.8 *05 08 06", 23.1069, none},
  };
  const std::string row = kRows[0];
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The row is read straight from the table because the source would leave out one without a
    // full position, and the empty field could not be told from a lost row. The magnitude is
    // checked too: an unreadable position must neither fail the row nor shift the later columns.
    const TableReading reading = read_table(pasted({with_position(row, c.position)}));
    EXPECT_EQ(reading.failure, "");
    ASSERT_EQ(reading.rows.size(), 1u);
    expect_value(reading.rows[0].ra_hours, c.ra, 1e-4);
    expect_value(reading.rows[0].dec_degrees, c.dec, 1e-4);
    expect_value(reading.rows[0].magnitude, 22.6);
  }
}

TEST(MpcTable, MinusSignsAndNoBreakSpacesReadAsTheirCharacters) {
  const std::string tail = "   3.181   4.026  141.6   9.0  22.6   27.93    251.6";
  // The literals are split after "\x92" and "\xA0" because a hex escape takes in the hex digits
  // that follow it; joined, the "05" or "06" would become part of the escape. The UTF-8 minus sign
  // is three bytes and the UTF-8 no-break space two, so unless they are folded to one character
  // first, the fields after them stand 2 or 1 columns too far right.
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"&#8722; in a page", page({"2018 07 30 174614 23 06 24.8 &#8722;05 08 06" + tail})},
      {"&minus; in a page", page({"2018 07 30 174614 23 06 24.8 &minus;05 08 06" + tail})},
      {"&#160; in a page", page({"2018 07 30 174614 23&#160;06&#xA0;24.8 -05 08 06" + tail})},
      {"a UTF-8 minus sign", pasted({"2018 07 30 174614 23 06 24.8 \xE2\x88\x92"
                                     "05 08 06" +
                                     tail})},
      {"a Latin-1 no-break space in a page", page({"2018 07 30 174614 23\xA0"
                                                   "06 24.8 -05 08 06" +
                                                   tail})},
      {"a UTF-8 no-break space", pasted({"2018 07 30 174614 23\xC2\xA0"
                                         "06 24.8 -05 08 06" +
                                         tail})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const TableReading reading = read_table(c.text);
    EXPECT_EQ(reading.failure, "");
    ASSERT_EQ(reading.rows.size(), 1u);
    // A close tolerance serves here, as the expected value is computed from the same words: 23 +
    // 6/60 + 24.8/3600. A lost minus sign would give +5.135 for the declination and fail.
    expect_value(reading.rows[0].ra_hours, 23.0 + 6.0 / 60 + 24.8 / 3600);
    expect_value(reading.rows[0].dec_degrees, -(5.0 + 8.0 / 60 + 6.0 / 3600));
    expect_value(reading.rows[0].elongation_degrees, 141.6);
    expect_value(reading.rows[0].magnitude, 22.6);
  }
}

// The first row of the 2P page in each display option of the service: the columns
// after the position stay where they are, except after the finer sexagesimal form,
// which is 3 columns wider. Only the first form is on a real page; the layouts of the
// others are made by hand from the service's description of its options.
TEST(MpcTable, ReadsEveryDisplayOptionOfThePosition) {
  const std::string row = kRows[0];
  // The rest of the row from column 39 on. The finer form is 23 characters wide and is joined to
  // it without padding, so the elongation moves from 57-61 to 60-64 and the magnitude from 70-73
  // to 73-76.
  const std::string after = row.substr(38);
  // The tolerance follows the form's precision. To 0.1 minute, 23 06.4 is 23.10667 h against
  // 23.1069, and -05 08 is -5.1333 against -5.135, a difference of 0.0017 that needs 1e-2. The
  // decimal forms print the expected numbers themselves, so 1e-9 is enough.
  const struct {
    const char* what;
    std::string row;
    double ra;
    double tolerance;
  } cases[] = {
      {"sexagesimal to 0.1 s and 1\"", row, 23.1069, 1e-4},
      {"sexagesimal to 0.01 s and 0.1\"", row.substr(0, 18) + "23 06 24.80 -05 08 06.0" + after,
       23.1069, 1e-4},
      {"to 0.1 min and 1'", with_position(row, "23 06.4 -05 08"), 23.1069, 1e-2},
      {"decimal hours and degrees", with_position(row, "  23.1069  -05.135"), 23.1069, 1e-9},
      {"decimal hours below 10, unpadded", with_position(row, "   3.1069  -05.135"), 3.1069, 1e-9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(is_mpc_row(c.row));
    // Without the heading the same row must tell its layout by itself, and the result has to be
    // the same. This is why is_mpc_row is checked on it first.
    for (const bool heading : {true, false}) {
      SCOPED_TRACE(heading ? "under its heading" : "without a heading");
      const TableReading reading = read_table(heading ? pasted({c.row}) : c.row + "\n");
      EXPECT_EQ(reading.failure, "");
      ASSERT_EQ(reading.rows.size(), 1u);
      const TableRow& read = reading.rows[0];
      EXPECT_EQ(read.year, 2018);
      EXPECT_EQ(read.month, 7);
      EXPECT_EQ(read.day, 30);
      EXPECT_EQ(read.hour, 17);
      expect_value(read.ra_hours, c.ra, c.tolerance);
      expect_value(read.dec_degrees, -5.135, c.tolerance);
      expect_value(read.elongation_degrees, 141.6);
      expect_value(read.magnitude, 22.6);
    }
  }
}

TEST(MpcTable, RowsWithoutTheirHeadingAreReadWhenTheReaderIsChosen) {
  std::string rows;
  for (const std::string& row : kRows) rows += row + "\n";
  const SourceReading reading = read_source("Ephemeris of 2P\n\n" + rows, ListingFormat::kMpc);
  EXPECT_EQ(reading.failure, "");
  EXPECT_EQ(reading.lines, kLines);
  EXPECT_EQ(reading.line_numbers, (std::vector<std::uint64_t>{3, 4, 5, 6, 7}));
  // A first row without a position still begins the table, and is a row.
  const TableReading stars =
      read_table(with_position(kRows[0], "** ** **.* *** ** **") + "\n" + rows);
  ASSERT_EQ(stars.rows.size(), 6u);
  EXPECT_FALSE(stars.rows[0].ra_hours);
}

TEST(IsMpcRow, TellsEachRowFormFromOtherLines) {
  const std::string row = kRows[0];
  // Without a heading the test is stricter than inside a table: a right ascension of 24 h makes
  // the line no row here, whereas under a heading it is a row with an empty field. The listing
  // line with decimal hours has them ending in column 27, just where the ephemeris service's
  // stand, but its columns 14-17 are blank, so its date fits neither that layout nor, with its
  // position there, a confirmation page's.
  const struct {
    const char* what;
    std::string line;
    bool row;
  } cases[] = {
      {"a row", row, true},
      {"a row ending after its declination", row.substr(0, 38), true},
      {"a row of a page with links", row + " / <a href=\"x\">Map</a>", true},
      {"a fixed-column listing line",
       fixed_line("2018 07 30 17", "23.1069", "-5.1350", "141.6", "22.6"), false},
      {"a listing line with decimal hours where the MPC's stand",
       "2012 01 17 00       17.4533  +32.839     1.749   1.586   64.0  33.9   7.2", false},
      // Stars are the MPC's own "no position": the row is its row by its date and layout.
      {"a position of stars", with_position(row, "** ** **.* ** ** **"), true},
      {"a right ascension of 24 h", with_position(row, "24 00 00.0 -05 08 06"), false},
      {"a confirmation page's row, to the minute", "2018 07 30 1746   23 06 24.8 -05 08 06", true},
      {"a confirmation page's hourly row", "2018 07 30 17     23 06 24.8 -05 08 06", true},
      {"a confirmation page's row in decimal units", "2018 07 30 17    23.1069 -05.135", true},
      {"a row pasted with a leading blank", " " + row, true},
      {"a confirmation page's row of stars", "2018 07 30 17     ** ** **.* *** ** **", true},
      {"the time without its hour", "2018 07 30       23 06 24.8 -05 08 06", false},
      {"a right ascension one digit wider", with_position(row, "123 06 24.8 -05 08 06"), false},
      {"a tab for a blank", with_position(row, "23 06 24.8\t-05 08 06"), false},
      {"the heading", "Date       UT      R.A. (J2000) Decl.    Delta     r     El.", false},
      {"a Horizons row", " 2024-Jan-01 00:00     13 23 47.34 -05 51 17.8   6.123", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(is_mpc_row(c.line), c.row);
  }
  // Rows pasted alone whose first has no position are told as the MPC's all the same.
  const SourceReading reading =
      read_source(with_position(row, "** ** **.* ** ** **") + "\n" + row + "\n");
  EXPECT_EQ(reading.format, ListingFormat::kMpc);
  EXPECT_EQ(reading.failure, "");
  // Two rows are read, and the one with stars for its position becomes no line but is counted as
  // left out. It stands first, so it is also the line on which the format must be told.
  EXPECT_EQ(reading.lines.size(), 1u);
  EXPECT_EQ(reading.left_out.count, 1u);
}

// Each coordinate is the double parse_sexagesimal makes of its three words, to the bit,
// in both forms to the second and every sign: the catalog's records copy what the
// lookup read.
TEST(MpcTable, ReadsEachSexagesimalPositionAsItsWordsRead) {
  struct Case {
    std::string ra_words[3], dec_words[3];
    char sign;
  };
  std::vector<Case> cases;
  // The values cover zero, a leading zero and the highest that is allowed. With 4 hours, 4 minutes
  // and 47 steps of 1.3 seconds the loops run 752 times and make two cases each.
  const char* const units[] = {"00", "04", "12", "23"};
  const char* const minutes[] = {"00", "07", "49", "59"};
  const char signs[] = {'+', '-', ' '};
  int n = 0;
  for (const char* unit : units) {
    for (const char* minute : minutes) {
      for (int tenths = 0; tenths < 600; tenths += 13, ++n) {
        char seconds[8], hundredths[8], dec_seconds[8], dec_tenths[8];
        std::snprintf(seconds, sizeof seconds, "%02d.%d", tenths / 10, tenths % 10);
        std::snprintf(hundredths, sizeof hundredths, "%02d.%02d", tenths / 10, (n * 7) % 100);
        std::snprintf(dec_seconds, sizeof dec_seconds, "%02d", (tenths + n) % 60);
        std::snprintf(dec_tenths, sizeof dec_tenths, "%02d.%d", (tenths + n) % 60, n % 10);
        // Declination degrees take 00 and 89 in turn with the hour's digits, so the sign is tried
        // on values under one degree, and 89 59 59.9 stays below the pole. For n = 1 the words are
        // "00 00 01.3" and "-89 00 14", and in the finer form "00 00 01.07" and "-89 00 14.1".
        const char* const dec_unit = n % 4 == 0 ? "00" : n % 4 == 1 ? "89" : unit;
        const char sign = signs[n % 3];
        // The coarse form goes in before the fine one, so even indexes hold the first and odd
        // indexes the second. The loops that pick the rows of one form below depend on this order.
        cases.push_back({{unit, minute, seconds}, {dec_unit, minute, dec_seconds}, sign});
        cases.push_back({{unit, minute, hundredths}, {dec_unit, minute, dec_tenths}, sign});
      }
    }
  }
  Lines rows;
  for (const Case& c : cases) {
    const std::string position = c.ra_words[0] + " " + c.ra_words[1] + " " + c.ra_words[2] + " " +
                                 c.sign + c.dec_words[0] + " " + c.dec_words[1] + " " +
                                 c.dec_words[2];
    // A wider form moves the columns after it as far.
    rows.push_back(kRows[0].substr(0, 18) + position + kRows[0].substr(38));
  }
  // A table of each form (its rows' columns told by its heading).
  for (const std::size_t form : {0u, 1u}) {
    // The forms are kept in separate tables because the finer one moves the magnitude 3 columns,
    // and each table here holds rows of one width.
    Lines form_rows;
    for (std::size_t i = form; i < rows.size(); i += 2) form_rows.push_back(rows[i]);
    const TableReading reading = read_table(pasted(form_rows));
    ASSERT_EQ(reading.failure, "");
    ASSERT_EQ(reading.rows.size(), form_rows.size());
    for (std::size_t i = 0; i < form_rows.size(); ++i) {
      SCOPED_TRACE(form_rows[i]);
      // Undoes the picking above: row i of this form came from index 2 * i + form, so the fourth
      // row of the finer form (i = 3) is case 7.
      const Case& c = cases[2 * i + form];
      const std::string_view ra_words[] = {c.ra_words[0], c.ra_words[1], c.ra_words[2]};
      const std::string_view dec_words[] = {c.dec_words[0], c.dec_words[1], c.dec_words[2]};
      const std::optional<double> ra = parse_sexagesimal(ra_words);
      const std::optional<double> dec = parse_sexagesimal(dec_words);
      const TableRow& row = reading.rows[i];
      ASSERT_TRUE(ra && dec && row.ra_hours && row.dec_degrees);
      EXPECT_EQ(*row.ra_hours, *ra);
      // The words are parsed without their sign, which is applied afterwards. The comparison is
      // exact, with no tolerance. The sign is looked at separately on the next line because -0.0
      // and 0.0 compare equal, so a minus lost on a zero declination would pass here.
      EXPECT_EQ(*row.dec_degrees, c.sign == '-' ? -*dec : *dec);
      EXPECT_EQ(std::signbit(*row.dec_degrees), c.sign == '-');
      expect_value(row.magnitude, 22.6);
    }
  }
}

TEST(MpcTable, ARowThatDoesNotFitTheTableFailsOnItsLine) {
  const std::string row = kRows[1];
  // A field that cannot be a date and a layout that does not fit are told apart by the reason. A
  // time of hhmm is a good one on a confirmation page, but the heading here has set the ephemeris
  // service's layout, so it is no readable date. The tab replaces the last digit of the
  // elongation, and the extra digit before the position moves the whole rest of the row.
  const struct {
    const char* what;
    std::string row;
    std::string failure;
  } cases[] = {
      {"February 30", "2018 02 30" + row.substr(10), "row without a readable date"},
      {"hour 24", "2018 07 31 240000" + row.substr(17), "row without a readable date"},
      {"minute 60", "2018 07 31 006000" + row.substr(17), "row without a readable date"},
      {"month 13", "2018 13 31" + row.substr(10), "row without a readable date"},
      {"the time without seconds", "2018 07 31 0000   " + row.substr(18),
       "row without a readable date"},
      {"a tab in a field", row.substr(0, 60) + "\t" + row.substr(61),
       "row that does not fit the MPC table"},
      {"a right ascension one digit wider", row.substr(0, 18) + "1" + row.substr(18),
       "row that does not fit the MPC table"},
      {"a declination without its minutes", with_position(row, "23 59 59.9 -00 09"),
       "row that does not fit the MPC table"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const TableReading reading = read_table(pasted({kRows[0], c.row, kRows[2]}));
    // The good row after the damaged one is not given: reading ends at the failure, so one row is
    // expected and not two.
    EXPECT_EQ(reading.rows.size(), 1u);
    EXPECT_TRUE(reading.line_failure);
    EXPECT_EQ(reading.failure, c.failure);
    EXPECT_EQ(reading.failure_line, 5u);
  }
  // A control byte or DEL anywhere after the date, in a page as in a pasted table.
  for (std::size_t column = 11; column <= row.size(); ++column) {
    for (const char byte : {'\x01', '\x1F', '\x7F'}) {
      SCOPED_TRACE("byte " + std::to_string(static_cast<int>(byte)) + " in column " +
                   std::to_string(column));
      std::string damaged = row;
      if (column == row.size()) {
        damaged += byte;
      } else {
        damaged[column] = byte;
      }
      for (const std::string& text : {pasted({kRows[0], damaged}), page({kRows[0], damaged})}) {
        const TableReading reading = read_table(text);
        EXPECT_EQ(reading.rows.size(), 1u);
        EXPECT_EQ(reading.failure, "row that does not fit the MPC table");
      }
    }
  }
  // The leap day is a date.
  const TableReading leap = read_table(pasted({"2016 02 29" + row.substr(10)}));
  EXPECT_EQ(leap.failure, "");
  EXPECT_EQ(leap.rows.size(), 1u);
}

TEST(MpcTable, ATableCutShortFailsAtItsLineAndTheCutRowIsNoRow) {
  const std::string full = pasted({kRows[0], kRows[1]});
  // Its magnitude stands in columns 73-76, 3 to the right of the default form's.
  const std::string finer =
      kRows[0].substr(0, 18) + "23 06 24.80 -05 08 06.0" + kRows[0].substr(38);
  std::string unclosed = page({kRows[0], kRows[1]});
  unclosed.resize(unclosed.find("</pre>"));
  // A row needs its line end to count, even when its columns look whole, because a cut number such
  // as "22" for "22.6" would still read as one. The finer row is cut to 75 columns, which would be
  // enough for the default form (magnitude in 70-73) but lacks the last column of 73-76.
  const struct {
    const char* what;
    std::string text;
    std::size_t rows;
    std::uint64_t line;
  } cases[] = {
      {"a last row without its line end", full.substr(0, full.size() - 1), 1, 5},
      {"a last row cut inside its date", full + "2018 0", 2, 6},
      {"a row without a heading, without its line end", kRows[0] + "\n" + kRows[1], 1, 2},
      {"a row shorter than its heading", pasted({kRows[0], kRows[1].substr(0, 60), kRows[2]}), 1,
       5},
      {"a row ending inside its date", pasted({kRows[0], "2018 07 31 17"}), 1, 5},
      {"a row to 0.01 s cut before its magnitude's last column",
       pasted({kRows[0], finer.substr(0, 75), kRows[2]}), 1, 5},
      {"a page whose <pre> is never closed", unclosed, 2, 12},
      {"a page cut in its last row", unclosed.substr(0, unclosed.size() - 30), 1, 12},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const TableReading reading = read_table(c.text);
    EXPECT_EQ(reading.rows.size(), c.rows);
    EXPECT_TRUE(reading.line_failure);
    EXPECT_EQ(reading.failure, "table cut short");
    EXPECT_EQ(reading.failure_line, c.line);
  }
  // Through the source: the same line, and no line for the cut row.
  const SourceReading reading = read_source(full.substr(0, full.size() - 1));
  EXPECT_EQ(reading.lines, (Lines{kLines[0]}));
  EXPECT_EQ(reading.failure, "table cut short");
  EXPECT_EQ(reading.failure_line, 5u);
}

// Rows of a 2008 TC3 page, hours before it struck the Earth: the motion, in "/min,
// fills its columns 74-81 up to V's.
TEST(MpcTable, ReadsEachFieldInItsOwnColumns) {
  // The row ends with the magnitude in column 73, so whatever a case appends begins in column 74.
  const std::string row =
      "2008 10 07 000000 23 14 08.4 +06 42 26   0.001   0.990  179.3   0.7  18.6";
  // The digit put in offset 68 turns "18.6" into "918.6", and the one in offset 61 turns "179.3"
  // into "179.39". Where the field ends can no longer be told, so the value is missing instead of
  // wrong, and the other field still reads. A motion that touches the magnitude on its right is no
  // such case: "18.612345.67" still gives 18.6.
  const struct {
    const char* what;
    std::string row;
    std::optional<double> elongation;
    std::optional<double> magnitude;
  } cases[] = {
      {"a motion apart from V", row + "   27.93    268.0", 179.3, 18.6},
      {"a motion that fills its columns", row + "12345.67    268.0", 179.3, 18.6},
      {"a motion wider than its columns", row + "123456.78   268.0", 179.3, 18.6},
      {"a phase angle that runs into V's gap",
       row.substr(0, 68) + "9" + row.substr(69) + "   27.93", 179.3, std::nullopt},
      {"an elongation that runs into its gap", row.substr(0, 61) + "9" + row.substr(62),
       std::nullopt, 18.6},
      {"stars for V", row.substr(0, 69) + "****   27.93", 179.3, std::nullopt},
      {"N/A for the elongation", row.substr(0, 56) + "  N/A" + row.substr(61), std::nullopt, 18.6},
      {"the finer form: every column 3 to the right",
       row.substr(0, 18) + "23 14 08.40 +06 42 26.0" + row.substr(38) + "12345.67    268.0", 179.3,
       18.6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const TableReading reading = read_table(pasted({c.row}));
    EXPECT_EQ(reading.failure, "");
    ASSERT_EQ(reading.rows.size(), 1u);
    expect_value(reading.rows[0].elongation_degrees, c.elongation);
    expect_value(reading.rows[0].magnitude, c.magnitude);
    expect_value(reading.rows[0].ra_hours, 23.0 + 14.0 / 60 + 8.4 / 3600);
  }
}

TEST(MpcTable, AHeadingWithoutRowsIsAnEmptyTable) {
  // The heading alone is enough to make the result an empty table and not a failure. In the last
  // case a message stands before the heading, and it must not become the reason of a refusal as it
  // would on a page without a table.
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"pasted", pasted({})},
      {"a page", page({})},
      {"the service's page with its heading's line closing the <pre>",
       source_file("data/mpc/astroquery/340P_ephemeris_G37-a-t.html")},
      {"a page with a message beside its heading",
       "<html><title>Minor Planet Ephemeris Service: Query Results</title>\n"
       "<p>No ephemeris output: the object is too faint.\n<pre>\n" +
           kHeading + "</pre></html>\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const TableReading reading = read_table(c.text);
    EXPECT_EQ(reading.failure, "");
    EXPECT_TRUE(reading.rows.empty());
  }
}

namespace {

// A page of the service for two objects, each its bold name and its table.
std::string page_of_two() {
  return "<html><head><title>Minor Planet Ephemeris Service: Query Results</title></head>\n"
         "<body>\n<p><hr><p>\n <b>   2P/Encke</b>\n <p><pre>\n0002P\n" +
         kHeading + kRows[0] + "\n" + kRows[1] +
         "\n</pre>\n<p><hr><p>\n <b>(433) Eros</b>\n<p>Perturbed ephemeris below\n<p><pre>\n"
         "     00433       [H=10.4]\n" +
         kHeading + kRows[2] + "\n</pre>\n</body></html>\n";
}

}  // namespace

TEST(MpcTable, APageOfSeveralObjectsIsReadForTheOneChosen) {
  // An object answers to its bold name, to parts of it such as the number or the word, and to the
  // designation above the heading, without regard to case or to the blanks inside "2 P / Encke".
  // The line numbers show which table was read.
  const struct {
    const char* object;
    std::vector<std::uint64_t> lines;
  } cases[] = {
      {"2P/Encke", {9, 10}}, {"2p", {9, 10}},          {"ENCKE", {9, 10}},
      {"0002P", {9, 10}},    {"2 P / Encke", {9, 10}}, {"(433) Eros", {19}},
      {"433", {19}},         {"eros", {19}},           {"00433", {19}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.object);
    const TableReading reading = read_table(page_of_two(), c.object);
    EXPECT_EQ(reading.failure, "");
    EXPECT_EQ(reading.line_numbers, c.lines);
  }
}

TEST(MpcTable, APageOfSeveralObjectsIsRefusedWithTheirNames) {
  const std::string two_pasted =
      pasted({kRows[0]}) + "\n     K08T03C\n" + kHeading + kRows[1] + "\n";
  const struct {
    const char* what;
    std::string text;
    std::optional<std::string> object;
    std::string failure;
  } cases[] = {
      {"a page, no object chosen", page_of_two(), std::nullopt,
       "the MPC page holds several objects: 2P/Encke, (433) Eros; choose one with --object"},
      {"a page, an object it does not hold", page_of_two(), "Ceres",
       "the MPC page holds no object named \"Ceres\"; it holds 2P/Encke, (433) Eros"},
      {"pasted tables, no object chosen", two_pasted, std::nullopt,
       "the MPC page holds several objects: 0002P, K08T03C; choose one with --object"},
      {"one table, another object", pasted({kRows[0]}), "1P",
       "the MPC page holds no object named \"1P\"; it holds 0002P"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const TableReading reading = read_table(c.text, c.object);
    // The refusal concerns the page as a whole and names no line. No rows may come with it, which
    // is why the first table's rows are held until the page ends. A single table is refused as
    // well when it carries a name and the chosen object is another.
    EXPECT_FALSE(reading.line_failure);
    EXPECT_EQ(reading.failure, c.failure);
    EXPECT_TRUE(reading.rows.empty());
  }
  // Two confirmation tables pasted, each under its designation.
  const std::string confirmation = source_file("data/mpc/neocp_pasted.txt");
  std::string other = confirmation;
  // Overwrites the seven characters of the first line's designation with another of the same
  // length, so the copy differs in nothing but its object.
  other.replace(0, 7, "P22dnNA");
  EXPECT_EQ(read_table(confirmation + other).failure,
            "the MPC page holds several objects: ZQ26A4F, P22dnNA; choose one with --object");
  EXPECT_EQ(read_table(confirmation + other, "p22dnna").line_numbers,
            (std::vector<std::uint64_t>{12, 13, 14}));
  // Pasted tables, one chosen by its designation; one table without a name is read
  // whatever the object.
  EXPECT_EQ(read_table(two_pasted, "k08t03c").line_numbers, (std::vector<std::uint64_t>{9}));
  // A pasted table's designation answers to every name it gives: "0002P" is 2P too.
  for (const char* object : {"0002P", "2P", "2p"}) {
    EXPECT_EQ(read_table(two_pasted, object).line_numbers, (std::vector<std::uint64_t>{4}))
        << object;
  }
  EXPECT_EQ(read_table(kRows[0] + "\n", "2P").rows.size(), 1u);
}

TEST(MpcTable, AFirstTableTooLongToHoldIsGivenAndASecondAfterItStillFails) {
  std::string text = pasted({});
  for (std::size_t i = 0; i <= MpcTable::kMaxHeldRows; ++i) text += kRows[0] + "\n";
  text += "K08T03C\n" + kHeading + kRows[1] + "\n";
  const TableReading reading = read_table(text);
  // Once the rows no longer fit, they are given before the end of the page is known, so here a
  // refusal comes after rows, unlike on a short page. The second table's row is not among them:
  // the last line number is still the first table's.
  EXPECT_EQ(reading.rows.size(), MpcTable::kMaxHeldRows + 1);
  EXPECT_EQ(reading.line_numbers.back(), MpcTable::kMaxHeldRows + 4);
  EXPECT_EQ(reading.failure,
            "the MPC page holds several objects: 0002P, K08T03C; choose one with --object");
}

namespace {

const std::string kConfirmationHeading =
    "Date       UT   *  R.A. (J2000) Decl.  Elong.  V        Motion     Object     Sun\n"
    "            h m                                      \"/min   P.A.  Azi. Alt.  Alt.\n";

// A row of the confirmation pages, to the minute, with the object's and Sun's
// altitudes after the motion.
const std::string kConfirmationRow =
    "2010 12 31 0540   06 39 55.0 +26 35 07 176.5  16.8   24.75  196.4  293  +63   -61";

}  // namespace

// The confirmation pages print the hour with its minutes, or alone with the minutes
// blank, a '*' in column 17 for some rows, the elongation in 40-44 and V in 47-50.
TEST(MpcTable, ReadsTheConfirmationPagesRowsInTheirColumns) {
  const std::string& row = kConfirmationRow;
  // Offsets are zero-based: 13 and 14 hold the minutes, 16 the mark, 44 the gap after the
  // elongation and 46-49 the magnitude. Cutting at 65 keeps the row up to the motion's "196.4",
  // well past the magnitude. The digit in offset 44 makes "176.59", which runs into the gap and is
  // taken as missing.
  const struct {
    const char* what;
    std::string row;
    std::optional<double> elongation;
    std::optional<double> magnitude;
  } cases[] = {
      {"to the minute", row, 176.5, 16.8},
      {"hourly, the minutes blank", row.substr(0, 13) + "  " + row.substr(15), 176.5, 16.8},
      {"marked in column 17", row.substr(0, 16) + "*" + row.substr(17), 176.5, 16.8},
      {"without the altitudes", row.substr(0, 65), 176.5, 16.8},
      {"stars for V", row.substr(0, 46) + "****" + row.substr(50), 176.5, std::nullopt},
      {"an elongation that runs into V's gap", row.substr(0, 44) + "9" + row.substr(45),
       std::nullopt, 16.8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const bool heading : {true, false}) {
      SCOPED_TRACE(heading ? "under its heading" : "without a heading");
      const TableReading reading = read_table((heading ? kConfirmationHeading : "") + c.row + "\n");
      EXPECT_EQ(reading.failure, "");
      ASSERT_EQ(reading.rows.size(), 1u);
      const TableRow& read = reading.rows[0];
      EXPECT_EQ(read.year, 2010);
      EXPECT_EQ(read.month, 12);
      EXPECT_EQ(read.day, 31);
      EXPECT_EQ(read.hour, 5);
      expect_value(read.ra_hours, 6.0 + 39.0 / 60 + 55.0 / 3600);
      expect_value(read.dec_degrees, 26.0 + 35.0 / 60 + 7.0 / 3600);
      expect_value(read.elongation_degrees, c.elongation);
      expect_value(read.magnitude, c.magnitude);
    }
  }
}

TEST(MpcTable, AConfirmationRowThatDoesNotFitFailsOnItsLine) {
  const std::string& row = kConfirmationRow;
  // Seconds in offsets 15 and 16 make "054000", a good time for the ephemeris service but not
  // under this heading, where column 17 may hold a blank or a star. The last row ends at column
  // 49, one short of the magnitude's end, so it counts as cut and not as a row without a
  // magnitude.
  const struct {
    const char* what;
    std::string row;
    std::string failure;
  } cases[] = {
      {"minute 60", row.substr(0, 13) + "60" + row.substr(15), "row without a readable date"},
      {"hour 24", row.substr(0, 11) + "24" + row.substr(13), "row without a readable date"},
      {"the ephemeris service's date", row.substr(0, 15) + "00" + row.substr(17),
       "row without a readable date"},
      {"a row ending before V's last column", row.substr(0, 49), "table cut short"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const TableReading reading = read_table(kConfirmationHeading + row + "\n" + c.row + "\n");
    EXPECT_EQ(reading.rows.size(), 1u);
    EXPECT_TRUE(reading.line_failure);
    EXPECT_EQ(reading.failure, c.failure);
    EXPECT_EQ(reading.failure_line, 4u);
  }
}

TEST(MpcTable, AConfirmationPageOfSeveralObjectsIsRefusedWithoutOne) {
  const SourceReading reading =
      read_source(source_file("data/mpc/neocp_two_objects.html"), ListingFormat::kMpc);
  EXPECT_EQ(reading.failure,
            "the MPC page holds several objects: ZQ26A4F, ZQ26A5B; choose one with --object");
  EXPECT_TRUE(reading.lines.empty());
}

// Each line through the rule --format=auto asks: the lines only the MPC's pages hold
// are signatures, its rows are rows, also as they are pasted.
TEST(RecogniseMpcLine, ClaimsThePagesLines) {
  const std::string row = kRows[0];
  // The ephemeris service's heading is rated lower than a confirmation page's, since a listing may
  // carry the former too. The headings are cut at their first line end because the rule is asked
  // about one line at a time. Offset 29 is the sign of the declination, replaced by the three
  // bytes of a minus sign.
  const struct {
    const char* what;
    std::string line;
    Recognition recognition;
  } cases[] = {
      {"the ephemeris service's title", "<title>Minor Planet Ephemeris Service: Query Results",
       Recognition::kSignature},
      {"the NEOCP's title", "<h1>NEO Confirmation Page: Query Results</h1>",
       Recognition::kSignature},
      {"the PCCP's title", "Possible Comet Confirmation Page: Query Results",
       Recognition::kSignature},
      {"the ephemeris service's heading", kHeading.substr(0, kHeading.find('\n')),
       Recognition::kHeading},
      {"a confirmation page's heading",
       kConfirmationHeading.substr(0, kConfirmationHeading.find('\n')), Recognition::kSignature},
      {"a confirmation page's heading without its column of marks",
       "Date       UT      R.A. (J2000) Decl.  Elong.  V        Motion      Uncertainty",
       Recognition::kSignature},
      {"the line above a confirmation page's table", "Get the observations or orbits.",
       Recognition::kSignature},
      {"a row", row, Recognition::kRow},
      {"a row pasted with a leading blank", " " + row, Recognition::kRow},
      {"a row pasted with a minus sign", row.substr(0, 29) + "\xE2\x88\x92" + row.substr(30),
       Recognition::kRow},
      {"a confirmation page's row", kConfirmationRow, Recognition::kRow},
      {"a confirmation page's row in decimal units", "2026 03 14 21     1.6915 +23.361  128.9",
       Recognition::kRow},
      {"a row at the pole", with_position(row, "23 06 24.8 +90 00 00"), Recognition::kRow},
      {"a fixed-column listing line", kLines[0], Recognition::kNothing},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The memory starts at zero for each case, so no line is helped by one tried before it.
    unsigned memory = 0;
    EXPECT_EQ(recognise_mpc_line(c.line, memory), c.recognition);
  }
}

// Tables as they are pasted, through --format=auto and --format=mpc alike.
TEST(MpcTable, ReadsPastedTablesWhateverTheirFormatIsTold) {
  std::string minus_signs = pasted({});
  std::string leading_blanks = pasted({});
  for (const std::string& row : kRows) {
    std::string signed_row = row;
    // One of the sample rows has a '+' in this place and keeps it. The replaced character becomes
    // three bytes, so the columns after it are right again only once the sign is folded.
    if (signed_row[29] == '-') signed_row.replace(29, 1, "\xE2\x88\x92");
    minus_signs += signed_row + "\n";
    leading_blanks += " " + row + "\n";
  }
  const struct {
    const char* what;
    std::string text;
    std::vector<std::string> lines;
  } cases[] = {
      {"minus signs for the declination's hyphens", minus_signs, kLines},
      {"each row after a blank", leading_blanks, kLines},
      {"a confirmation page's rows", source_file("data/mpc/find_orb_neocp_rows.txt"),
       Lines(2, fixed_line("2010 12 31 05", "6.6653", "+26.5853", "176.5", "16.8"))},
      {"rows in decimal units, without a heading",
       source_file("data/mpc/neocp_decimal.txt"),
       {fixed_line("2026 03 14 20", "11.7584", "+2.1790", "170.1", "19.8"),
        fixed_line("2026 03 14 21", "1.6915", "+23.3610", "128.9", "20.4"),
        fixed_line("2026 03 14 22", "18.9995", "-25.0370", "64.0", "21.1")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const ListingFormat format : {ListingFormat::kAuto, ListingFormat::kMpc}) {
      const SourceReading reading = read_source(c.text, format);
      EXPECT_EQ(reading.format, ListingFormat::kMpc);
      EXPECT_EQ(reading.failure, "");
      EXPECT_EQ(reading.lines, c.lines);
    }
  }
}

// A heading claims a file for the MPC's reader only until a row under it tells; the
// page's title after it makes the claim the page's own, so that a row the rule cannot
// tell from a listing's (its position in stars) is read as the page's.
TEST(MpcTable, AHeadingIsThePagesOnceItsTitleFollows) {
  const std::string text = kHeading + "Minor Planet Ephemeris Service\n" +
                           with_position(kRows[0], "** ** **.* *** ** **") + "\n";
  // The text has no row with a position, so the reading succeeds with no lines and one row left
  // out. Without the title the row of stars alone would have to carry the claim.
  const SourceReading reading = read_source(text);
  EXPECT_EQ(reading.format, ListingFormat::kMpc);
  EXPECT_EQ(reading.failure, "");
  EXPECT_TRUE(reading.lines.empty());
  EXPECT_EQ(reading.left_out.count, 1u);
}

}  // namespace quillmap
