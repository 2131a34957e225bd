#include "listing/data_line.h"

#include <gtest/gtest.h>

#include "base/failure_and_stop.h"

TEST(IsDataLine, KeepsYears2000To2199) {
  struct Case {
    std::string_view line;
    bool is_data;
  } cases[] = {
      {"2000 01 01 00", true},
      {"2199 12 31 23", true},
      {"2024 03 15 06  6.0000", true},
      {"1999 12 31 00", false},
      {"2200 01 01 00", false},
      {"", false},
      {"Date  RA  Dec", false},
      {" 2024 03 15", false},
      {"2024", true},
      // Only columns 1-4 count: "2.1E3" reads as 2.1, "2e3x" as 2000.
      {"2.1E3", false},
      {"2e3x", true},
      {".2D4", true},
      {"1999.9", false},
      {"\t2024", false},
      {"2024.9", true},
  };
  for (const Case& c : cases) EXPECT_EQ(is_data_line(c.line), c.is_data) << '"' << c.line << '"';
}

TEST(IsDataLine, FailsForAYearTooLargeForASingle) {
  EXPECT_THROW(is_data_line("9E99 01 01"), Failure);
}
