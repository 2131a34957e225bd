// The tables of the ephemeris services in the built program: --format, -l/--listing,
// the reasons of a service's failure, a table cut short, the warning of an empty
// catalog, and the names of positions of another equinox.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "services/horizons_table.h"
#include "testing/console_texts.h"
#include "testing/program_test_support.h"
#include "testing/run_test_support.h"
#include "testing/source_test_support.h"

namespace quillmap {

namespace {

constexpr std::size_t kRecordBytes = 102;

std::vector<std::string> names_in(const std::string& catalog) {
  std::vector<std::string> names;
  for (std::size_t at = 0; at + kRecordBytes <= catalog.size(); at += kRecordBytes) {
    names.push_back(catalog.substr(at + 36, 12));
  }
  return names;
}

std::string padded(const std::string& name) { return name + std::string(12 - name.size(), ' '); }

// A Horizons CSV table in degrees of `rows`, its positions in the pair `pair` (for
// example "R.A._(ICRF), DEC_(ICRF)").
std::string horizons_csv(const std::string& pair, const std::vector<std::string>& rows,
                         bool ended = true) {
  std::string table =
      "API VERSION: 1.2\nAPI SOURCE: NASA/JPL Horizons API\n\n"
      "*******************************************************************************\n"
      "Ephemeris / API_USER Mon Jan  1 00:00:00 2024 Pasadena, USA      / Horizons\n"
      "*******************************************************************************\n"
      "Target body name: 2 Pallas (A802 FA)              {source: JPL#64}\n"
      "RA format       : DEG\n"
      "Table format    : Comma Separated Values (spreadsheet)\n"
      "*******************************************************************************\n"
      " Date__(UT)__HR:MN, , , " +
      pair +
      ", APmag, S-brt,    S-O-T,/r,\n"
      "*******************************************************************************\n"
      "$$SOE\n";
  for (const std::string& row : rows) table += row + "\n";
  if (ended) table += "$$EOE\n";
  return table;
}

std::string csv_row(const std::string& date, const std::string& ra_degrees,
                    const std::string& dec_degrees) {
  return " " + date + ", , , " + ra_degrees + ", " + dec_degrees + ",   8.90,  6.100,  79.3000,/T,";
}

}  // namespace

TEST(ProgramFormats, AHorizonsTableGivesTheRecordsOfItsFixedColumnLines) {
  ScratchDirectory dir;
  dir.write("horizons_results.txt",
            horizons_csv("R.A._(ICRF), DEC_(ICRF)",
                         {csv_row("2025-Jan-01 00:00", "200.92200", "-5.85500")}));
  const ProgramResult result =
      run_program(dir, "", {.arguments = {"--listing=horizons_results.txt", "PALLAS", "A"}});
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.errors, "");
  EXPECT_EQ(result.output.substr(result.output.size() - console_text::kComplete.size() - 1),
            console_text::kComplete + "\n");
  // The same line as a fixed-column listing, with the table's equinox given.
  dir.write("PALLAS.TXT",
            fixed_line("2025 01 01 00", "13.3948", "-5.8550", "79.3", "8.9") + "\r\n");
  const std::string from_table = dir.read("PALLAS.VXC");
  ASSERT_EQ(run_program(dir, "", {.arguments = {"--equinox=J2000", "PALLAS", "A"}}).exit_status, 0);
  EXPECT_EQ(from_table, dir.read("PALLAS.VXC"));
  EXPECT_EQ(from_table.substr(0, 48),
            "0101 00 2025PALLAS        79.3\xB0     " + from_table.substr(36, 12));
  EXPECT_EQ(from_table.substr(61, 17), " 13.3948  -5.8550");
}

