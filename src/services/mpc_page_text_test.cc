/*
 * Checks how a page's lines are split into table text, page text and bold text, and how entities
 * are decoded. The splitting tests feed a page line by line through one reader, so a tag, a <pre>
 * or a bold left open on one line carries into the next. Each call of the helper starts a new
 * reader, so cases share no state.
 */
#include "services/mpc_page_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillmap {

namespace {

// Each line of `lines` through one MpcPageText: its text inside <pre> and outside,
// joined by '|'; and the bold text after the last.
std::vector<std::string> split(const std::vector<std::string>& lines, std::string* bold = nullptr) {
  MpcPageText text;
  std::vector<std::string> out;
  // Filled beforehand and reused for each line, so that text not emptied by split_line would show
  // in the result.
  std::string table = "stale", page = "stale";
  for (const std::string& line : lines) {
    text.split_line(line, table, page);
    out.push_back(table + "|" + page);
  }
  if (bold) *bold = text.bold_text();
  return out;
}

}  // namespace

TEST(DecodeEntities, DecodesTheNamedAndNumberedOnes) {
  EXPECT_EQ(decode_entities("a&amp;b&lt;c&gt;d&quot;e&apos;f&nbsp;g"), "a&b<c>d\"e'f g");
  EXPECT_EQ(decode_entities("&#65;&#x42;&#X43;&#946;"), "ABC?");
  EXPECT_EQ(decode_entities("&#176;"), "\xB0");
  // 8722 is 0x2212 and 160 is 0xA0, so both ways of writing a number reach the same special cases.
  EXPECT_EQ(decode_entities("&#8722;05 &minus;05 &#xA0;&#160;"), "-05 -05   ");
  // A '&' that begins no known entity is copied alone and reading goes on after it; eight digits
  // are one too many.
  EXPECT_EQ(decode_entities("&unknown; &amp &; &#; &#xZZ; &#12345678; &"),
            "&unknown; &amp &; &#; &#xZZ; &#12345678; &");
  // Once: the text of an entity decoded is not read again.
  EXPECT_EQ(decode_entities("&amp;lt; &amp;amp;"), "&lt; &amp;");
}

TEST(MpcPageText, SplitsEachLineAtItsPreAndTakesTheTagsOff) {
  const std::vector<std::string> lines = split({
      "<html><title>Minor Planet Ephemerides</title><p>Before <pre>0002P",
      "Date&nbsp;UT <a href=\"x?a=1&amp;b=2\"",
      "title=\"a > b\">Map</a> after",
      "<B>2018</B> 07</PRE> outside &lt;b&gt;",
      "<pre",
      ">inside",
  });
  const std::vector<std::string> expected = {
      "0002P|Minor Planet EphemeridesBefore ",
      "Date UT |",
      // A '>' inside a quoted attribute ends the tag: the service's pages hold none.
      " b\">Map after|",
      "2018 07| outside <b>",
      "|",
      "inside|",
  };
  EXPECT_EQ(lines, expected);
}

TEST(MpcPageText, TellsAPreByItsNameAloneWhetherTheTagEndsOnItsLineOrLater) {
  // A name is cut at 8 bytes: "preeeeeeeeeee" becomes "preeeeee", still not "pre". That of "</
  // pre>" is just "/", so the table stays open.
  const struct {
    const char* what;
    std::vector<std::string> lines;
    std::vector<std::string> expected;
  } cases[] = {
      {"blanks and attributes", {"< Pre\tclass=x>in</PRE >out"}, {"in|out"}},
      {"names that begin like it", {"<prefix>a<pre/>b<pr>c<pre>d"}, {"d|abc"}},
      {"a long name", {"<preeeeeeeeeee>a</pre>b"}, {"|ab"}},
      {"a closing tag with a blank inside", {"<pre>a</ pre>b"}, {"ab|"}},
      {"a name cut by the line end", {"a<pre", ">b</pre", " x=1>c"}, {"|a", "b|", "|c"}},
      {"a name after blanks on the next line", {"a<", "  pre>b"}, {"|a", "b|"}},
      {"a tag of no name", {"<>a< >b<pre>c"}, {"c|ab"}},
      {"an entity beside a tag", {"<pre>&lt;<a href=\"x&amp;y\">&amp;</a>&gt;"}, {"<&>|"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(split(c.lines), c.expected);
  }
}

TEST(MpcPageText, KeepsTheLastBoldTextOutsideThePre) {
  std::string bold;
  // The second <b> drops "2P/Encke"; the line end inside it gives the blank before "Eros".
  split({"<b>   2P/Encke</b>", "<p><b>(433)", "Eros</b>", "<pre><b>inside</b></pre>"}, &bold);
  EXPECT_EQ(bold, "(433) Eros");
  split({"<b>&amp;&#65;</b>"}, &bold);
  EXPECT_EQ(bold, "&A");
  // The first line alone fills the limit, so the second adds nothing.
  std::string long_name(3 * MpcPageText::kMaxBoldBytes, 'x');
  split({"<b>" + long_name, long_name + "</b>"}, &bold);
  EXPECT_EQ(bold.size(), MpcPageText::kMaxBoldBytes);
}

}  // namespace quillmap
