/*
 * Checks the reader of minor planet orbit lines and the two functions that tell such a line and
 * the end of the header. Lines come from mpc_orbit_line, whose default fields describe (1) Ceres,
 * and orbit_line_with changes some of them for one case. The tests follow a line from its columns
 * to the perihelion form, the magnitude law and the names, then through the reasons for refusal.
 * The layout test accepts several lines that the reader refuses, because telling a line and
 * reading it are separate steps.
 */
#include "elements/mpc_orbit_elements.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/failure_and_stop.h"
#include "testing/elements_test_support.h"

namespace quillmap {

namespace {

using Law = OrbitalElements::MagnitudeLaw;

// Gives the reader's reason for refusing the line, or an empty string when it reads; the elements
// themselves are dropped.
std::string refusal(const std::string& line) {
  try {
    read_mpc_orbit_line(line);
  } catch (const LineFailure& failure) {
    return failure.what();
  }
  return "";
}

// A template, since every lambda has a type of its own. The fields start from their defaults on
// each call, so one case's change cannot reach another.
template <typename Change>
std::string orbit_line_with(Change change) {
  OrbitLineFields fields;
  change(fields);
  return mpc_orbit_line(fields);
}

}  // namespace

TEST(MpcOrbitElements, TurnsTheMeanAnomalyFormIntoThePerihelionForm) {
  const NamedElements named = read_mpc_orbit_line(mpc_orbit_line({}));
  const OrbitalElements& e = named.elements;
  EXPECT_EQ(e.designation, "(1) Ceres");
  EXPECT_DOUBLE_EQ(e.epoch_jd_tdb, 2459000.5);  // K205V: 2020-05-31 0 h
  // q = a (1 - e) comes to about 2.5530 au here.
  EXPECT_DOUBLE_EQ(e.perihelion_distance_au, 2.7676569 * (1 - 0.0775571));
  // M / n is 162.68631 / 0.21406009, about 760.003 days, so perihelion falls that long before the
  // epoch, near JD 2458240.497. The daily motion must be the line's own value: one worked out from
  // the semi-major axis could differ in the last digits and move the time.
  EXPECT_DOUBLE_EQ(e.perihelion_time_jd_tdb, 2459000.5 - 162.68631 / 0.21406009);
  EXPECT_DOUBLE_EQ(e.eccentricity, 0.0775571);
  EXPECT_DOUBLE_EQ(e.argument_of_perihelion_deg, 73.73161);
  EXPECT_DOUBLE_EQ(e.ascending_node_deg, 80.28698);
  EXPECT_DOUBLE_EQ(e.inclination_deg, 10.58862);
  EXPECT_EQ(e.magnitude_law, Law::kMinorPlanet);
  EXPECT_DOUBLE_EQ(e.absolute_magnitude, 3.4);
  EXPECT_DOUBLE_EQ(e.magnitude_slope, 0.15);
}

TEST(MpcOrbitElements, TheMagnitudeLawFollowsHAndG) {
  // H decides whether there is a law at all: when it is blank the reader does not look at G, so a
  // G of 0.12 alone still gives none. The slope of 0 in those rows is a filler and is not
  // compared.
  const struct Case {
    const char* h;
    const char* g;
    Law law;
    double slope;
  } cases[] = {
      {"3.4", "0.12", Law::kMinorPlanet, 0.12},
      {"19.7", "", Law::kMinorPlanet, 0.15},  // G blank: the MPC's 0.15
      {"", "0.12", Law::kNone, 0},
      {"", "", Law::kNone, 0},
  };
  for (const Case& c : cases) {
    const OrbitalElements e = read_mpc_orbit_line(orbit_line_with([&c](auto& f) {
                                f.h = c.h;
                                f.g = c.g;
                              })).elements;
    EXPECT_EQ(e.magnitude_law, c.law) << c.h << "/" << c.g;
    if (c.law != Law::kNone) {
      EXPECT_DOUBLE_EQ(e.magnitude_slope, c.slope);
    }
  }
}

TEST(MpcOrbitElements, AnswersToItsNumberNameAndDesignations) {
  // The packed forms work out as follows: in A0345 the A stands for 10, giving 10 * 10000 + 345 =
  // 100345; in K07Tf8A the f stands for 41, so f8 is 418 and the whole is 2007 TA418. With the
  // printed columns blank, the shown name comes from the packed one, as 1995 XA or (1). The year
  // of a designation is not a number of the object, so 2000 and 02000 do not answer for 2000 AB1.
  const struct Case {
    std::string line;
    std::string shown;
    std::vector<std::string> names;
    std::vector<std::string> not_names;
  } cases[] = {
      {mpc_orbit_line({}),
       "(1) Ceres",
       {"(1) Ceres", "(1)ceres", "Ceres", "CERES", "1", "00001"},
       {"01", "10", "Ceres Ferdinandea"}},
      {orbit_line_with([](auto& f) {
         f.designation = "A0345";
         f.printed = "(100345) 2000 AB1";
       }),
       "(100345) 2000 AB1",
       {"100345", "A0345", "2000 AB1", "2000AB1"},
       {"2000", "02000"}},
      {orbit_line_with([](auto& f) {
         f.designation = "K07Tf8A";
         f.printed = "2007 TA418";
       }),
       "2007 TA418",
       {"2007 TA418", "K07Tf8A", "k07tf8a"},
       {"2007"}},
      {orbit_line_with([](auto& f) {
         f.designation = "J95X00A";
         f.printed = "";
       }),
       "1995 XA",
       {"1995 XA", "J95X00A"},
       {}},
      {orbit_line_with([](auto& f) { f.printed = ""; }), "(1)", {"1", "00001"}, {}},
  };
  for (const Case& c : cases) {
    const NamedElements named = read_mpc_orbit_line(c.line);
    EXPECT_EQ(named.names.shown(), c.shown);
    // The designation kept in the elements must be the same text as the name shown, as the reader
    // sets it after all names are added.
    EXPECT_EQ(named.elements.designation, c.shown);
    for (const std::string& name : c.names) EXPECT_TRUE(named.names.answers_to(name)) << name;
    for (const std::string& name : c.not_names) {
      EXPECT_FALSE(named.names.answers_to(name)) << name;
    }
  }
}

TEST(MpcOrbitElements, RefusesALineThatIsNoOrbitNamingWhy) {
  // The rows follow the order of the reader's checks only in part, but each changes one thing, so
  // a single check can be the cause. The semi-major axis ends in column 103: 102 bytes are refused
  // and 103 read, with no printed designation. K202U unpacks to a 30th of February. An
  // eccentricity of 1 or more is refused because the mean anomaly form needs a closed orbit.
  const struct Case {
    std::string line;
    const char* reason;
  } cases[] = {
      {mpc_orbit_line({}).substr(0, 102), "orbit line cut short: 102 bytes"},
      {mpc_orbit_line({}).substr(0, 103), ""},  // the elements whole: it reads
      {orbit_line_with([](auto& f) { f.epoch = "K205W"; }), "unknown packed date 'K205W'"},
      {orbit_line_with([](auto& f) { f.epoch = "L205V"; }), "unknown packed date 'L205V'"},
      {orbit_line_with([](auto& f) { f.epoch = "K202U"; }), "unknown packed date"},  // Feb 30
      {orbit_line_with([](auto& f) { f.m = "162.6863l"; }), "mean anomaly (columns 27-35)"},
      {orbit_line_with([](auto& f) { f.n = ""; }), "mean daily motion (columns 81-91)"},
      {orbit_line_with([](auto& f) { f.e = "1.0000000"; }),
       "eccentricity of 1 or more with a semi-major axis"},
      {orbit_line_with([](auto& f) { f.e = "1.2"; }), "eccentricity of 1 or more"},
      {orbit_line_with([](auto& f) { f.e = "-0.01"; }), "eccentricity below 0"},
      {orbit_line_with([](auto& f) { f.a = "0.0"; }), "semi-major axis not above 0"},
      {orbit_line_with([](auto& f) { f.a = "-2.7"; }), "semi-major axis not above 0"},
      {orbit_line_with([](auto& f) { f.n = "0.0"; }), "mean daily motion not above 0"},
      {orbit_line_with([](auto& f) { f.incl = "190.0"; }), "inclination outside 0-180"},
      {orbit_line_with([](auto& f) { f.designation = ""; }), "no designation"},
      {orbit_line_with([](auto& f) { f.g = "0.1x"; }), "slope parameter G"},
  };
  for (const Case& c : cases) {
    const std::string reason = refusal(c.line);
    // An empty reason asks for a line that reads; searching for it as a part of the text would
    // succeed whatever the reader said.
    if (*c.reason == '\0') {
      EXPECT_EQ(reason, "") << c.line;
    } else {
      EXPECT_NE(reason.find(c.reason), std::string::npos) << reason << "\n" << c.line;
    }
  }
}

// An orbit line is told by its layout: one whose number or date is damaged in its
// columns is still one, so its reader names the field; a line of another layout is not.
TEST(MpcOrbitElements, TellsItsLinesByTheirLayoutAndTheHeadersEnd) {
  // The day W passes here, since the epoch columns need just five letters or digits, though the
  // reader refuses that date. The epoch "K20 V" fails on its blank. The mean anomaly 1162.68631
  // has ten characters for the nine columns 27-35 and spills into one that must be blank. The
  // listing line is 115 bytes, long enough for the elements, and fails on the blank within its
  // first seven columns.
  const struct Case {
    const char* what;
    std::string line;
    bool is_orbit_line;
  } cases[] = {
      {"(1) Ceres", mpc_orbit_line({}), true},
      {"the elements alone", mpc_orbit_line({}).substr(0, 103), true},
      {"a provisional designation", orbit_line_with([](auto& f) { f.designation = "K24A00A"; }),
       true},
      {"no H and G", orbit_line_with([](auto& f) { f.h = f.g = ""; }), true},
      {"a day W", orbit_line_with([](auto& f) { f.epoch = "K205W"; }), true},
      {"a typed l for a 1", orbit_line_with([](auto& f) {
         f.a = "2.7676569";
         f.m = "l62.68631";
       }),
       true},
      {"a typed O for a 0", orbit_line_with([](auto& f) { f.e = "O.0775571"; }), true},
      {"cut short", mpc_orbit_line({}).substr(0, 102), false},
      {"a number without a digit", orbit_line_with([](auto& f) { f.a = "x"; }), false},
      {"a number missing", orbit_line_with([](auto& f) { f.n = ""; }), false},
      {"a blank in the designation", orbit_line_with([](auto& f) { f.designation = "2024 AA"; }),
       false},
      {"a designation after a blank", orbit_line_with([](auto& f) { f.designation = " 00001"; }),
       false},
      {"a number across the columns between", orbit_line_with([](auto& f) { f.m = "1162.68631"; }),
       false},
      {"no epoch", orbit_line_with([](auto& f) { f.epoch = "K20 V"; }), false},
      {"a listing line", std::string("2020 06 17 00      23.1437 -17.3230") + std::string(80, ' '),
       false},
      {"a comet line", mpc_comet_line({}), false},
      {"nothing", std::string(), false},
  };
  for (const Case& c : cases) EXPECT_EQ(is_mpc_orbit_line(c.line), c.is_orbit_line) << c.what;
  EXPECT_TRUE(is_mpc_orbit_header_end(std::string(160, '-')));
  // Blanks at the ends are trimmed before counting, so these ten dashes are just enough and the
  // nine below are not. The last line is 15 characters long but has a blank inside.
  EXPECT_TRUE(is_mpc_orbit_header_end("----------  "));
  EXPECT_FALSE(is_mpc_orbit_header_end("---------"));
  EXPECT_FALSE(is_mpc_orbit_header_end("------- -------"));
}

}  // namespace quillmap
