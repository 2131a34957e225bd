#include "text/typographic_signs.h"

#include <gtest/gtest.h>

#include <string>

namespace quillmap {
namespace {

struct FoldCase {
  const char* name;
  std::string text;
  std::string folded;
};

TEST(TypographicSigns, FoldsEachSignToItsByteAndKeepsTheRest) {
  const FoldCase cases[] = {
      {"plain ASCII stays", "2024 01 05 0000  13 45 30.1 -12 03 04",
       "2024 01 05 0000  13 45 30.1 -12 03 04"},
      {"U+2212 minus",
       "13 45 30.1 \xE2\x88\x92"
       "12 03 04",
       "13 45 30.1 -12 03 04"},
      {"en dash",
       "\xE2\x80\x93"
       "5.1",
       "-5.1"},
      {"fullwidth plus and minus",
       "\xEF\xBC\x8B"
       "1 \xEF\xBC\x8D"
       "2",
       "+1 -2"},
      {"UTF-8 no-break space",
       "1\xC2\xA0"
       "2",
       "1 2"},
      {"thin and narrow spaces",
       "1\xE2\x80\x89"
       "2\xE2\x80\xAF"
       "3",
       "1 2 3"},
      {"Latin-1 no-break space",
       "1\xA0"
       "2",
       "1 2"},
      {"a UTF-8 letter keeps its bytes", "C\xC3\xA9r\xC3\xA8s", "C\xC3\xA9r\xC3\xA8s"},
      {"a continuation byte 160 after a lead byte stays", "\xE0\xA0\x80", "\xE0\xA0\x80"},
      {"the degree sign stays", "79.3\xC2\xB0", "79.3\xC2\xB0"},
      {"a sign cut at the end stays", "1 \xE2\x88", "1 \xE2\x88"},
  };
  for (const FoldCase& c : cases) {
    EXPECT_EQ(fold_typographic_signs(c.text), c.folded) << c.name;
    EXPECT_EQ(has_typographic_signs(c.text), c.folded != c.text) << c.name;
    std::string buffer;
    const std::string_view read = with_typographic_signs_folded(c.text, buffer);
    EXPECT_EQ(read, c.folded) << c.name;
    // A text without signs is read where it stands, not copied.
    EXPECT_EQ(read.data() == c.text.data(), c.folded == c.text) << c.name;
  }
}

}  // namespace
}  // namespace quillmap
