/*
 * Checks the filters at both of their stages. Made-up rows go through row_passes, the two values
 * of `any_brighter` through row_filter_failed, and made-up orbits through before_rows, which needs
 * no computed row. The last test also reads the matched keys that before_rows leaves behind in the
 * filter.
 */
#include "batch/object_filters.h"

#include <gtest/gtest.h>

#include <optional>

#include "designations/object_names.h"

namespace quillmap {
namespace {

// The date and position are arbitrary, since the row filters look at the magnitude and elongation
// alone.
TableRow row(std::optional<double> magnitude, std::optional<double> elongation) {
  TableRow r;
  r.year = 2027;
  r.ra_hours = 1;
  r.dec_degrees = 2;
  r.magnitude = magnitude;
  r.elongation_degrees = elongation;
  return r;
}

TEST(ObjectFilters, ARowPassesWhenItMeetsEveryRowFilterAtOnce) {
  ObjectFilters both;
  both.brighter = 12;
  both.elongation = 40;
  ObjectFilters magnitude_only;
  magnitude_only.brighter = 12;
  ObjectFilters elongation_only;
  elongation_only.elongation = 40;
  struct Case {
    const char* what;
    const ObjectFilters& filters;
    TableRow row;
    bool passes;
  };
  // The limits differ at their edges: magnitude 12 against 12 fails, while elongation 40 against
  // 40 passes. A missing value fails only where its own filter is set.
  const Case cases[] = {
      {"bright and far from the Sun", both, row(11.9, 40), true},
      {"exactly the magnitude is not brighter", both, row(12, 90), false},
      {"bright but near the Sun", both, row(5, 39.9), false},
      {"far from the Sun but faint", both, row(12.5, 120), false},
      {"no magnitude", both, row(std::nullopt, 120), false},
      {"no elongation", both, row(5, std::nullopt), false},
      {"magnitude alone", magnitude_only, row(11, std::nullopt), true},
      {"elongation alone", elongation_only, row(std::nullopt, 50), true},
  };
  for (const Case& c : cases) EXPECT_EQ(c.filters.row_passes(c.row), c.passes) << c.what;
}

TEST(ObjectFilters, TheFilterThatLeftAnObjectOutIsTheFirstNoRowMet) {
  ObjectFilters both;
  both.brighter = 12;
  both.elongation = 40;
  EXPECT_EQ(both.row_filter_failed(false), LeftOut::kBrighter);
  // Some row was brighter than 12, yet none passed, so the elongation is what remains to blame.
  EXPECT_EQ(both.row_filter_failed(true), LeftOut::kElongation);
  ObjectFilters elongation_only;
  elongation_only.elongation = 40;
  // With no magnitude limit set, the flag has no say, even when false.
  EXPECT_EQ(elongation_only.row_filter_failed(false), LeftOut::kElongation);
}

// add_printed supplies the names whose keys before_rows looks up; setting the designation alone
// would leave the object unlisted.
FileObject minor_planet(const char* printed, double q, double h) {
  FileObject object;
  object.named.elements.designation = printed;
  object.named.names.add_printed(printed);
  object.named.elements.perihelion_distance_au = q;
  object.named.elements.eccentricity = 0.1;
  object.named.elements.magnitude_law = OrbitalElements::MagnitudeLaw::kMinorPlanet;
  object.named.elements.absolute_magnitude = h;
  object.named.elements.magnitude_slope = 0.15;
  return object;
}

TEST(ObjectFilters, TheLineAloneLeavesOutByKindListAndReachableBrightness) {
  const FileObject ceres = minor_planet("(1) Ceres", 2.55, 3.3);
  // At opposition at perihelion, with the Earth 1 AU from the Sun, the distances are 2.55 and 1.55
  // AU, which add 5 log10(2.55 x 1.55), about 3.0, to the absolute magnitude: about 6.3 for Ceres
  // and 20 here, either side of the limit of 12.
  const FileObject faint = minor_planet("(99999) Faint", 2.55, 17);
  FileObject comet = minor_planet("C/1995 O1 (Hale-Bopp)", 0.9, -2);
  comet.comet = true;
  // The helper filled in a minor planet's law and slope, so both are replaced together.
  comet.named.elements.magnitude_law = OrbitalElements::MagnitudeLaw::kComet;
  comet.named.elements.magnitude_slope = 10;

  ObjectFilters comets;
  comets.kind = 'C';
  ObjectFilters listed;
  // The comet is listed without its "C/" and must still match.
  listed.object_keys = {{name_key("ceres"), name_key("1995 O1")}};
  ObjectFilters bright;
  bright.brighter = 12;
  struct Case {
    const char* what;
    const ObjectFilters& filters;
    const FileObject& object;
    LeftOut left_out;
  };
  const Case cases[] = {
      {"a minor planet among comets", comets, ceres, LeftOut::kKind},
      {"a comet among comets", comets, comet, LeftOut::kKept},
      {"listed by its name", listed, ceres, LeftOut::kKept},
      {"listed by its designation", listed, comet, LeftOut::kKept},
      {"not listed", listed, faint, LeftOut::kObjects},
      {"bright enough at opposition", bright, ceres, LeftOut::kKept},
      {"never bright enough", bright, faint, LeftOut::kBrighter},
  };
  for (const Case& c : cases) EXPECT_EQ(c.filters.before_rows(c.object), c.left_out) << c.what;
  // Read after the loop, because the before_rows calls on `listed` fill this set; the object that
  // was not listed adds nothing to it.
  EXPECT_EQ(listed.matched_keys,
            (std::unordered_set<std::string>{name_key("ceres"), name_key("1995 O1")}));
}

}  // namespace
}  // namespace quillmap
