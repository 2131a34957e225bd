#include "listing/listing_recognition.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "listing/fixed_column_row.h"

namespace quillmap {

namespace {

// Data lines under a column ruler:
//            1         2         3         4
//   1234567890123456789012345678901234567890
TEST(ListingRecognition, TellsTheListingsPositionFieldsFromOtherLayouts) {
  const struct {
    const char* line;
    std::optional<std::string> unlike;
  } cases[] = {
      {"2025 01 01 00       13.3948   -5.8550   2.2798   2.3091  79.3   24.7  8.9", std::nullopt},
      {"2024 06 01 00       12.0403   +2.6105", std::nullopt},
      {"2012 01 17 00       17.4533  +32.839     1.749", std::nullopt},
      // Short lines, and fields left blank, read as 0 by the listing's rules.
      {"2024", std::nullopt},
      {"2024 01 01 00", std::nullopt},
      {"2024 01 01 00      ", std::nullopt},
      {"2024 01 01 00       13.3948", std::nullopt},
      {"2024 01 01 00                 -5.8550", std::nullopt},
      // A number cut by the end of the line, or typed a column late past the field.
      {"2024 01 01 00       13.39", std::nullopt},
      {"2024 01 01 00       13.3948    -5.8550", std::nullopt},
      // The forms numeric_prefix reads: signs, a point first or last, exponents.
      {"2024 01 01 00        +1E1      -.5", std::nullopt},
      {"2024 01 01 00         6.    9.5D-1", std::nullopt},
      {"2024 01 01 00      \t13.3948\t  -5.8550", std::nullopt},
      // The MPC's rows in hours, minutes and seconds, at either of their starts.
      {"2024 01 05 0000   01 45 30.0 +05 23 12",
       "a word runs into columns 20-27 from column 19 (\"1 45 30.\")"},
      {"2024 01 05 0000  13 45 30.1 -12 03 04", "columns 20-27 hold several words (\" 45 30.1\")"},
      // A decimal table whose right ascension begins before column 20.
      {"2024 01 05 00    01.6915  +05.123",
       "a word runs into columns 20-27 from column 19 "
       "(\".6915  +\")"},
      {"2024 01 05 00       13.3948 -5.8550 -05 08 06",
       "columns 29-37 hold several words (\"-5.8550 -\")"},
      {"2024 01 05 00         n.a.   -5.8550", "columns 20-27 hold no number (\"   n.a. \")"},
      {"2024 01 01 00       13.3948   -5.8550x", "columns 29-37 hold no number (\"  -5.8550x\")"},
      {"2024 03 15 06      abc      x", "columns 20-27 hold no number (\"abc     \")"},
      {"2024 01 01 00       &H10", "columns 20-27 hold no number (\" &H10\")"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(row_from_fixed_columns(c.line, RowDates::kSkipped)) << c.line;
    EXPECT_EQ(unlike_listing_position(c.line), c.unlike) << c.line;
  }
  // A reason is one line: the bytes it cannot show are marked.
  const std::string nuls = "2024 01 01 00      " + std::string(9, '\0') + "\t-5.8550";
  EXPECT_EQ(unlike_listing_position(nuls), "columns 20-27 hold no number (\"?????????\")");
}

}  // namespace

}  // namespace quillmap