TEST(ProgramFormats, EveryFormatIsToldByItsContent) {
  const std::string table = horizons_csv("R.A._(ICRF), DEC_(ICRF)",
                                         {csv_row("2025-Jan-01 00:00", "200.92200", "-5.85500")});
  nlohmann::json answer;
  answer["signature"] = {{"source", "NASA/JPL Horizons API"}, {"version", "1.2"}};
  answer["result"] = table;
  const struct {
    const char* what;
    std::string contents;
    std::size_t records;
  } cases[] = {
      {"Horizons CSV", table, 1},
      {"the API's JSON", answer.dump(), 1},
      {"Horizons, as astroquery has it",
       source_file("data/astroquery/jplhorizons/ceres_ephemerides.txt"), 1},
      {"an MPC page", source_file("data/astroquery/mpc/2P_ephemeris_500-a-t.html"), 21},
      {"a Miriade answer", source_file("data/astroquery/imcce/3552_coordtype1.dat"), 1},
      {"a fixed-column listing", source_file("examples/PALLAS.TXT"), 0},
  };
  // The shipped listing's header says its positions are of J2000, which is warned of.
  const std::string stated_equinox_warning =
      "quillmap: in.txt: the listing says its positions are of equinox J2000; names are looked "
      "up as given; --equinox=J2000 precesses them\n";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDirectory dir;
    dir.write("in.txt", c.contents);
    const ProgramResult result = run_program(dir, "", {.arguments = {"-l", "in.txt", "OBJ", "C"}});
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.errors, c.records > 0 ? "" : stated_equinox_warning);
    if (c.records > 0) {
      EXPECT_EQ(dir.size("OBJ.VXC"), c.records * kRecordBytes);
    }
  }
}

