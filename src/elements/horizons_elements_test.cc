/*
 * Checks the Horizons elements reader on a stored Ceres answer in CSV form and on text answers
 * built here. The helpers assemble an answer from a header and rows with a fixed number of lines,
 * so that the expected line numbers can be counted by hand. Successful readings are compared field
 * by field; failing ones are turned into a record of reason, line and kind of failure. The stored
 * answer is also damaged in several ways to reach the failures of the CSV layout.
 */
#include "elements/horizons_elements.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/failure_and_stop.h"
#include "orbit/extra_forces.h"
#include "testing/source_test_support.h"

namespace quillmap {

namespace {

using Law = OrbitalElements::MagnitudeLaw;

// Failures pass through to the test, so this is for answers that are expected to read.
NamedElements read_answer(const std::string& answer, double epoch_jd) {
  NumberedLines lines(answer);
  return read_horizons_elements(lines, epoch_jd);
}

// The reason and line of the failure reading `answer` gives, or "" when it reads.
struct Refusal {
  // Holds the full message; the tests look for a part of it.
  std::string reason;
  std::uint64_t line = 0;
  // Tells a fault of a certain line (LineFailure) from one of the answer as a whole (Failure).
  bool line_failure = false;
};
// The line is taken from the source after the failure, so it is the last line read, not
// necessarily the one where the broken row began. The epoch passed does not matter, as faults are
// found before rows are compared.
Refusal refusal(const std::string& answer) {
  NumberedLines lines(answer);
  try {
    read_horizons_elements(lines, 2451544.5);
  } catch (const LineFailure& failure) {
    return {failure.what(), lines.number(), true};
  } catch (const Failure& failure) {
    return {failure.what(), lines.number(), false};
  }
  return {};
}

// A text answer of elements with `rows` under its header (the rows of the default
// form: a line with the Julian date, four lines of NAME= value).
std::string text_answer(const std::string& header, const std::vector<std::string>& rows,
                        bool ended = true) {
  std::string answer =
      "API VERSION: 1.2\nAPI SOURCE: NASA/JPL Horizons API\n\n"
      "Target body name: 2P/Encke                        {source: JPL#K213/1}\n"
      "Center body name: Sun (10)                        {source: DE441}\n"
      "Output type     : GEOMETRIC osculating elements\n"
      "Reference frame : Ecliptic of J2000.0\n" +
      header +
      "*******************************************************************************\n"
      "JDTDB\n   EC     QR   IN\n   OM     W    Tp\n   N      MA   TA\n   A      AD   PR\n"
      "*******************************************************************************\n"
      "$$SOE\n";
  for (const std::string& row : rows) answer += row;
  // Leaving out the end mark gives a table that is cut short.
  if (ended) answer += "$$EOE\n";
  return answer;
}

std::string text_row(const std::string& jd, const std::string& ec = "8.483E-01",
                     const std::string& qr = "3.39E-01", const std::string& in = "1.1E+01") {
  return jd + " = A.D. 2024-Jan-01 00:00:00.0000 TDB \n EC= " + ec + " QR= " + qr + " IN= " + in +
         "\n OM= 3.3E+02 W = 1.9E+02 Tp=  2460240.5\n N = 1.0E+00 MA= 7.0E+01 TA= 1.6E+02\n"
         " A = 2.2E+00 AD= 4.0E+00 PR= 1.2E+03\n";
}

}  // namespace

// The start lies 7305 days after the row's epoch, and the row is still taken: the nearest row wins
// however far off it is.
TEST(HorizonsElements, ReadsTheRowOfARealAnswer) {
  const NamedElements named =
      read_answer(source_file("data/astroquery/jplhorizons/ceres_elements.txt"), 2458849.5);
  const OrbitalElements& e = named.elements;
  EXPECT_EQ(e.designation, "1 Ceres (A801 AA)");
  EXPECT_EQ(named.line, 65u);
  EXPECT_DOUBLE_EQ(e.epoch_jd_tdb, 2451544.5);
  EXPECT_DOUBLE_EQ(e.eccentricity, 7.837505574674922E-02);
  EXPECT_DOUBLE_EQ(e.perihelion_distance_au, 2.549670145428669);
  EXPECT_DOUBLE_EQ(e.inclination_deg, 10.58336066935565);
  EXPECT_DOUBLE_EQ(e.ascending_node_deg, 80.49436497808115);
  EXPECT_DOUBLE_EQ(e.argument_of_perihelion_deg, 73.92278720553115);
  EXPECT_DOUBLE_EQ(e.perihelion_time_jd_tdb, 2451516.163103133);
  EXPECT_EQ(e.magnitude_law, Law::kMinorPlanet);
  EXPECT_DOUBLE_EQ(e.absolute_magnitude, 3.53);
  EXPECT_DOUBLE_EQ(e.magnitude_slope, 0.12);
  // All these names must come from the one printed name "1 Ceres (A801 AA)", the only one the
  // reader adds; "00001" does not stand in it as such.
  for (const char* name : {"1 Ceres", "Ceres", "1", "00001", "A801 AA"}) {
    EXPECT_TRUE(named.names.answers_to(name)) << name;
  }
}

TEST(HorizonsElements, TakesTheRowNearestTheStart) {
  const std::string answer =
      text_answer("", {text_row("2460310.5"), text_row("2460320.5"), text_row("2460330.5")});
  // Covers a start before the first row, one after the last, and the change between two rows.
  // 2460315.5 is 5 days from both neighbours and goes to the earlier; 2460316.0 is 5.5 days from
  // one and 4.5 from the next, so it goes to the later.
  const struct Case {
    double start_jd;
    double epoch;
    std::uint64_t line;
  } cases[] = {
      {2400000.5, 2460310.5, 16}, {2460314.0, 2460310.5, 16}, {2460315.5, 2460310.5, 16},
      {2460316.0, 2460320.5, 21}, {2460400.5, 2460330.5, 26},
  };
  for (const Case& c : cases) {
    const NamedElements named = read_answer(answer, c.start_jd);
    EXPECT_DOUBLE_EQ(named.elements.epoch_jd_tdb, c.epoch) << c.start_jd;
    EXPECT_EQ(named.line, c.line) << c.start_jd;
    EXPECT_DOUBLE_EQ(named.elements.eccentricity, 8.483E-01);
    EXPECT_DOUBLE_EQ(named.elements.perihelion_time_jd_tdb, 2460240.5);
  }
  // A start of 0 is as good as another here, since the name comes from the header, cut before its
  // "{source".
  EXPECT_EQ(read_answer(answer, 0).elements.designation, "2P/Encke");
}

TEST(HorizonsElements, TheHeaderGivesTheMagnitudeLaw) {
  // "G= n.a." is no number, so the slope falls back to 0.15. The comet's header writes "k1" in
  // lower case, and its "GM=" must not be read as G. The last header has neither H nor M1, which
  // leaves no law.
  const struct Case {
    const char* header;
    Law law;
    double absolute;
    double slope;
  } cases[] = {
      {"   H= 14.6                G= n.a.\n", Law::kMinorPlanet, 14.6, 0.15},
      {"   H= 3.53                G= .120                 B-V= .713\n", Law::kMinorPlanet, 3.53,
       0.12},
      {"   GM= n.a.   RAD= 2.4   M1=  14.2    M2=  15.1   k1=  10.    k2=  5.\n", Law::kComet, 14.2,
       10.0},
      {"   GM= 62.6284  RAD= 469.7\n", Law::kNone, 0, 0},
  };
  for (const Case& c : cases) {
    const OrbitalElements e =
        read_answer(text_answer(c.header, {text_row("2460310.5")}), 0).elements;
    EXPECT_EQ(e.magnitude_law, c.law) << c.header;
    // Without a law the two numbers carry no meaning, so they are not compared.
    if (c.law != Law::kNone) {
      EXPECT_DOUBLE_EQ(e.absolute_magnitude, c.absolute) << c.header;
      EXPECT_DOUBLE_EQ(e.magnitude_slope, c.slope) << c.header;
    }
  }
}

// The header's force model, as Horizons prints it for 1P/Halley's JPL#75 (the lines of
// data/horizons/1P_text_hms_extra_precision_flags.txt, an observer table of the same
// header): the solution's terms and law. Without the lines, the solution has none.
TEST(HorizonsElements, TheHeaderGivesTheNongravitationalTerms) {
  // The first line names units, as in "DT=days" and "R0=au". These stand after a semicolon, not a
  // blank, and so must not be taken for values.
  const std::string halley =
      "Comet non-gravitational force model (AMRAT=m^2/kg;A1-A3=au/d^2;DT=days;R0=au):\n"
      "   AMRAT=  0.                                      DT=  0.\n"
      "   A1= 4.887055233121E-10  A2= 1.554720290005E-10  A3= 0.\n"
      " Standard model:\n"
      "   ALN=  .1112620426   NK=  4.6142   NM=  2.15     NN=  5.093    R0=  2.808\n";
  // Made here: the same lines with a law of their own and a lag, then a second copy of
  // A1-A3, which does not count (the header gives the solution's terms twice).
  const std::string other_law =
      "   AMRAT=  0.                                      DT=  -12.5\n"
      "   A1= 0.  A2= -2.9E-14  A3= 0.\n"
      "   ALN=  1.   NK=  0.   NM=  2.     NN=  5.093    R0=  1.\n"
      "   A1= 1.  A2= 1.  A3= 1.\n";
  // The header is held by pointer to the strings above. The exponent printed as NN is 5.093 in
  // both headers and is not among the compared values.
  const struct Case {
    const std::string* header;
    double a1, a2, a3, dt, alpha, r0, m, k;
  } cases[] = {
      {&halley, 4.887055233121E-10, 1.554720290005E-10, 0, 0, .1112620426, 2.808, 2.15, 4.6142},
      {&other_law, 0, -2.9E-14, 0, -12.5, 1, 1, 2, 0},
  };
  // Values are compared exactly, so the reader must give the same double as the literal. In the
  // second header "A1= 0." comes before "A1= 1.", and 0 is expected: a zero already read counts as
  // read.
  for (const Case& c : cases) {
    const OrbitalElements e =
        read_answer(text_answer(*c.header, {text_row("2460310.5")}), 0).elements;
    ASSERT_TRUE(e.nongravitational.has_value());
    EXPECT_EQ(e.nongravitational->a1, c.a1);
    EXPECT_EQ(e.nongravitational->a2, c.a2);
    EXPECT_EQ(e.nongravitational->a3, c.a3);
    EXPECT_EQ(e.nongravitational->dt_days, c.dt);
    EXPECT_EQ(e.nongravitational->alpha, c.alpha);
    EXPECT_EQ(e.nongravitational->r0_au, c.r0);
    EXPECT_EQ(e.nongravitational->m, c.m);
    EXPECT_EQ(e.nongravitational->k, c.k);
  }
  // A minor planet's term with no law named (lines made here): the inverse-square law JPL
  // fits it on.
  const OrbitalElements asteroid =
      read_answer(text_answer("   H= 19.09  G= .24\n   A2= -2.899E-14\n", {text_row("2460310.5")}),
                  0)
          .elements;
  ASSERT_TRUE(asteroid.nongravitational.has_value());
  EXPECT_EQ(asteroid.nongravitational->a2, -2.899E-14);
  // The inverse-square law gives 1 / 2^2 = 0.25 at a distance of 2, exact in binary.
  EXPECT_EQ(nongravitational_g(*asteroid.nongravitational, 2.0), 0.25);
  const OrbitalElements none = read_answer(text_answer("", {text_row("2460310.5")}), 0).elements;
  // The reader fills the terms in even when the header has none, so their absence shows in any(),
  // not in has_value().
  ASSERT_TRUE(none.nongravitational.has_value());
  EXPECT_FALSE(none.nongravitational->any());
}

TEST(HorizonsElements, RefusesWhatIsNoOrbitNamingTheLine) {
  std::string csv = source_file("data/astroquery/jplhorizons/ceres_elements.txt");
  // The offset of the data row. Searches that start from it change the row itself and not an equal
  // text earlier in the answer.
  const std::size_t row = csv.find("2451544.500000000, A.D.");
  // Cut just after the row's line break: the row is whole, but no "$$EOE" follows.
  std::string csv_cut = csv.substr(0, csv.find('\n', row) + 1);
  std::string csv_short = csv;
  // Everything from the comma after the inclination is replaced, so OM is the first needed field
  // the row lacks.
  csv_short.replace(csv_short.find(",", csv_short.find("1.058336066935565E+01", row)),
                    std::string::npos, "\n$$EOE\n");
  std::string csv_bad = csv;
  // An "x" takes the place of one digit, and the text keeps its 21 characters.
  csv_bad.replace(csv_bad.find("2.549670145428669E+00", row), 21, "2.5496701454286x9E+00");
  std::string csv_geocentric = csv;
  csv_geocentric.replace(csv_geocentric.find("Sun (10)"), 8, "Earth (399)");
  const struct Case {
    const char* what;
    std::string answer;
    const char* reason;
    std::uint64_t line;
    bool line_failure;
  } cases[] = {
      {"no $$EOE", csv_cut, "table cut short", 65, true},
      {"a row cut after IN", csv_short, "row without OM", 65, true},
      {"QR no number", csv_bad, "QR is no number", 65, true},
      {"about the Earth", csv_geocentric, "elements about Earth (399)", 33, false},
      {"text: e below 0", text_answer("", {text_row("2460310.5", "-8.4E-01")}),
       "the row of elements from line 16: eccentricity below 0", 21, true},
      {"text: q 0", text_answer("", {text_row("2460310.5", "8.4E-01", "0.0")}),
       "perihelion distance not above 0", 21, true},
      {"text: i no number", text_answer("", {text_row("2460310.5", "8.4E-01", "0.3", "1.l")}),
       "IN is no number", 17, true},
      {"text: cut short", text_answer("", {text_row("2460310.5")}, false), "table cut short", 20,
       true},
      {"no rows", text_answer("", {}), "no rows of elements", 16, false},
      {"no table", "API SOURCE: NASA/JPL Horizons API\nNo matches found.\n", "no table of elements",
       2, false},
  };
  for (const Case& c : cases) {
    const Refusal r = refusal(c.answer);
    EXPECT_NE(r.reason.find(c.reason), std::string::npos) << c.what << ": " << r.reason;
    EXPECT_EQ(r.line, c.line) << c.what;
    EXPECT_EQ(r.line_failure, c.line_failure) << c.what;
  }
}

TEST(HorizonsElements, TellsAnAnswerOfElements) {
  // The heading's leading blanks must not matter, and the fields after QR are not needed.
  for (const char* line : {"Output type     : GEOMETRIC osculating elements",
                           "            JDTDB,            Calendar Date (TDB),      EC,    QR,"}) {
    EXPECT_TRUE(is_horizons_elements_line(line)) << line;
  }
  // A lone "JDTDB" is the text layout's heading and lacks EC and QR. The last line does speak of
  // osculating elements but does not begin with "Output type", so the phrase alone is not enough.
  for (const char* line : {"Output type     : GEOMETRIC cartesian states",
                           "            JDTDB,            Calendar Date (TDB),   X,   Y,   Z,",
                           "JDTDB", " Date__(UT)__HR:MN     R.A._____(ICRF)_____DEC",
                           "Initial IAU76/J2000 heliocentric ecliptic osculating elements"}) {
    EXPECT_FALSE(is_horizons_elements_line(line)) << line;
  }
}

}  // namespace quillmap
