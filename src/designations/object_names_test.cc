#include "designations/object_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/failure_and_stop.h"

namespace quillmap {

TEST(ObjectNames, ComparesNamesWithoutCaseOrBlanks) {
  EXPECT_EQ(name_key(" C/1995  O1\t"), "c/1995o1");
  EXPECT_EQ(name_key("(1) Ceres"), "(1)ceres");
  EXPECT_EQ(name_key("Hale-Bopp"), "hale-bopp");
}

TEST(ObjectNames, APrintedDesignationAnswersToItsParts) {
  const struct Case {
    const char* printed;
    std::vector<std::string> names;
    std::vector<std::string> not_names;
  } cases[] = {
      {"(1) Ceres", {"(1) Ceres", "1", "00001", "Ceres"}, {"(1)", "01"}},
      {"1 Ceres (A801 AA)", {"1", "00001", "Ceres", "1 Ceres", "(1) Ceres", "A801 AA"}, {"A801"}},
      {"C/1995 O1 (Hale-Bopp)", {"C/1995 O1", "1995 O1", "Hale-Bopp"}, {"C", "1995"}},
      {"1P/Halley", {"1P", "Halley", "1p/halley"}, {"1", "P"}},
      {"2024 AA", {"2024 AA"}, {"2024", "02024", "AA"}},
      {"(620000) 2005 XY", {"620000", "~0000", "2005 XY"}, {"2005"}},
      {"99942", {"99942"}, {"9994"}},
  };
  for (const Case& c : cases) {
    ObjectNames names;
    names.add_printed(c.printed);
    EXPECT_EQ(names.shown(), c.printed);
    for (const std::string& name : c.names)
      EXPECT_TRUE(names.answers_to(name)) << c.printed << ": " << name;
    for (const std::string& name : c.not_names) {
      EXPECT_FALSE(names.answers_to(name)) << c.printed << ": " << name;
    }
  }
}

TEST(ObjectNames, TheChoiceNamesAFewCandidatesThenHowManyMore) {
  const auto reason = [](int objects, std::optional<std::string> asked) {
    ObjectChoice choice(std::move(asked));
    for (int i = 1; i <= objects; ++i) {
      NamedElements named;
      named.names.add_printed("(" + std::to_string(i) + ") Vesta");
      choice.offer(std::move(named));
    }
    try {
      choice.chosen();
    } catch (const Failure& failure) {
      return std::string(failure.what());
    }
    return std::string();
  };
  EXPECT_EQ(reason(0, std::nullopt), "no orbital elements in the file");
  EXPECT_EQ(reason(1, std::nullopt), "");
  EXPECT_EQ(reason(2, "1"), "");
  EXPECT_EQ(reason(5, "Vesta"),
            "'Vesta' names 5 objects in the file: (1) Vesta, (2) Vesta, (3) Vesta, (4) Vesta and "
            "(5) Vesta; give one designation");
  EXPECT_EQ(reason(6, "vesta"),
            "'vesta' names 6 objects in the file: (1) Vesta, (2) Vesta, (3) Vesta, (4) Vesta, "
            "(5) Vesta and 1 more; give one designation");
  EXPECT_EQ(reason(2, "Ceres\n"),
            "no object 'Ceres' in the file; it holds (1) Vesta and (2) Vesta");
}

}  // namespace quillmap
