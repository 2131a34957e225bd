#include "listing/numbered_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace quillmap {

namespace {

struct GivenLine {
  std::string text;
  std::uint64_t number;
  bool ended;
  bool operator==(const GivenLine&) const = default;
};

// Every line `lines` gives from now on, by next() or, with `asking`, by at_end() and
// read_line() as a listing's source asks.
std::vector<GivenLine> rest_of(NumberedLines& lines, bool asking) {
  std::vector<GivenLine> given;
  for (;;) {
    std::string text;
    if (asking) {
      if (lines.at_end()) break;
      text = std::string(lines.read_line());
    } else {
      const std::optional<std::string_view> line = lines.next();
      if (!line) break;
      text = std::string(*line);
    }
    given.push_back({text, lines.number(), lines.last_line_ended()});
  }
  return given;
}

// Keeps what it is told.
class KeptLines final : public LineWatcher {
 public:
  void look_at(std::string_view line, std::uint64_t number) override {
    told.push_back({std::string(line), number, true});
  }
  void lines_gone() override { gone = true; }

  std::vector<GivenLine> told;  // `ended` unused
  bool gone = false;
};

}  // namespace

// A watcher is told of each line once, as it is cut, with the number it is given by:
// the lines held before it watched are given again without it being told, then every
// later line is told whether it is asked by next() or by read_line(), and it hears
// when the lines are gone.
TEST(NumberedLines, AWatcherIsToldOfEachLineCutOnce) {
  const std::string text = "ab\ncd\n\nef\r\ngh";
  for (std::size_t held = 0; held <= 5; ++held) {
    for (const bool asking : {false, true}) {
      SCOPED_TRACE("held " + std::to_string(held) + (asking ? ", asked" : ", next()"));
      KeptLines kept;
      std::vector<GivenLine> given;
      {
        NumberedLines lines(text);
        lines.start_holding();
        for (std::size_t i = 0; i < held && lines.next(); ++i) {
        }
        EXPECT_EQ(lines.lines_cut(), std::min<std::size_t>(held, 5));
        lines.replay_held();
        lines.watch(&kept);
        given = rest_of(lines, asking);
        EXPECT_EQ(lines.lines_cut(), 5U);
        EXPECT_FALSE(kept.gone);
      }
      EXPECT_TRUE(kept.gone);
      ASSERT_EQ(given.size(), 5U);
      std::vector<GivenLine> expected;
      for (std::size_t i = std::min<std::size_t>(held, 5); i < given.size(); ++i) {
        expected.push_back({given[i].text, given[i].number, true});
      }
      EXPECT_EQ(kept.told, expected);
    }
  }
}

// Lines held while a format is told and then given again are the lines read straight,
// numbered the same, each telling whether it had its line end: whatever the line ends,
// blank lines, and however many were held before the rest came from the file.
TEST(NumberedLines, LinesHeldAndGivenAgainAreTheLinesReadStraight) {
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"LF, the last line without its end", "ab\ncd\nef"},
      {"CR LF, CR and LF, the last with its end", "ab\r\ncd\ref\n"},
      {"blank lines before and between", "\n\n\nab\n\n\ncd\n"},
      {"blank lines only", "\n\r\n\r\n"},
      {"one line without its end", "ab"},
      {"nothing", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    NumberedLines straight(c.text);
    const std::vector<GivenLine> expected = rest_of(straight, false);
    for (std::size_t held = 0; held <= expected.size() + 1; ++held) {
      for (const bool asking : {false, true}) {
        SCOPED_TRACE("held " + std::to_string(held) + (asking ? ", asked" : ", next()"));
        NumberedLines lines(c.text);
        lines.start_holding();
        std::size_t held_bytes = 0;
        for (std::size_t i = 0; i < held && lines.next(); ++i) {
          held_bytes += expected[i].text.size() + 1;
        }
        EXPECT_EQ(lines.held_bytes(), held_bytes);  // a blank line counts its line end
        lines.replay_held();
        EXPECT_EQ(rest_of(lines, asking), expected);
      }
    }
  }
}

// A text in blocks gives the lines of the same text whole, however it is cut: a line
// end (CR LF too) across two blocks, empty blocks, the last line without its end.
TEST(NumberedLines, ATextInBlocksGivesTheLinesOfTheWholeText) {
  const std::vector<std::string> cuts[] = {
      {"ab\r", "\ncd\n", "", "ef"},
      {"", "a", "b\r\nc", "d\nef", ""},
      {"ab\r\ncd\nef"},
      {},
  };
  for (const std::vector<std::string>& blocks : cuts) {
    std::string whole;
    for (const std::string& block : blocks) whole += block;
    SCOPED_TRACE(whole);
    NumberedLines straight(whole);
    NumberedLines in_blocks(blocks);
    EXPECT_EQ(rest_of(in_blocks, true), rest_of(straight, true));
  }
}

}  // namespace quillmap