// The answer is read up to its table before the catalog is opened: a page without one
// leaves the catalog already there as it was.
TEST(ProgramFormats, AServicesFailureIsAReadFailureWithItsReason) {
  const struct {
    const char* what;
    std::string contents;
    std::string reason;
  } cases[] = {
      {"an MPC error page", source_file("data/astroquery/mpc/testfail_ephemeris_500-a-t.html"),
       "No object found with the name test fail, please reenter it (or use the designation)."},
      {"a Horizons message", source_file("data/astroquery/jplhorizons/tlist_error.txt"),
       "BATVAR: no TLIST values found (or missing quotes) WLDINI: error loading "
       "execution-control file."},
      {"an API error", "{\"error\": \"Cannot interpret date.\"}", "Cannot interpret date."},
      {"not the API's answer", "{\"result\": 1}", "not a Horizons API answer"},
      {"a Miriade answer of rectangular coordinates",
       source_file("data/astroquery/imcce/3552_coordtype2.dat"),
       "the answer holds rectangular coordinates (X, Y, Z), not equatorial RA and Dec: ask "
       "Miriade for spherical equatorial coordinates (-tcoor=1)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDirectory dir;
    dir.write("answer.txt", c.contents);
    const std::string old_catalog(6222, 'x');
    dir.write("OBJ.VXC", old_catalog);
    const ProgramResult result =
        run_program(dir, "", {.arguments = {"--listing=answer.txt", "OBJ", "A"}});
    EXPECT_EQ(result.exit_status, 3);
    EXPECT_NE(result.output.find(console_text::kErrorReading + "answer.txt\n"), std::string::npos)
        << result.output;
    EXPECT_EQ(result.errors, "quillmap: answer.txt: " + c.reason + "\n");
    EXPECT_EQ(dir.read("OBJ.VXC"), old_catalog);
  }
}

// A file refused by its shape is refused before the catalog is opened: the catalog
// already there stays as it was, and --format=listing still reads the file.
TEST(ProgramFormats, RowsOfNoKnownLayoutLeaveTheCatalogAsItWas) {
  const std::string rows = "2024 01 05 00    01.6915  +05.123  105.2  20.8\n";
  ScratchDirectory dir;
  dir.write("rows.txt", "Object X\n" + rows + rows);
  const std::string old_catalog(3 * kRecordBytes, 'x');
  dir.write("OBJ.VXC", old_catalog);
  const ProgramResult refused = run_program(dir, "", {.arguments = {"-l", "rows.txt", "OBJ", "A"}});
  EXPECT_EQ(refused.exit_status, 3);
  EXPECT_EQ(refused.errors,
            "quillmap: rows.txt: line 2 \"2024 01 05 00    01.6915  +05.123  105.2...\" is "
            "dated as a listing's row, but a word runs into columns 20-27 from column 19 "
            "(\".6915  +\"): a row of no table this program reads; --format=listing reads the "
            "file by the listing's rules\n");
  EXPECT_EQ(dir.read("OBJ.VXC"), old_catalog);
  const ProgramResult as_listing =
      run_program(dir, "", {.arguments = {"--format=listing", "-l", "rows.txt", "OBJ", "A"}});
  EXPECT_EQ(as_listing.exit_status, 0);
  EXPECT_EQ(dir.size("OBJ.VXC"), 2 * kRecordBytes);
}

// Two tables of different formats in one file are refused, naming both; within what
// the reader reads before its first row, before the catalog is opened.
TEST(ProgramFormats, MpcRowsFollowedByAHorizonsTableAreRefused) {
  ScratchDirectory dir;
  dir.write("two.txt",
            "2018 07 30 174614 23 06 24.8 -05 08 06   3.181   4.026  141.6   9.0  22.6\n" +
                horizons_csv("R.A._(ICRF), DEC_(ICRF)",
                             {csv_row("2025-Jan-01 00:00", "200.92200", "-5.85500")}));
  const std::string old_catalog(kRecordBytes, 'x');
  dir.write("OBJ.VXC", old_catalog);
  const ProgramResult refused = run_program(dir, "", {.arguments = {"-l", "two.txt", "OBJ", "A"}});
  EXPECT_EQ(refused.exit_status, 3);
  EXPECT_EQ(refused.errors,
            "quillmap: two.txt: line 3: a line of a JPL Horizons answer after the lines of an MPC "
            "ephemeris page from line 1: two tables in one file; --format tells which to read\n");
  EXPECT_EQ(dir.read("OBJ.VXC"), old_catalog);
  const ProgramResult asked =
      run_program(dir, "", {.arguments = {"--format=mpc", "-l", "two.txt", "OBJ", "A"}});
  EXPECT_EQ(asked.exit_status, 0);
  EXPECT_EQ(dir.size("OBJ.VXC"), kRecordBytes);
}

TEST(ProgramFormats, ATableCutShortKeepsTheRecordsBeforeItAndFailsWithItsLine) {
  ScratchDirectory dir;
  dir.write("cut.txt", horizons_csv("R.A._(ICRF), DEC_(ICRF)",
                                    {csv_row("2025-Jan-01 00:00", "200.92200", "-5.85500"),
                                     csv_row("2025-Jan-02 00:00", "200.92200", "-5.85500")},
                                    false));
  const ProgramResult result = run_program(dir, "", {.arguments = {"-l", "cut.txt", "OBJ", "A"}});
  EXPECT_EQ(result.exit_status, 3);
  EXPECT_EQ(result.errors, "quillmap: cut.txt: line 15: table cut short\n");
  EXPECT_EQ(dir.size("OBJ.VXC"), 2 * kRecordBytes);
}

TEST(ProgramFormats, AnAnswerOfTwoTablesWritesNoRecordUnlessTheObjectNamesOne) {
  const std::string row = csv_row("2025-Jan-01 00:00", "200.92200", "-5.85500");
  std::string second = horizons_csv("R.A._(ICRF), DEC_(ICRF)", {row, row, row});
  second.replace(second.find("2 Pallas (A802 FA)"), 18, "4 Vesta (A807 FA)");
  ScratchDirectory dir;
  dir.write("two.txt", horizons_csv("R.A._(ICRF), DEC_(ICRF)", {row, row}) + second);
  const std::string old_catalog(kRecordBytes, 'x');
  dir.write("OBJ.VXC", old_catalog);
  const ProgramResult refused = run_program(dir, "", {.arguments = {"-l", "two.txt", "OBJ", "A"}});
  EXPECT_EQ(refused.exit_status, 3);
  EXPECT_EQ(refused.errors,
            "quillmap: two.txt: line 29: the answer holds two tables, of 2 Pallas (A802 FA) and "
            "of 4 Vesta (A807 FA): name one with --object\n");
  EXPECT_EQ(dir.read("OBJ.VXC"), old_catalog);
  for (const auto& [object, records] : {std::pair{"--object=Vesta", 3}, {"--object=pallas", 2}}) {
    SCOPED_TRACE(object);
    const ProgramResult chosen =
        run_program(dir, "", {.arguments = {object, "-l", "two.txt", "OBJ", "A"}});
    EXPECT_EQ(chosen.exit_status, 0);
    EXPECT_EQ(chosen.errors, "");
    EXPECT_EQ(dir.size("OBJ.VXC"), records * kRecordBytes);
  }
}

TEST(ProgramFormats, StandardInputIsTheListingWhenBothOperandsAreGiven) {
  const std::string table = horizons_csv("R.A._(ICRF), DEC_(ICRF)",
                                         {csv_row("2025-Jan-01 00:00", "200.92200", "-5.85500")});
  ScratchDirectory dir;
  const ProgramResult result = run_program(dir, table, {.arguments = {"-l", "-", "OBJ", "A"}});
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.errors, "");
  EXPECT_EQ(dir.size("OBJ.VXC"), kRecordBytes);

  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"-l", "-", "OBJ"}, {"--listing=-"}}) {
    ScratchDirectory empty;
    const ProgramResult refused = run_program(empty, "OBJ\nA\n", {.arguments = arguments});
    EXPECT_EQ(refused.exit_status, 64);
    EXPECT_EQ(refused.output, "");
    EXPECT_EQ(refused.errors,
              "quillmap: the listing is standard input ('-'): give both BASE and KIND\n"
              "Try 'quillmap --help'.\n");
    EXPECT_FALSE(empty.exists("OBJ.VXC"));
  }
}

