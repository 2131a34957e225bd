/*
 * Runs the table that turns orbital elements into catalog rows, with a fake in place of the orbit
 * so that each expected value follows from the hour asked for. A test hands the table its lines,
 * an optional object name, a window and the fake's maker, then calls next_row until it gives null
 * and compares the rows with the hours the fake wrote down. The window is judged by the
 * constructor and the elements by the first next_row, so the two kinds of failure are caught at
 * different calls. One test goes through read_source instead, to see how the same rows are counted
 * there.
 */
#include "elements/elements_table.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/failure_and_stop.h"
#include "testing/elements_test_support.h"
#include "testing/source_test_support.h"

namespace quillmap {

namespace {

// The optional is dereferenced unchecked, so a caller must give a date and hour the calendar has.
CalendarHour hour_of(int year, int month, int day, int hour) {
  return *calendar_hour(year, month, day, hour);
}

EphemerisWindow window(CalendarHour from, CalendarHour to, int step_hours) {
  return EphemerisWindow{from, to, step_hours};
}

// A place made up from the hour it is asked for, and what was asked of it.
struct FakeOrbit {
  std::vector<OrbitalElements> elements;  // one for each orbit made
  // Every hour asked of any orbit this fake made, in the order of asking; a repeated hour would
  // show up twice.
  std::vector<CalendarHour> hours;

