/*
 * Checks how comet element lines are read: the values a good line gives, the fields it may leave
 * blank, the names the object answers to and the reasons for refusal. Lines are built by
 * mpc_comet_line from a set of fields, whose defaults describe C/1995 O1, with changes for the
 * point at hand. The last two tests belong together: a line with a damaged number is refused by
 * the reader, yet is still told as a comet line by its layout.
 */
#include "elements/mpc_comet_elements.h"

#include <gtest/gtest.h>

#include <string>

#include "base/failure_and_stop.h"
#include "testing/elements_test_support.h"

namespace quillmap {

namespace {

using Law = OrbitalElements::MagnitudeLaw;

// The reason read_mpc_comet_elements_line gives for `line`, or "" when it reads.
std::string refusal(const std::string& line) {
  // A LineFailure alone is turned into text; an exception of another type leaves this function and
  // fails the test that called it.
  try {
    read_mpc_comet_elements_line(line);
  } catch (const LineFailure& failure) {
    return failure.what();
  }
  return "";
}

}  // namespace

TEST(MpcCometElements, ReadsTheElementsAndTheMagnitudeLaw) {
  const NamedElements named = read_mpc_comet_elements_line(mpc_comet_line({}));
  const OrbitalElements& e = named.elements;
  // The perihelion time below is allowed 1e-6 day, about 0.09 s, for the rounding of a fractional
  // day added to a Julian date; the line itself gives the day to 1e-4.
  EXPECT_EQ(e.designation, "C/1995 O1 (Hale-Bopp)");
  // 1997-03-29.6333 TT: JD 2450537.1333; the epoch 2020-02-24 0 h: JD 2458903.5.
  EXPECT_NEAR(e.perihelion_time_jd_tdb, 2450537.1333, 1e-6);
  EXPECT_DOUBLE_EQ(e.epoch_jd_tdb, 2458903.5);
  EXPECT_DOUBLE_EQ(e.perihelion_distance_au, 0.916241);
  EXPECT_DOUBLE_EQ(e.eccentricity, 0.994928);
  EXPECT_DOUBLE_EQ(e.argument_of_perihelion_deg, 130.6448);
  EXPECT_DOUBLE_EQ(e.ascending_node_deg, 283.3593);
  EXPECT_DOUBLE_EQ(e.inclination_deg, 88.9908);
  EXPECT_EQ(e.magnitude_law, Law::kComet);
  EXPECT_DOUBLE_EQ(e.absolute_magnitude, -2.0);
  EXPECT_DOUBLE_EQ(e.magnitude_slope, 10.0);  // 2.5 G
  // The line has no place for non-gravitational terms: nothing, not zeros.
  EXPECT_FALSE(e.nongravitational.has_value());
}

TEST(MpcCometElements, EpochAndMagnitudeMayBeBlank) {
  CometLineFields fields;
  fields.epoch = "";
  fields.h = "";
  const OrbitalElements e = read_mpc_comet_elements_line(mpc_comet_line(fields)).elements;
  // Without an epoch the reader gives the perihelion time in its place, the same double, so exact
  // equality is asked.
  EXPECT_EQ(e.epoch_jd_tdb, e.perihelion_time_jd_tdb);
  EXPECT_EQ(e.magnitude_law, Law::kNone);
  // The epoch is still blank here, since the fields carry over from the step above. H without G
  // gives no law, unlike in an orbit line, where a blank G has a default.
  fields.h = "5.5";
  fields.g = "";
  EXPECT_EQ(read_mpc_comet_elements_line(mpc_comet_line(fields)).elements.magnitude_law,
            Law::kNone);
  // A hyperbolic orbit, as of an interstellar object, reads.
  fields.type = "I";
  // An eccentricity above 1 can stand because the line gives the perihelion distance itself; the
  // orbit line reader, which starts from a semi-major axis, refuses 1 or more.
  fields.e = "3.356475";
  EXPECT_DOUBLE_EQ(read_mpc_comet_elements_line(mpc_comet_line(fields)).elements.eccentricity,
                   3.356475);
}

TEST(MpcCometElements, AnswersToItsDesignationsPrintedAndPacked) {
  CometLineFields halley;
  halley.number = "0001";
  halley.type = "P";
  halley.provisional = "";
  halley.name = "1P/Halley";
  // Names match whole and without regard to case: Hale-Bopp answers, but Hale does not, nor hale
  // bopp without its hyphen. CJ95O010 is the packed form with the orbit type in front, J95O010 the
  // same without it. For the numbered comet the type is part of the name, so 1P and 0001P answer
  // and a bare 1 does not.
  const struct Case {
    CometLineFields fields;
    std::vector<std::string> names;
    std::vector<std::string> not_names;
  } cases[] = {
      {{},
       {"C/1995 O1", "c/1995 o1", "CJ95O010", "J95O010", "Hale-Bopp", "HALE-BOPP",
        "C/1995 O1 (Hale-Bopp)", "1995 O1"},
       {"C/1995", "1", "Hale", "hale bopp"}},
      {halley, {"1P", "1p", "0001P", "Halley", "1P/Halley"}, {"1", "P", "2P"}},
  };
  for (const Case& c : cases) {
    const ObjectNames names = read_mpc_comet_elements_line(mpc_comet_line(c.fields)).names;
    for (const std::string& name : c.names) EXPECT_TRUE(names.answers_to(name)) << name;
    for (const std::string& name : c.not_names) EXPECT_FALSE(names.answers_to(name)) << name;
  }
}

TEST(MpcCometElements, RefusesALineThatIsNoOrbitNamingWhy) {
  const std::string line = mpc_comet_line({});
  const auto with = [](auto change) {
    CometLineFields fields;
    change(fields);
    return mpc_comet_line(fields);
  };
  // A reason is a part of the expected text, and an empty one marks a line that must read. The
  // inclinations test both sides of a limit: 180.0 reads, 180.0001 is refused.
  const struct Case {
    std::string line;
    const char* reason;
  } cases[] = {
      {line.substr(0, 90), "comet elements line cut short: 90 bytes"},
      {with([](auto& f) { f.name = ""; }), "without the designation"},
      {with([](auto& f) { f.q = "0.9l6241"; }), "perihelion distance (columns 31-39) is no number"},
      {with([](auto& f) { f.e = ""; }), "eccentricity (columns 42-49) is no number"},
      {with([](auto& f) { f.incl = "8.99E+01"; }), ""},  // an exponent reads
      {with([](auto& f) { f.perihelion = "1997 02 30.6333"; }), "perihelion date"},
      {with([](auto& f) { f.perihelion = "1997 3  29.6333"; }), "perihelion month"},
      {with([](auto& f) { f.epoch = "20200230"; }), "epoch (columns 82-89)"},
      {with([](auto& f) { f.type = "Q"; }), "orbit type"},
      {with([](auto& f) { f.e = "-0.1"; }), "eccentricity below 0"},
      {with([](auto& f) { f.q = "0.0"; }), "perihelion distance not above 0"},
      {with([](auto& f) { f.q = "-1.0"; }), "perihelion distance not above 0"},
      {with([](auto& f) { f.incl = "180.0001"; }), "inclination outside 0-180"},
      {with([](auto& f) { f.incl = "-0.5"; }), "inclination outside 0-180"},
      {with([](auto& f) { f.incl = "180.0"; }), ""},
      {with([](auto& f) { f.h = "x"; }), "absolute magnitude H"},
      {with([](auto& f) { f.number = "12a4"; }), "periodic number"},
  };
  for (const Case& c : cases) {
    const std::string reason = refusal(c.line);
    // The empty reason needs its own branch: a search for an empty string succeeds at position 0
    // in any text, so the check below would pass for a refused line too.
    if (*c.reason == '\0') {
      EXPECT_EQ(reason, "") << c.line;
    } else {
      EXPECT_NE(reason.find(c.reason), std::string::npos) << reason << "\n" << c.line;
    }
  }
}

// A comet line is told by its layout: one whose number or date is damaged in its
// columns is still one, so its reader names the field; a line of another layout is not.
TEST(MpcCometElements, TellsItsLinesByTheirLayout) {
  const auto with = [](auto change) {
    CometLineFields fields;
    change(fields);
    return mpc_comet_line(fields);
  };
  // Damaged values such as 0.39l434 or the year 199O keep digits within their own columns, so
  // their rows are true. An eccentricity of "e" holds no digit, and 10.9162411 has ten characters
  // where columns 31-39 hold nine, so it runs into a column that must be blank.
  const struct Case {
    const char* what;
    std::string line;
    bool is_comet_line;
  } cases[] = {
      {"C/1995 O1", mpc_comet_line({}), true},
      {"1P/Halley", with([](auto& f) {
         f.number = "0001";
         f.type = "P";
         f.provisional = "";
         f.name = "1P/Halley";
       }),
       true},
      {"no epoch, H or G", with([](auto& f) { f.epoch = f.h = f.g = ""; }), true},
      {"a typed l for a 1 in q", with([](auto& f) { f.q = "0.39l434"; }), true},
      {"a typed O in the year", with([](auto& f) { f.perihelion = "199O 03 29.6333"; }), true},
      {"a day of two points", with([](auto& f) { f.perihelion = "1997 03 29.63.3"; }), true},
      {"a fragment", with([](auto& f) { f.provisional = "K05R01b"; }), true},
      {"no orbit type", with([](auto& f) { f.type = " "; }), false},
      {"an orbit type Q", with([](auto& f) { f.type = "Q"; }), false},
      {"a periodic number with a letter", with([](auto& f) { f.number = "12a4"; }), false},
      {"an element without a digit", with([](auto& f) { f.e = "e"; }), false},
      {"an element missing", with([](auto& f) { f.node = ""; }), false},
      {"a number across the columns between", with([](auto& f) { f.q = "10.9162411"; }), false},
      {"no designation", with([](auto& f) { f.name = f.reference = ""; }), false},
      {"cut short", mpc_comet_line({}).substr(0, 100), false},
      {"a listing line",
       std::string("2020 06 17 00      23.1437 -17.3230") + std::string(80, ' ') + "x", false},
      {"an orbit line", mpc_orbit_line({}), false},
      {"nothing", std::string(), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(is_mpc_comet_elements_line(c.line), c.is_comet_line) << c.what << "\n" << c.line;
  }
}

}  // namespace quillmap