TEST(ProgramFormats, AFormatNameIsChecked) {
  ScratchDirectory dir;
  const ProgramResult result = run_program(dir, "", {.arguments = {"--format=json", "OBJ", "A"}});
  EXPECT_EQ(result.exit_status, 64);
  EXPECT_EQ(result.errors,
            "quillmap: invalid format 'json': auto, listing, miriade, horizons, elements, mpc "
            "or miriade-text\n"
            "Try 'quillmap --help'.\n");
}

TEST(ProgramFormats, ARunWithoutALineDatedInTheWindowWarns) {
  const struct {
    const char* what;
    std::vector<std::string> arguments;
    std::string contents;
    std::string rows_left_out;  // the line that tells a table's rows of other years
  } cases[] = {
      {"a listing", {"OBJ", "A"}, "header\r\n1999 12 31 00\r\n", ""},
      {"a Horizons table dated 1999",
       {"OBJ", "A"},
       horizons_csv("R.A._(ICRF), DEC_(ICRF)",
                    {csv_row("1999-Dec-31 00:00", "200.92200", "-5.85500")}),
       "quillmap: OBJ.TXT: 1 row before 2000 left out: a catalog holds the years 2000 to 2199\n"},
      {"a Horizons table read as a listing",
       {"--format=listing", "OBJ", "A"},
       horizons_csv("R.A._(ICRF), DEC_(ICRF)",
                    {csv_row("2025-Jan-01 00:00", "200.92200", "-5.85500")}),
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDirectory dir;
    dir.write("OBJ.TXT", c.contents);
    const ProgramResult result = run_program(dir, "", {.arguments = c.arguments});
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.errors, c.rows_left_out +
                                 "quillmap: OBJ.TXT: no line dated 2000 to 2199; the catalog is "
                                 "empty\n");
    EXPECT_EQ(dir.size("OBJ.VXC"), 0u);
  }
}

