/*
 * Checks the wording of the refusals to the letter, with fewer names than the five kept and with
 * more.
 */
#include "services/miriade_targets.h"

#include <gtest/gtest.h>

#include <string>

namespace quillmap {

TEST(MiriadeTargets, NamesTheFirstFiveOnOneLineAndCountsTheOthers) {
  MiriadeTargets targets;
  EXPECT_EQ(targets.list(), "");
  // The line break and the blanks after it come out of list() as one blank, so a target name
  // cannot break a refusal over two lines.
  targets.add("P/Encke\n  (2P)");
  targets.add("Ceres");
  EXPECT_EQ(targets.list(), "P/Encke (2P), Ceres");
  // These bring the count to 7, two past the names kept, so Astraea and Hebe are only counted.
  for (const char* name : {"Pallas", "Juno", "Vesta", "Astraea", "Hebe"}) targets.add(name);
  EXPECT_EQ(targets.count(), 7u);
  EXPECT_EQ(targets.list(), "P/Encke (2P), Ceres, Pallas, Juno, Vesta and 2 more");
}

TEST(MiriadeTargets, RefusesAnAnswerOfSeveralTablesOrOfNoneNamed) {
  MiriadeTargets targets;
  targets.add("Ceres");
  targets.add("Pallas");
  EXPECT_EQ(targets.several_tables(std::nullopt),
            "an answer of several targets (Ceres, Pallas): --object=NAME selects one");
  EXPECT_EQ(targets.several_tables("Ceres"), "the answer holds several tables for Ceres");
  EXPECT_EQ(targets.none_named("Vesta"),
            "the answer holds no target named Vesta (it holds Ceres, "
            "Pallas)");
  EXPECT_EQ(miriade_too_many_rows(),
            "a table of more than 100000 rows: Miriade gives at most 5000 dates a target");
}

}  // namespace quillmap
