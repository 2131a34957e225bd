/*
 * Checks the shared readers and checks of orbital elements against tables of inputs, each with its
 * value or the exact reason for refusal. Refused input is listed beside accepted input, so a
 * change that loosens a reader shows up as well as one that breaks it.
 */
#include "elements/elements_values.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace quillmap {

TEST(ElementsValues, ReadsNumbersAsTheElementFilesWriteThem) {
  const struct Case {
    const char* text;
    std::optional<double> value;
  } cases[] = {
      {"  0.916241", 0.916241},
      {"7.837505574674922E-02", 7.837505574674922E-02},
      {".07553461024389638", .07553461024389638},
      {"-2.0 ", -2.0},
      {"+4.0", 4.0},
      {"2458200.5", 2458200.5},
      {"11.", 11.0},
      {"1e3", 1000.0},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"n.a.", std::nullopt},
      {"inf", std::nullopt},
      {"nan", std::nullopt},
      {"0x1p3", std::nullopt},
      {"1.0.0", std::nullopt},
      {"1e999", std::nullopt},
      {"1 2", std::nullopt},
      {"1\t", std::nullopt},
      {"--1", std::nullopt},
      {"+-1", std::nullopt},
  };
  // Compared exactly, with no tolerance: the text must give the same double as the compiler's
  // literal.
  for (const Case& c : cases) EXPECT_EQ(parse_real(c.text), c.value) << "'" << c.text << "'";
}

TEST(ElementsValues, GivesJulianDatesOfCalendarDays) {
  // Julian days begin at noon, so day 1.5 gives a whole number and 0 h in the next check ends in
  // .5.
  EXPECT_EQ(julian_date(2000, 1, 1.5), 2451545.0);
  EXPECT_EQ(julian_date(2020, 5, 31), 2459000.5);
  // Doubles of this size are about 4.7e-10 apart, so the tolerance allows about two steps of
  // rounding.
  EXPECT_NEAR(*julian_date(1997, 3, 29.6333), 2450537.1333, 1e-9);
  EXPECT_EQ(julian_date(2024, 2, 29.99), 2460370.49);
  for (const auto& [year, month, day] : {std::tuple{2023, 2, 29.0},
                                         {2024, 13, 1.0},
                                         {2024, 1, 0.5},
                                         {2024, 1, 32.0},
                                         {2024, 4, 31.0}}) {
    // Days 0.5 and 32 fail the day's own range; 2023-02-29, month 13 and April 31 pass it and are
    // refused by the calendar.
    EXPECT_FALSE(julian_date(year, month, day)) << year << "-" << month << "-" << day;
  }
}

TEST(ElementsValues, CutsColumnsAsFarAsTheLineReaches) {
  EXPECT_EQ(columns("abcdef", 2, 4), "bcd");
  EXPECT_EQ(columns("abcdef", 5, 9), "ef");
  // Column 4 is the first one past a line of three, and gives an empty text instead of an
  // exception.
  EXPECT_EQ(columns("abc", 4, 9), "");
  EXPECT_TRUE(blank_columns("ab   f", 3, 5));
  EXPECT_TRUE(blank_columns("ab", 3, 5));
  // The last column is part of the range, so the letter in column 5 counts.
  EXPECT_FALSE(blank_columns("ab  e", 3, 5));
}

// Elements that are no orbit about the Sun are refused before anything is computed,
// each with its own reason (they used to fail part way, in Kepler's equation or at the
// integration's limit, or to give rows of a body inside the Sun).
TEST(ElementsValues, TellsWhyElementsAreNoOrbitAboutTheSun) {
  // A sound orbit to start from, so that a case's fault can come only from what it changes.
  OrbitalElements ceres;
  ceres.epoch_jd_tdb = 2459000.5;
  ceres.perihelion_distance_au = 2.5587;
  ceres.eccentricity = 0.0775571;
  ceres.inclination_deg = 10.58862;
  // Changes a copy, which leaves `ceres` the same for the cases after it.
  const auto with = [&](auto change) {
    OrbitalElements e = ceres;
    change(e);
    return e;
  };
  NongravitationalParameters no_law;
  no_law.a1 = 1e-9;
  no_law.r0_au = 0;
  const struct Case {
    // The limits themselves are accepted: an eccentricity of 100 and a perihelion distance of 1e5
    // au have no fault, and 0.0047 au lies just above the Sun's radius. A distance of 0 gets its
    // own reason, since that test comes before the one against the radius.
    OrbitalElements elements;
    std::optional<std::string> fault;
  } cases[] = {
      {ceres, std::nullopt},
      {with([](OrbitalElements& e) { e.eccentricity = 3.36; }), std::nullopt},  // 2I/Borisov
      {with([](OrbitalElements& e) { e.eccentricity = 100; }), std::nullopt},
      {with([](OrbitalElements& e) { e.perihelion_distance_au = 0.0047; }), std::nullopt},
      {with([](OrbitalElements& e) { e.perihelion_distance_au = 1e5; }), std::nullopt},
      {with([](OrbitalElements& e) { e.eccentricity = -0.1; }), "eccentricity below 0"},
      {with([](OrbitalElements& e) { e.eccentricity = 1000; }),
       "eccentricity above 100: no body that crosses the solar system is near it (the fastest "
       "known, 3I/ATLAS, has 6.1)"},
      {with([](OrbitalElements& e) { e.eccentricity = 1e6; }),
       "eccentricity above 100: no body that crosses the solar system is near it (the fastest "
       "known, 3I/ATLAS, has 6.1)"},
      {with([](OrbitalElements& e) { e.perihelion_distance_au = 0; }),
       "perihelion distance not above 0"},
      {with([](OrbitalElements& e) { e.perihelion_distance_au = 1e-4; }),
       "perihelion distance below the Sun's radius (0.00465 au): the body strikes the Sun"},
      {with([](OrbitalElements& e) { e.perihelion_distance_au = 1e-9; }),
       "perihelion distance below the Sun's radius (0.00465 au): the body strikes the Sun"},
      {with([](OrbitalElements& e) { e.perihelion_distance_au = 1e300; }),
       "perihelion distance above 100000 au: beyond the Oort cloud, no orbit about the Sun"},
      {with([](OrbitalElements& e) { e.inclination_deg = 180.5; }),
       "inclination outside 0-180 degrees"},
      {with([](OrbitalElements& e) { e.epoch_jd_tdb = 2816788.5; }),
       "epoch of osculation outside the years 1000-3000, where the planets' positions hold"},
      {with([&](OrbitalElements& e) { e.nongravitational = no_law; }),
       "non-gravitational law with R0 not above 0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(elements_fault(c.elements), c.fault)
        << "q " << c.elements.perihelion_distance_au << " e " << c.elements.eccentricity;
  }
}

}  // namespace quillmap