// The names of positions that astropy referred to B1875.0 (see program_equinox_test),
// given in tables whose headings say their equinox: each named as that test names
// them, without --equinox; --equinox, when given, wins.
TEST(ProgramFormats, ATablesPositionsAreNamedThroughItsOwnEquinox) {
  const struct {
    const char* what;
    std::string pair;
    std::vector<std::string> rows;
    std::vector<std::string> names;
    std::vector<std::string> unprecessed_names;
  } cases[] = {
      {"ICRF: J2000",
       "R.A._(ICRF), DEC_(ICRF)",
       {csv_row("2024-Mar-15 06:00", "126.48750", "53.55425"),
        csv_row("2024-Mar-15 06:00", "276.98880", "3.70753")},
       {"Lynx", "Ophiuchus"},
       {"UrsaMajor", "Serpens"}},
      {"FK4/B1950",
       "R.A._(FK4/B1950), DEC_(FK4/B1950)",
       {csv_row("2024-Mar-15 06:00", "135.00000", "65.00000"),
        csv_row("2024-Mar-15 06:00", "285.00000", "-40.00000")},
       {"UrsaMajor", "CoronaAustra"},
       {"UrsaMajor", "CoronaAustra"}},
      {"apparent: of the line's date",
       "R.A._(a-app), DEC_(a-app)",
       {csv_row("2199-Jun-22 06:00", "98.19780", "15.21328"),
        csv_row("2056-Sep-06 09:00", "344.92755", "37.91737")},
       {"Orion", "Lacerta"},
       {"Gemini", "Andromeda"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDirectory dir;
    dir.write("EQ.TXT", horizons_csv(c.pair, c.rows));
    ASSERT_EQ(run_program(dir, "", {.arguments = {"EQ", "C"}}).exit_status, 0);
    std::vector<std::string> names, unprecessed_names;
    for (const std::string& name : c.names) names.push_back(padded(name));
    for (const std::string& name : c.unprecessed_names) unprecessed_names.push_back(padded(name));
    EXPECT_EQ(names_in(dir.read("EQ.VXC")), names);
    ASSERT_EQ(run_program(dir, "", {.arguments = {"--equinox=B1875", "EQ", "C"}}).exit_status, 0);
    EXPECT_EQ(names_in(dir.read("EQ.VXC")), unprecessed_names);
  }
}

// Text and CSV tables are read as a listing is, a line at a time: past the rows held to
// refuse an answer of two tables before any record (at most HorizonsTable::kMaxHeldRows),
// a table of 2 x 10^5 rows takes no more memory than one of 10^5.
TEST(ProgramFormats, AHorizonsTableIsReadInConstantMemory) {
  const auto table_of = [](int rows) {
    std::vector<std::string> lines;
    for (int i = 0; i < rows; ++i) {
      lines.push_back(csv_row("2025-Jan-01 00:00", "200.92200", "-5.85500"));
    }
    return horizons_csv("R.A._(ICRF), DEC_(ICRF)", lines);
  };
  ScratchDirectory dir;
  dir.write("small.csv", table_of(1'000));
  dir.write("big.csv", table_of(100'000));
  dir.write("bigger.csv", table_of(200'000));
  const ProgramResult small = run_program(dir, "", {.arguments = {"-l", "small.csv", "S", "A"}});
  const ProgramResult big = run_program(dir, "", {.arguments = {"-l", "big.csv", "B", "A"}});
  const ProgramResult bigger = run_program(dir, "", {.arguments = {"-l", "bigger.csv", "C", "A"}});
  ASSERT_EQ(small.exit_status, 0);
  ASSERT_EQ(big.exit_status, 0);
  ASSERT_EQ(bigger.exit_status, 0);
  EXPECT_EQ(dir.size("B.VXC"), 100'000 * kRecordBytes);
  EXPECT_EQ(dir.size("C.VXC"), 200'000 * kRecordBytes);
  EXPECT_LT(bigger.peak_resident_kib, big.peak_resident_kib + 1024)
      << "big: " << big.peak_resident_kib << " KiB, bigger: " << bigger.peak_resident_kib << " KiB";
  // The held rows: under 100 bytes each.
  EXPECT_LT(big.peak_resident_kib,
            small.peak_resident_kib + 1024 + HorizonsTable::kMaxHeldRows * 100 / 1024)
      << "small: " << small.peak_resident_kib << " KiB, big: " << big.peak_resident_kib << " KiB";
}

}  // namespace quillmap
