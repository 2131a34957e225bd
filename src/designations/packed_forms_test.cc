#include "designations/packed_forms.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace quillmap {

TEST(PackedForms, UnpacksDates) {
  struct Case {
    const char* packed;
    int year, month, day;
  } const cases[] = {
      {"K205V", 2020, 5, 31}, {"J9611", 1996, 1, 1},  {"I99CV", 1899, 12, 31},
      {"K24A9", 2024, 10, 9}, {"K242T", 2024, 2, 29},
  };
  for (const Case& c : cases) {
    const std::optional<PackedDate> date = unpack_date(c.packed);
    ASSERT_TRUE(date) << c.packed;
    EXPECT_EQ(date->year, c.year) << c.packed;
    EXPECT_EQ(date->month, c.month) << c.packed;
    EXPECT_EQ(date->day, c.day) << c.packed;
  }
}

TEST(PackedForms, RefusesDatesItDoesNotKnow) {
  // A century letter past K, a month D (13), a day W (32), Feb 30, Feb 29 of a common
  // year, a day 0, a lower-case letter, the wrong length.
  for (const char* packed : {"L205V", "K20D1", "K201W", "K202U", "K232T", "K2010", "K205v", "K205",
                             "K205V0", "K2 5V", ""}) {
    EXPECT_FALSE(unpack_date(packed)) << packed;
  }
}

TEST(PackedForms, UnpacksAndPacksNumbers) {
  struct Case {
    const char* packed;
    long number;
  } const cases[] = {
      {"00001", 1},
      {"99999", 99999},
      {"A0000", 100000},
      {"A0345", 100345},
      {"Z9999", 359999},
      {"a0000", 360000},
      {"z9999", 619999},
      {"~0000", 620000},
      {"~000z", 620061},
      {"~0010", 620062},
      {"~zzzz", 620000 + 62L * 62 * 62 * 62 - 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(unpack_number(c.packed), c.number) << c.packed;
    EXPECT_EQ(pack_number(c.number), c.packed) << c.number;
  }
  for (const char* packed : {"0001", "000001", "0000A", "-0001", "~00-0", " 0001", "A03X5"}) {
    EXPECT_FALSE(unpack_number(packed)) << packed;
  }
  EXPECT_EQ(pack_number(-1), "");
  EXPECT_EQ(pack_number(620000 + 62L * 62 * 62 * 62), "");
}

TEST(PackedForms, UnpacksAndPacksProvisionalDesignations) {
  struct Case {
    const char* packed;
    const char* designation;
  } const cases[] = {
      {"J95X00A", "1995 XA"},   {"J95X01L", "1995 XL1"},  {"K07Tf8A", "2007 TA418"},
      {"K24A00A", "2024 AA"},   {"I98A99Z", "1898 AZ99"}, {"K04M04N", "2004 MN4"},
      {"K19A10B", "2019 AB10"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(unpack_provisional_designation(c.packed), c.designation) << c.packed;
    EXPECT_EQ(pack_provisional_designation(c.designation), c.packed) << c.designation;
  }
  // Outside the century letters, a half-month I or Z, a second letter I, a count past
  // 619 or with a sign, a comet's number, no blank after the year, a name.
  for (const char* printed : {"1799 AA", "2100 AA", "2024 IA", "2024 ZA", "2024 AI", "2024 AA620",
                              "2024 AA-1", "2024 A1", "2024AA", "1995 XA ", "Ceres", ""}) {
    EXPECT_FALSE(pack_provisional_designation(printed)) << printed;
  }
  // A half-month letter I or Z, a second letter I, a count that is no count.
  for (const char* packed : {"K24I00A", "K24Z00A", "K24A00I", "K24A-0A", "K24A0AA", "K24A00"}) {
    EXPECT_FALSE(unpack_provisional_designation(packed)) << packed;
  }
}

TEST(PackedForms, UnpacksAndPacksCometDesignations) {
  struct Case {
    const char* packed;
    const char* designation;
  } const cases[] = {
      {"J95O010", "1995 O1"},   {"K20F030", "2020 F3"},
      {"K05R01b", "2005 R1-B"}, {"K19L02D", "2019 LD2"},  // written as a minor planet's
      {"K17U010", "2017 U1"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(unpack_comet_designation(c.packed), c.designation) << c.packed;
    if (c.packed[6] == '0' || (c.packed[6] >= 'a' && c.packed[6] <= 'z')) {
      EXPECT_EQ(pack_comet_designation(c.designation), c.packed) << c.designation;
    }
  }
  // A number 0 or past 619, a fragment of two letters or in lower case, a minor
  // planet's form, the orbit type left on.
  for (const char* printed :
       {"1995 O0", "1995 O620", "2005 R1-BC", "2005 R1-b", "2005 R1-", "2019 LD2", "C/1995 O1"}) {
    EXPECT_FALSE(pack_comet_designation(printed)) << printed;
  }
  EXPECT_EQ(pack_comet_designation("2099 Y619"), "K99Yz90");
  for (const char* packed : {"J95O000", "J95O01-", "J95I010", "X95O010", "J95O01"}) {
    EXPECT_FALSE(unpack_comet_designation(packed)) << packed;
  }
}

}  // namespace quillmap
