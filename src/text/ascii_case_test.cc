#include "text/ascii_case.h"

#include <gtest/gtest.h>

#include <string>

namespace quillmap {

TEST(AsciiCase, FoldsTheLettersAToZAlone) {
  EXPECT_EQ(ascii_upper('a'), 'A');
  EXPECT_EQ(ascii_upper('z'), 'Z');
  for (const char unchanged : {'A', 'Z', '@', '[', '`', '{', '0', ' ', '\xe9', '\xff'}) {
    EXPECT_EQ(ascii_upper(unchanged), unchanged) << static_cast<int>(unchanged);
  }
  EXPECT_TRUE(equal_ignoring_ascii_case("Pallas.txt", "PALLAS.TXT"));
  EXPECT_TRUE(equal_ignoring_ascii_case("", ""));
  EXPECT_FALSE(equal_ignoring_ascii_case("PALLAS.TXT", "PALLAS.TX"));
  EXPECT_FALSE(equal_ignoring_ascii_case("\xe9", "\xc9"));  // Latin-1 e and E with acute
  EXPECT_FALSE(equal_ignoring_ascii_case("[", "{"));
}

TEST(AsciiCase, FindsAPartAtTheStartTheEndOrAnywhereTheCaseAside) {
  struct Case {
    const char* text;
    const char* part;
    bool contains, starts, ends;
  };
  const Case cases[] = {
      {"Astrometric J2000 coordinates", "astrometric", true, true, false},
      {"Astrometric J2000 coordinates", "COORDINATES", true, false, true},
      {"Astrometric J2000 coordinates", "j2000", true, false, false},
      {"Astrometric J2000 coordinates", "J2001", false, false, false},
      {"ecl", "ecliptic", false, false, false},  // a part longer than the text
      {"\xe9"
       "cliptic",
       "\xc9"
       "CLIPTIC",
       false, false, false},  // Latin-1 letters have no case
      {"any", "", true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " / " + c.part);
    EXPECT_EQ(contains_ignoring_ascii_case(c.text, c.part), c.contains);
    EXPECT_EQ(starts_with_ignoring_ascii_case(c.text, c.part), c.starts);
    EXPECT_EQ(ends_with_ignoring_ascii_case(c.text, c.part), c.ends);
  }
}

}  // namespace quillmap
