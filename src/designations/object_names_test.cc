#include "designations/object_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillmap {

TEST(ObjectNames, ComparesNamesWithoutCaseOrBlanks) {
  EXPECT_EQ(name_key(" C/1995  O1\t"), "c/1995o1");
  EXPECT_EQ(name_key("(1) Ceres"), "(1)ceres");
  EXPECT_EQ(name_key("Hale-Bopp"), "hale-bopp");
  EXPECT_EQ(name_key("Hale\u2013Bopp"), "hale-bopp");  // a pasted en dash
  EXPECT_EQ(name_key("C/1995\u00a0O1"), "c/1995o1");   // and no-break space
}

// Every name asked is tried against every designation printed: those listed answer,
// all others do not. The designations are as the MPC's files, Horizons' "Target body
// name" and Miriade's target names print them.
TEST(ObjectNames, ANameAskedAnswersOnlyWhole) {
  const struct Case {
    const char* printed;
    std::vector<const char*> also;  // names a reader adds beside the printed one
    std::vector<const char*> names;
  } cases[] = {
      {"C/1995 O1 (Hale-Bopp)",
       {},
       {"Hale-Bopp", "hale-bopp", "C/1995 O1", "c/1995o1", "1995 O1", "CJ95O010", "J95O010",
        "C/1995 O1 (Hale-Bopp)"}},
      {"1P/Halley", {}, {"1P", "1p", "0001P", "Halley", "1P/Halley", "1p / halley"}},
      {"P/Encke", {"2P/Encke"}, {"P/Encke", "Encke", "2P/Encke", "2P", "0002P"}},
      {"(1) Ceres", {}, {"(1) Ceres", "1", "00001", "Ceres", "CERES", "1 Ceres"}},
      {"1 Ceres (A801 AA)", {}, {"1", "00001", "Ceres", "1 Ceres", "(1) Ceres", "A801 AA"}},
      {"433 Eros (A898 PA)", {}, {"433", "00433", "Eros", "(433) Eros", "433 Eros", "A898 PA"}},
      {"(620000) 2005 XY", {}, {"620000", "~0000", "2005 XY", "K05X00Y"}},
      {"(6000) United Nations",
       {},
       {"6000", "06000", "United Nations", "unitednations", "6000 United Nations"}},
      {"2024 AA", {"K24A00A"}, {"2024 AA", "K24A00A", "k24a00a"}},
      {"2007 TA418", {}, {"2007 TA418", "K07Tf8A"}},
      {"99942", {}, {"99942", "99942"}},
      {"Mars (499)", {}, {"Mars", "499", "mars (499)"}},
      {"C/2020 F3 (NEOWISE)", {"CK20F030"}, {"NEOWISE", "C/2020 F3", "2020 F3", "CK20F030"}},
      {"73P-B", {"0073P", "73P"}, {"73P-B", "0073P", "73P"}},
  };
  const std::vector<const char*> asked_everywhere = {
      "C",      "P",      "Hale",   "Bopp",      "1995",    "O1",        "Halley P",
      "01",     "0",      "United", "2024",      "02024",   "AA",        "A801",
      "Eros A", "00499",  "(1)",    "Ceres (1)", "2",       "Hale Bopp", "1P/Hal",
      "",       "K24A00", "TA418",  "73",        "P/Halley"};
  for (const Case& c : cases) {
    ObjectNames names;
    names.add_printed(c.printed);
    for (const char* other : c.also) names.add_printed(other);
    EXPECT_EQ(names.shown(), c.printed);
    for (const char* name : c.names)
      EXPECT_TRUE(names.answers_to(name)) << c.printed << ": " << name;
    // What another object answers to, and the parts and letters above, are no name of this one.
    std::vector<const char*> others = asked_everywhere;
    for (const Case& other : cases) {
      if (&other == &c) continue;
      others.insert(others.end(), other.names.begin(), other.names.end());
    }
    for (const char* name : others) {
      bool its_own = false;
      for (const char* own : c.names) its_own = its_own || name_key(own) == name_key(name);
      if (its_own) continue;
      EXPECT_FALSE(names.answers_to(name)) << c.printed << ": " << name;
    }
  }
}

TEST(ObjectNames, ALoneLetterOrNothingIsNoName) {
  ObjectNames names;
  names.add("C");
  names.add("  ");
  names.add("J95O010");
  EXPECT_EQ(names.shown(), "J95O010");
  EXPECT_FALSE(names.answers_to("C"));
  EXPECT_FALSE(names.answers_to(""));
  EXPECT_TRUE(names.answers_to("j95o010"));
}

}  // namespace quillmap