  // Both closures hold `this`, so the fake must outlive the table and stay where it is; the tests
  // declare it before the table for that reason. The outer closure runs once for each orbit made,
  // the inner one once for each hour asked, which is what lets a test count the two apart.
  PlaceOfElements maker() {
    return [this](const OrbitalElements& given) -> PlaceAtHour {
      elements.push_back(given);
      return [this](const CalendarHour& utc) {
        hours.push_back(utc);
        ObservedPlace place;
        // The hour can be read back from the place: 2024-02-28 22 h gives a right ascension of
        // 22.5, a declination of -28 and an elongation of 20.
        place.ra_hours = utc.hour + 0.5;
        place.dec_degrees = -utc.day;
        place.elongation_degrees = utc.month * 10.0;
        // Odd hours get no magnitude, so a row's missing magnitude is covered as well as a given
        // one.
        if (utc.hour % 2 == 0) place.magnitude = 7.25;
        return place;
      };
    };
  }
};

std::unique_ptr<NumberedLines> lines_of(const std::string& text) {
  return std::make_unique<NumberedLines>(text);
}

const std::string kTwoComets = mpc_comet_line({}) + "\n" + [] {
  CometLineFields halley;
  halley.number = "0001";
  halley.type = "P";
  halley.provisional = "";
  halley.name = "1P/Halley";
  return mpc_comet_line(halley);
}() + "\n";

}  // namespace

// Steps are counted from the window's start, so its end is a row only when a step lands on it. In
// the first case the step after 2024-02-29 22 h is 2024-03-01 10 h, past the end at 2 h, which
// leaves three rows. The case of 2400 hours adds 100 days at a time and stops after 2020-10-27,
// since the next step falls in 2021.
TEST(ElementsTable, GivesOneRowPerStepBothEndsIncluded) {
  const struct Case {
    const char* what;
    EphemerisWindow window;
    std::vector<CalendarHour> hours;
  } cases[] = {
      {"across a leap day",
       window(hour_of(2024, 2, 28, 22), hour_of(2024, 3, 1, 2), 12),
       {hour_of(2024, 2, 28, 22), hour_of(2024, 2, 29, 10), hour_of(2024, 2, 29, 22)}},
      {"across a century that is no leap year",
       window(hour_of(2100, 2, 28, 0), hour_of(2100, 3, 1, 0), 24),
       {hour_of(2100, 2, 28, 0), hour_of(2100, 3, 1, 0)}},
      {"across a year's end",
       window(hour_of(2099, 12, 31, 23), hour_of(2100, 1, 1, 1), 1),
       {hour_of(2099, 12, 31, 23), hour_of(2100, 1, 1, 0), hour_of(2100, 1, 1, 1)}},
      {"a step past the end",
       window(hour_of(2024, 1, 1, 0), hour_of(2024, 1, 1, 5), 2),
       {hour_of(2024, 1, 1, 0), hour_of(2024, 1, 1, 2), hour_of(2024, 1, 1, 4)}},
      {"one instant",
       window(hour_of(2020, 6, 17, 0), hour_of(2020, 6, 17, 0), 24),
       {hour_of(2020, 6, 17, 0)}},
      {"a step of many days",
       window(hour_of(2020, 1, 1, 0), hour_of(2020, 12, 31, 23), 24 * 100),
       {hour_of(2020, 1, 1, 0), hour_of(2020, 4, 10, 0), hour_of(2020, 7, 19, 0),
        hour_of(2020, 10, 27, 0)}},
  };
  for (const Case& c : cases) {
    FakeOrbit orbit;
    ElementsTable table(lines_of(kTwoComets), "Halley", c.window, orbit.maker());
    std::vector<CalendarHour> given;
    // The row is read in full before the next call, and null ends the loop.
    while (const TableRow* row = table.next_row()) {
      given.push_back(hour_of(row->year, row->month, row->day, row->hour));
      EXPECT_EQ(row->ra_hours, row->hour + 0.5);
      EXPECT_EQ(row->dec_degrees, -row->day);
      EXPECT_EQ(row->elongation_degrees, row->month * 10.0);
      EXPECT_EQ(row->magnitude.has_value(), row->hour % 2 == 0);
      // All rows come from the one line of elements, so the number stays at Halley's line instead
      // of counting rows.
      EXPECT_EQ(table.line_number(), 2u);
    }
    const std::vector<CalendarHour>& expected = c.hours;
    EXPECT_EQ(given, expected) << c.what;
    EXPECT_EQ(orbit.hours, expected) << c.what;  // the hours of UTC, asked in order
    // window_rows has to agree with the walk without computing any place, because the limit on
    // rows is checked by count.
    EXPECT_EQ(window_rows(c.window), expected.size()) << c.what;
    // One orbit serves the whole window; making it again for each row would add an entry here.
    ASSERT_EQ(orbit.elements.size(), 1u) << c.what;
    EXPECT_EQ(orbit.elements[0].designation, "1P/Halley");
    EXPECT_EQ(table.next_row(), nullptr) << c.what;  // and stays at its end
  }
}

TEST(ElementsTable, StatesJ2000AndTheElementsLine) {
  FakeOrbit orbit;
  ElementsTable table(lines_of("\n\n" + mpc_orbit_line({}) + "\n"), std::nullopt,
                      window(hour_of(2020, 6, 17, 0), hour_of(2020, 6, 18, 0), 24), orbit.maker());
  // The equinox is asked for before the first next_row, so it has to be known without a row.
  EXPECT_EQ(table.equinox(), (Equinox{Equinox::Kind::kJulian, 2000.0}));
  // This call reads the elements, so the line number and elements() are checked after it.
  ASSERT_NE(table.next_row(), nullptr);
  EXPECT_EQ(table.line_number(), 3u);
  ASSERT_TRUE(table.elements());
  EXPECT_EQ(table.elements()->designation, "(1) Ceres");
  EXPECT_EQ(table.elements()->magnitude_law, OrbitalElements::MagnitudeLaw::kMinorPlanet);
}

TEST(ElementsTable, RefusesBadElementsBeforeAnyPlaceIsComputed) {
  OrbitLineFields hyperbolic_with_a;
  hyperbolic_with_a.e = "1.5";
  const struct Case {
    const char* what;
    std::string text;
    std::optional<std::string> object;
    const char* failure;
    // True where the failure belongs to one line, whose number is then in `line`; otherwise `line`
    // is not compared.
    bool line_failure;
    std::uint64_t line;
  } cases[] = {
      {"e of 1 or more with a", "\n" + mpc_orbit_line(hyperbolic_with_a) + "\n", std::nullopt,
       "eccentricity of 1 or more with a semi-major axis", true, 2},
      {"no elements", "nothing here\n", std::nullopt, "no orbital elements in the file", false, 0},
      {"two and no name", kTwoComets, std::nullopt, "choose one with --object", false, 0},
      {"a name of none", kTwoComets, "2P", "no object '2P' in the file", false, 0},
  };
  for (const Case& c : cases) {
    FakeOrbit orbit;
    // Built outside the try block: the constructor must accept these texts, and the failure must
    // come from next_row.
    ElementsTable table(lines_of(c.text), c.object,
                        window(hour_of(2020, 6, 17, 0), hour_of(2020, 6, 18, 0), 24),
                        orbit.maker());
    try {
      table.next_row();
      ADD_FAILURE() << c.what << ": read";
    } catch (const LineFailure& failure) {
      // The handler for LineFailure stands first so that a failure tied to a line is told from one
      // about the whole file.
      EXPECT_TRUE(c.line_failure) << c.what;
      EXPECT_NE(std::string(failure.what()).find(c.failure), std::string::npos) << failure.what();
      EXPECT_EQ(table.line_number(), c.line) << c.what;
    } catch (const Failure& failure) {
      EXPECT_FALSE(c.line_failure) << c.what;
      EXPECT_NE(std::string(failure.what()).find(c.failure), std::string::npos) << failure.what();
    }
    // The maker was not called, so the refusal came before an orbit was made.
    EXPECT_TRUE(orbit.elements.empty()) << c.what;
  }
}

TEST(ElementsTable, AWindowOfTooManyRowsOrNoneIsAUsageFailure) {
  // kMaxElementsRows hourly rows from 2000-01-01 0 h end at 3140-10-17 15 h.
  const CalendarHour from = hour_of(2000, 1, 1, 0);
  // N hourly rows span N - 1 hours, so the last row of 10000000 is 9999999 hours after the first.
  EXPECT_EQ(window_rows(window(from, hour_of(3140, 10, 17, 15), 1)), kMaxElementsRows);
  // The window runs far past 2199 and is still taken, since it also has rows in the years kept.
  // The limit counts all its rows, not just those kept.
  EXPECT_NO_THROW(
      ElementsTable(lines_of(kTwoComets), "1P", window(from, hour_of(3140, 10, 17, 15), 1)));
  try {
    // One hour more makes 10000001 rows, and the constructor refuses them before any line is read.
    ElementsTable(lines_of(kTwoComets), "1P", window(from, hour_of(3140, 10, 17, 16), 1));
    ADD_FAILURE() << "a window of too many rows taken";
  } catch (const UsageFailure& failure) {
    EXPECT_STREQ(failure.what(),
                 "--from, --to and --step ask for 10000001 rows; one run computes at most "
                 "10000000");
  }
  // The limit is on rows and not on the length of time: the same 10000000 hours at a step of 2
  // give 5000000 steps and one row more.
  EXPECT_EQ(window_rows(window(from, hour_of(3140, 10, 17, 16), 2)), 5000001u);

  // Elements carry no dates of their own to compute for, so a missing window is refused, whether
  // they come as lines or as one string.
  EXPECT_THROW(make_elements_table(lines_of(kTwoComets), "1P", std::nullopt), UsageFailure);
  EXPECT_THROW(make_elements_table(std::string("{}"), "1P", std::nullopt), UsageFailure);
  // A window whose start is its end has one row and is enough.
  EXPECT_NE(make_elements_table(lines_of(kTwoComets), "1P", window(from, from, 24)), nullptr);

  // A window with no row in the years a catalog holds would only empty the catalog.
  for (const EphemerisWindow& outside :
       {window(hour_of(1990, 1, 1, 0), hour_of(1999, 12, 31, 23), 1),
        window(hour_of(2200, 1, 1, 0), hour_of(2300, 1, 1, 0), 24),
        window(hour_of(1999, 12, 31, 0), hour_of(2000, 1, 9, 0), 24 * 10)}) {
    // The windows miss the years in three ways: wholly before, wholly after, and by leaping over
    // them. In the last, ten days after 1999-12-31 is 2000-01-10, one day past the end, so the
    // only row is in 1999 though the window reaches into 2000.
    try {
      ElementsTable(lines_of(kTwoComets), "1P", outside);
      ADD_FAILURE() << "a window outside the years taken";
    } catch (const UsageFailure& failure) {
      EXPECT_NE(std::string(failure.what())
                    .find("none of them in the years a catalog holds, "
                          "2000 to 2199"),
                std::string::npos)
          << failure.what();
    }
  }
  try {
    ElementsTable(lines_of(kTwoComets), "1P",
                  window(hour_of(2200, 1, 1, 0), hour_of(2300, 1, 1, 0), 24));
  } catch (const UsageFailure& failure) {
    EXPECT_STREQ(failure.what(),
                 "--from, --to and --step ask for rows of 2200-01-01 to 2300-01-01, none of them "
                 "in the years a catalog holds, 2000 to 2199");
  }
}

// Where a window reaches past the years a catalog holds, its rows there come with their
// dates alone: no place is computed for them (the source leaves them out and counts
// them), and the orbit is asked only for the hours within.
TEST(ElementsTable, RowsOutsideTheYearsKeptHaveNoPlace) {
  const struct Case {
    const char* what;
    EphemerisWindow window;
    // Rows before, within and after the years 2000 to 2199, in that order. Six-hour steps from
    // 1999-12-31 12 h give 12 h and 18 h before the years and three rows within them: {2, 3, 0}.
    WindowRowsByYears by_years;
    std::vector<CalendarHour> placed;
  } cases[] = {
      {"across the first year's start",
       window(hour_of(1999, 12, 31, 12), hour_of(2000, 1, 1, 12), 6),
       {2, 3, 0},
       {hour_of(2000, 1, 1, 0), hour_of(2000, 1, 1, 6), hour_of(2000, 1, 1, 12)}},
      {"across the last year's end",
       window(hour_of(2199, 12, 31, 20), hour_of(2200, 1, 1, 2), 3),
       {0, 2, 1},
       {hour_of(2199, 12, 31, 20), hour_of(2199, 12, 31, 23)}},
      {"a step that leaps the years' end",
       window(hour_of(2199, 12, 1, 0), hour_of(2200, 3, 1, 0), 24 * 40),
       {0, 1, 2},
       {hour_of(2199, 12, 1, 0)}},
      {"a thousand years at a step of 50 years",
       window(hour_of(1500, 1, 1, 0), hour_of(2499, 12, 31, 0), 24 * 18262),
       {11, 4, 6},  // counted by Python's datetime
       {hour_of(2049, 12, 30, 0), hour_of(2099, 12, 30, 0), hour_of(2149, 12, 30, 0),
        hour_of(2199, 12, 30, 0)}},
  };
  for (const Case& c : cases) {
    // The counts worked out from the window alone are checked first, then the same counts are
    // found by walking the table.
    const WindowRowsByYears by_years = window_rows_by_years(c.window);
    EXPECT_EQ(by_years.before, c.by_years.before) << c.what;
    EXPECT_EQ(by_years.kept, c.by_years.kept) << c.what;
    EXPECT_EQ(by_years.after, c.by_years.after) << c.what;
    FakeOrbit orbit;
    ElementsTable table(lines_of(kTwoComets), "Halley", c.window, orbit.maker());
    std::uint64_t before = 0, placed = 0, after = 0;
    while (const TableRow* row = table.next_row()) {
      const bool kept = row->year >= 2000 && row->year <= 2199;
      EXPECT_EQ(row->ra_hours.has_value(), kept) << c.what;
      EXPECT_EQ(row->dec_degrees.has_value(), kept) << c.what;
      // The conditional picks one of the three counters itself, not a copy, so the increment lands
      // in it.
      ++(kept ? placed : row->year < 2000 ? before : after);
      if (!kept) {
        // Rows come in order of time. A row before 2000 therefore finds no place computed yet, and
        // a row after 2199 finds all the kept ones done.
        EXPECT_EQ(placed, row->year < 2000 ? 0u : c.by_years.kept) << c.what;
      }
    }
    EXPECT_EQ(before, c.by_years.before) << c.what;
    EXPECT_EQ(after, c.by_years.after) << c.what;
    EXPECT_EQ(orbit.hours, c.placed) << c.what;
  }
}

// Through the one road in, the rows of a window past the years kept are left out and
// counted by the source, and none of them is a record.
TEST(ElementsTable, TheSourceCountsTheRowsOutsideTheYears) {
  SourceRequest request;
  // The step of 1000 days puts one row on each side of the years: 1999-12-30 before them and
  // 2202-08-08 after them.
  request.window = window(hour_of(1999, 12, 30, 0), hour_of(2202, 12, 31, 0), 24 * 1000);
  const WindowRowsByYears by_years = window_rows_by_years(*request.window);
  // Without rows on both sides the comparisons below could pass with nothing counted.
  ASSERT_GT(by_years.before, 0u);
  ASSERT_GT(by_years.after, 0u);
  const SourceReading reading = read_source(mpc_orbit_line({}) + "\n", request);
  EXPECT_EQ(reading.failure, "");
  EXPECT_EQ(reading.lines.size(), by_years.kept);
  EXPECT_EQ(reading.outside_years.before, by_years.before);
  EXPECT_EQ(reading.outside_years.after, by_years.after);
  // Rows outside the years have their own counts and must not be added to the records left out for
  // other reasons.
  EXPECT_EQ(reading.left_out.count, 0u);
  ASSERT_FALSE(reading.lines.empty());
  // The first record is 1000 days after the window's start, which shows that the row of 1999 was
  // dropped and not moved to the first year kept.
  EXPECT_EQ(reading.lines.front().substr(0, 10), "2002 09 25");
  EXPECT_EQ(reading.lines.back().substr(0, 10), "2199 11 11");
}

// A comet computed without non-gravitational terms is told: the MPC's lines have no
// place for them. JPL's answers give them (or a solution without them), and a minor
// planet's line is no comet's.
TEST(ElementsTable, NotesACometComputedWithoutNongravitationalTerms) {
  const std::string note =
      "the comet's orbit is computed without non-gravitational forces: these elements give none "
      "(JPL's SBDB and Horizons answers give them)";
  // One row is enough, as the note depends on the elements and not on the window.
  const EphemerisWindow one_day = window(hour_of(2020, 1, 1, 0), hour_of(2020, 1, 1, 0), 24);
  FakeOrbit orbit;
  ElementsTable comet(lines_of(kTwoComets), "Halley", one_day, orbit.maker());
  EXPECT_EQ(comet.computation_note(), std::nullopt);  // not before the elements are read
  comet.next_row();
  EXPECT_EQ(comet.computation_note(), note);
  ElementsTable minor_planet(lines_of(mpc_orbit_line({}) + "\n"), std::nullopt, one_day,
                             orbit.maker());
  minor_planet.next_row();
  EXPECT_EQ(minor_planet.computation_note(), std::nullopt);
  for (const char* file :
       {"data/astroquery/jplsbdb/67P.dat", "data/astroquery/jplsbdb/apophis.dat"}) {
    // No object is named, so each answer has to hold just one orbit to be read.
    ElementsTable answer(source_file(file), std::nullopt, one_day, orbit.maker());
    answer.next_row();
    EXPECT_EQ(answer.computation_note(), std::nullopt) << file;
  }
}

}  // namespace quillmap
