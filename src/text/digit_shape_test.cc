#include "text/digit_shape.h"

#include <gtest/gtest.h>

namespace quillmap {

TEST(DigitShape, TellsATextThatBeginsWithTheShape) {
  struct Case {
    const char* text;
    const char* shape;
    bool begins;
  };
  const Case cases[] = {
      {"2016-09-14T00:00:00.00", "dddd-dd-ddTdd:dd", true},
      {"2016-09-14T00:00", "dddd-dd-ddTdd:dd", true},
      {"2016-09-14T00:0", "dddd-dd-ddTdd:dd", false},   // shorter than the shape
      {"2016-09-14 00:00", "dddd-dd-ddTdd:dd", false},  // another byte where the shape has one
      {"2016-O9-14T00:00", "dddd-dd-ddTdd:dd", false},  // a letter for a digit
      {"2018 04 30 174614 23", "dddd dd dd dddddd ", true},
      {"2018 04 30 17461  23", "dddd dd dd dddddd ", false},  // a blank for a digit
      {"dddd", "dddd", false},                                // 'd' of the text is no digit
      {"", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(begins_with_digit_shape(c.text, c.shape), c.begins);
  }
}

}  // namespace quillmap
