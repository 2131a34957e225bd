/*
 * Runs the text reader on stored answers for Encke and the Sun and on variants cut or edited from
 * them. The first test goes through read_source, so it covers format detection and feeding by
 * blocks; most others build the table directly through read_text, which turns a thrown Failure
 * into a reading. Refusals must come before any row, while a bad row must come after the good rows
 * before it. The edited cases depend on the exact text of the Encke file, blanks included.
 */
#include "services/miriade_text_table.h"

#include <gtest/gtest.h>

#include <cstdint>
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

namespace quillmap {

namespace {

using Lines = std::vector<std::string>;

// The constructor reads the whole answer, so a refusal is thrown there and reaches the catch
// before read_rows runs. The equinox is checked here once for each table that can be built.
TableReading read_text(const std::string& contents,
                       std::optional<std::string> object = std::nullopt) {
  try {
    MiriadeTextTable table(std::make_unique<NumberedLines>(contents), object);
    TableReading reading = read_rows(table);
    EXPECT_EQ(reading.equinox, (Equinox{Equinox::Kind::kJulian, 2000.0}));
    return reading;
  } catch (const Failure& failure) {
    return failed_reading(failure);
  }
}

std::string answer_file(const std::string& name) { return source_file("data/miriade/" + name); }

// Changes the first occurrence only. When the text is not found it comes back unchanged, so a case
// whose pattern no longer matches the file would run on the plain answer.
std::string replaced(std::string text, std::string_view from, std::string_view to) {
  const std::size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// Worked from the row below: 0 47 8.02777 is 0 + 47/60 + 8.02777/3600 = 0.7856 hours, and +16 5
// 3.5421 is 16.0843 degrees. The elongation 152.44 and the magnitude 17.60 are given to one
// decimal.
const std::string kEnckeLine = fixed_line("2016 09 14 00", "0.7856", "+16.0843", "152.4", "17.6");
const std::string kSunLine = fixed_line("2016 09 14 00", "11.4723", "+3.4170", "0.0", "-27");
// The Encke answer's row, and one more of the same columns made from it.
const std::string kEnckeRow =
    "  2016-09-14T00:00:00.00    0 47  8.02777 +16  5  3.5421    1.629841562   17.60   10.46   "
    "152.44 -0.8100E+00 -0.1066E+00  -24.79021\n";

}  // namespace

// The service's own text answers, through the road every run reads them by.
TEST(MiriadeTextTable, ReadsTheServicesTextAnswers) {
  const struct {
    const char* file;
    std::string line;
    std::uint64_t number;
  } cases[] = {
      {"encke_2016_text.txt", kEnckeLine, 16},
      {"sun_2016_text.txt", kSunLine, 15},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string contents = answer_file(c.file);
    ASSERT_FALSE(contents.empty());
    // Automatic detection and the format named outright must give the same reading.
    for (const ListingFormat format : {ListingFormat::kAuto, ListingFormat::kMiriadeText}) {
      // Blocks of one byte split every line and word across reads, while 4096 takes far more at a
      // time; the result may not depend on it.
      for (const std::size_t block : {1, 4096}) {
        const SourceReading reading = read_source(contents, format, block);
        EXPECT_EQ(reading.format, ListingFormat::kMiriadeText);
        EXPECT_EQ(reading.failure, "");
        EXPECT_EQ(reading.lines, (Lines{c.line}));
        // Numbers count all lines of the file, header included, so the single Encke row is at 16
        // and not at 1.
        EXPECT_EQ(reading.line_numbers, (std::vector<std::uint64_t>{c.number}));
        EXPECT_EQ(reading.equinox, (Equinox{Equinox::Kind::kJulian, 2000.0}));
      }
    }
  }
  EXPECT_EQ(parse_listing_format("miriade-text"), ListingFormat::kMiriadeText);
}

// Each answer below is the Encke answer with one header line changed by hand, as no
// real answer of these kinds was found.
TEST(MiriadeTextTable, RefusesPositionsItCannotTakeAsJ2000WithTheirReason) {
  // Apart from the last two, each case keeps the row and spoils one header line, so the refusal
  // comes from the check made at the first row. The last two never reach headings: one falls back
  // to the general reason, the other gives the service's own words.
  const std::string encke = answer_file("encke_2016_text.txt");
  const struct {
    const char* what;
    std::string contents;
    std::string reason;
  } cases[] = {
      {"apparent positions",
       replaced(encke, "# Astrometric J2000 coordinates", "# Apparent coordinates of the date"),
       "positions of the frame 'Apparent coordinates of the date', not J2000: ask Miriade for "
       "astrometric J2000 (-teph=1)"},
      {"no frame", replaced(encke, "# Astrometric J2000 coordinates\n", ""),
       "positions without their frame"},
      {"the ecliptic",
       replaced(encke, "# Equatorial coordinates (RA, DEC)", "# Ecliptic coordinates (LON, LAT)"),
       "the answer holds ecliptic coordinates, not equatorial RA and Dec: ask Miriade for the "
       "equator as the reference plane (-rplane=1)"},
      {"rectangular coordinates",
       replaced(encke, "# Equatorial coordinates (RA, DEC)", "# Rectangular coordinates (X,Y,Z)"),
       "the answer holds 'Rectangular coordinates (X,Y,Z)', not equatorial RA and Dec: ask "
       "Miriade for spherical equatorial coordinates (-tcoor=1)"},
      {"dates in TT", replaced(encke, "Date UTC", "Date TT "),
       "dates in TT, not UTC: ask Miriade for UTC (-tscale=UTC)"},
      {"no right ascension", replaced(encke, "R.A   ", "Alpha "),
       "headings without the right ascension and declination (R.A, Dec.): ask Miriade for "
       "spherical equatorial coordinates (-tcoor=1)"},
      {"no headings", encke.substr(0, encke.find("#         Date")),
       "a Miriade text answer without its table"},
      {"a message of the service", "# Flag: -1\nUnknown target: a:Nothing\n",
       "Unknown target: a:Nothing"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const TableReading reading = read_text(c.contents);
    EXPECT_TRUE(refused_before_any_row(reading, c.reason));
  }
  // Headings without rows: an empty table.
  const TableReading empty = read_text(encke.substr(0, encke.find(kEnckeRow)));
  // Once headings were seen, the end of the answer without a row is not a failure.
  EXPECT_EQ(empty.failure, "");
  EXPECT_TRUE(empty.lines.empty());
}

// The three cases stop at different checks: two at the word count, and the month 19 at the date,
// whose row has the right 14 words.
TEST(MiriadeTextTable, ARowThatDoesNotFitItsHeadingsFailsAtItsLineAfterTheRowsBefore) {
  const std::string encke = answer_file("encke_2016_text.txt");
  const struct {
    const char* what;
    std::string bad_row;
    std::string failure;
  } cases[] = {
      {"a word missing", replaced(kEnckeRow, "  -24.79021", ""),
       "a row of 13 words where its headings give 14"},
      {"a word too many", replaced(kEnckeRow, "  -24.79021", "  -24.79021 1"),
       "a row of 15 words where its headings give 14"},
      {"no readable date", replaced(kEnckeRow, "2016-09-14T00", "2016-19-14T00"),
       "row without a readable date"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const TableReading reading = read_text(encke + c.bad_row + kEnckeRow);
    EXPECT_EQ(reading.lines, (Lines{kEnckeLine}));
    EXPECT_EQ(reading.failure, c.failure);
    EXPECT_TRUE(reading.line_failure);
    EXPECT_EQ(reading.failure_line, 17u);
  }
  // A position that does not read leaves the row without it; a Julian date reads too.
  const TableReading odd =
      read_text(encke + replaced(replaced(kEnckeRow, "2016-09-14T00:00:00.00", "2457645.5"),
                                 "+16  5  3.5421", "+96  5  3.5421"));
  // 2457645.5 is 2016-09-14 at 0h, so the second row has the same date as the first. A declination
  // of 96 degrees is past the pole and is dropped alone: the right ascension, elongation and
  // magnitude stay.
  EXPECT_EQ(odd.failure, "");
  EXPECT_EQ(odd.lines,
            (Lines{kEnckeLine, fixed_line("2016 09 14 00", "0.7856", "", "152.4", "17.6")}));
}

// Two targets' answers one after the other are refused before any row unless --object
// names one: by the name of its target line, or any part of it.
TEST(MiriadeTextTable, SeveralTargetsAreRefusedBeforeAnyRowUnlessOneIsSelected) {
  // The Sun's header follows Encke's row directly, which is what starts a second block in the
  // reader.
  const std::string both = answer_file("encke_2016_text.txt") + answer_file("sun_2016_text.txt");
  const TableReading all = read_text(both);
  EXPECT_TRUE(refused_before_any_row(
      all, "an answer of several targets (P/Encke (2P), 11 Sun): --object=NAME selects one"));
  // Encke stands first and the Sun second, so the cases cover both a table to skip after the
  // wanted one and a table to skip before it. "encke" shows that case does not matter, "2P" and
  // "11" that a designation is enough.
  const struct {
    const char* object;
    std::string line;
  } cases[] = {
      {"P/Encke", kEnckeLine}, {"encke", kEnckeLine}, {"2P", kEnckeLine},
      {"Sun", kSunLine},       {"11", kSunLine},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.object);
    const TableReading reading = read_text(both, c.object);
    EXPECT_EQ(reading.failure, "");
    EXPECT_EQ(reading.lines, (Lines{c.line}));
  }
  // Both tables are passed over, yet their names were noted at their first rows and so appear in
  // the reason.
  EXPECT_EQ(read_text(both, "Pallas").failure,
            "the answer holds no target named Pallas (it holds P/Encke (2P), 11 Sun)");
}

TEST(MiriadeTextTable, IsToldByItsTitleAndByTheShapeOfItsRows) {
  // The near misses each break one condition: a header line that is not the title, a declination
  // of two words, 67 minutes of right ascension, a month in letters, and a date split into
  // separate words. The third case is the shortest row accepted, with exactly seven words and no
  // seconds in its time.
  const struct {
    const char* line;
    Recognition recognition;
  } cases[] = {
      {"# Solar system object ephemeris by IMCCE", Recognition::kSignature},
      {"  2016-09-14T00:00:00.00    0 47  8.02777 +16  5  3.5421    1.629841562   17.60",
       Recognition::kRow},
      {"2016-09-14T00:00    0 47  8.0 +16  5  3.5", Recognition::kRow},
      {"# Flag: 1", Recognition::kNothing},
      {"#         Date UTC              R.A            Dec.          Distance",
       Recognition::kNothing},
      {"  2016-09-14T00:00:00.00    0 47  8.02777 +16  5", Recognition::kNothing},
      {"  2016-09-14T00:00:00.00    0 67  8.02777 +16  5  3.5421    1.62", Recognition::kNothing},
      {" 2016-Sep-14 00:00     00 47 08.03 +16 05 03.5   17.60  10.46", Recognition::kNothing},
      {"2016 09 14 00      0.7856  +16.0843                  152.4        17.6",
       Recognition::kNothing},
  };
  for (const auto& c : cases) {
    // Starts at zero for each line, as the cases are independent of one another and the function
    // does not use it.
    unsigned memory = 0;
    EXPECT_EQ(recognise_miriade_text_line(c.line, memory), c.recognition) << c.line;
  }
}

}  // namespace quillmap
