#include "chart/svg_writer.h"

#include <cctype>
#include <string>

#include "chart/constellation_full_names.h"
#include "chart/track_chart.h"
#include "gtest/gtest.h"
#include "testing/program_test_support.h"
#include "testing/tool_test_support.h"
#include "testing/track_test_support.h"

namespace quillmap {

namespace {

std::string chart_svg_of(const std::string& name, const char* equinox, SkyPosition from,
                         SkyPosition to, int count) {
  TrackChart chart(name, *parse_equinox(equinox), shared_boundary_table());
  for (const TrackPoint& p : great_circle_track(*parse_equinox(equinox), from, to, count)) {
    chart.add(p);
  }
  return chart.svg();
}

// The chart of the asteroid's last day before it strikes (2008 TC3's shape), across
// more of the sky than any field holds.
std::string whole_sky_svg(const std::string& name) {
  TrackChart chart(name, *parse_equinox("J2000"), shared_boundary_table());
  for (const TrackPoint& p :
       close_approach_track(*parse_equinox("J2000"), {23.0, -10.0}, {5.0, 20.0}, 29, 22)) {
    chart.add(p);
  }
  return chart.svg();
}

// The chart of `points`, in J2000.0.
std::string svg_of(const std::string& name, const std::vector<TrackPoint>& points) {
  TrackChart chart(name, *parse_equinox("J2000"), shared_boundary_table());
  for (const TrackPoint& p : points) chart.add(p);
  return chart.svg();
}

// Charts of tracks that make each part of the chart appear, one with a name that is no
// text of XML, one with a name in UTF-8, three on the whole sky, one with names led
// from the track, two labelled in hours.
std::vector<std::string> sample_charts() {
  return {
      chart_svg_of("C2023A3", "J2000", {22.5, -5.0}, {0.8, 12.0}, 120),
      chart_svg_of("POLE", "B1950", {2.0, 70.0}, {14.0, 60.0}, 2000),
      chart_svg_of("A<&>\"'\x01\x1b\xff\xc3", "date", {17.0, -30.0}, {19.5, -15.0}, 200),
      chart_svg_of("", "B1875", {5.0, 20.0}, {5.0, 20.0}, 1),
      chart_svg_of("67P/Churyumov\xe2\x80\x93Gerasimenko \xc4\x8curjumov", "J2000", {3.0, 10.0},
                   {4.0, 20.0}, 30),
      whole_sky_svg("2008 TC3"),
      svg_of("FLYBY", flyby_to_triangulum_track(*parse_equinox("J2000"))),
      svg_of("NEAREST AT THE START",
             close_approach_track(*parse_equinox("J2000"), {12.0, 40.0}, {20.0, 10.0}, 29, 4)),
      svg_of("SWEEP", sweep_into_crater_track(*parse_equinox("J2000"))),
      svg_of("TEN HOURS",
             great_circle_track(*parse_equinox("J2000"), {9.0, 10.0}, {9.6, 16.0}, 11, 1)),
  };
}

// The number of times `part` occurs in `text`.
std::size_t occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

// The number the caption gives before " dots drawn" (or " dot drawn").
std::size_t caption_dots(const std::string& svg) {
  const std::size_t end =
      svg.find(svg.find(" dots drawn") != std::string::npos ? " dots drawn" : " dot drawn");
  if (end == std::string::npos) return 0;
  std::size_t start = end;
  while (start > 0 && std::isdigit(static_cast<unsigned char>(svg[start - 1]))) --start;
  return std::stoul(svg.substr(start, end - start));
}

}  // namespace

TEST(SvgWriterTest, ParsesAsXml) {
  if (!have_tool("xmllint")) GTEST_SKIP() << "xmllint (Debian: libxml2-utils) is not installed";
  ScratchDirectory directory;
  int k = 0;
  for (const std::string& svg : sample_charts()) {
    const std::string name = "chart" + std::to_string(k++) + ".svg";
    directory.write(name, svg);
    const ToolResult result = run_tool("xmllint --noout '" + (directory / name).string() + "'");
    EXPECT_EQ(result.status, 0) << name << ": " << result.output;
    EXPECT_EQ(result.output, "") << name;
  }
}

TEST(SvgWriterTest, IsDrawnWithoutAWarning) {
  if (!have_tool("rsvg-convert")) {
    GTEST_SKIP() << "rsvg-convert (Debian: librsvg2-bin) is not installed";
  }
  ScratchDirectory directory;
  int k = 0;
  for (const std::string& svg : sample_charts()) {
    const std::string name = "chart" + std::to_string(k++) + ".svg";
    directory.write(name, svg);
    const ToolResult result = run_tool("rsvg-convert -o '" + (directory / "out.png").string() +
                                       "' '" + (directory / name).string() + "'");
    EXPECT_EQ(result.status, 0) << name << ": " << result.output;
    EXPECT_EQ(result.output, "") << name;
    EXPECT_GT(directory.size("out.png"), 1000u) << name;
  }
}

TEST(SvgWriterTest, IsSelfContainedSvgWithAViewBoxAndGenericFontsOnly) {
  for (const std::string& svg : sample_charts()) {
    EXPECT_EQ(svg.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg "
                        "xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"1000.00\" "
                        "height=\"750.00\" viewBox=\"0 0 1000.00 750.00\"",
                        0),
              0u);
    for (const char* absent : {"<script", "href", "url(", "<image", "<!DOCTYPE", "@import",
                               "<style", "<foreignObject"}) {
      EXPECT_EQ(svg.find(absent), std::string::npos) << absent;
    }
    // No tag has an event attribute (onload, onclick, ...).
    for (std::size_t open = svg.find('<'); open != std::string::npos;
         open = svg.find('<', open + 1)) {
      const std::string tag = svg.substr(open, svg.find('>', open) - open);
      EXPECT_EQ(tag.find(" on"), std::string::npos) << tag;
    }
    std::size_t at = 0;
    while ((at = svg.find("font-family=\"", at)) != std::string::npos) {
      at += 13;
      EXPECT_EQ(svg.substr(at, 10), "monospace\"");
    }
    EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
  }
}

TEST(SvgWriterTest, TheSameTrackGivesTheSameBytes) {
  const std::vector<std::string> first = sample_charts();
  EXPECT_EQ(sample_charts(), first);
}

TEST(SvgWriterTest, TheObjectNameIsWrittenAsItsUtf8TextWithEachOtherByteAsAQuestionMark) {
  const struct {
    const char* name;
    const char* shown;
  } cases[] = {
      {"A<&>\"'\x01\x1b\xff\xc3", "A&lt;&amp;&gt;&quot;'????"},  // markup, controls, bad bytes
      {"\xc4\x8curjumov", "\xc4\x8curjumov"},                    // Čurjumov
      {"\xe2\x80\x93 \xf0\x9f\x8c\xa0", "\xe2\x80\x93 \xf0\x9f\x8c\xa0"},  // en dash, U+1F320
      {"\xc4\x8cur\xc4", "\xc4\x8cur?"},                                   // cut short at the end
      {"\xc0\xaf\xed\xa0\x80", "?????"},                                   // overlong, a surrogate
      {"\xf4\x90\x80\x80\xef\xbf\xbe", "???????"},                         // past U+10FFFF, U+FFFE
      {"\xc2\x85x\x7f", "??x?"},                                           // C1 control, DEL
  };
  for (const auto& c : cases) {
    const std::string svg = chart_svg_of(c.name, "J2000", {1, 1}, {2, 2}, 10);
    EXPECT_NE(svg.find("<title>" + std::string(c.shown) +
                       "   2024-01-01 to 2024-01-10   equinox J2000.0</title>"),
              std::string::npos)
        << c.shown;
  }
}

TEST(SvgWriterTest, ALongUtf8NameIsShortenedByCharactersNotBytes) {
  std::string name;
  for (int i = 0; i < 45; ++i) name += "\xc4\x8c";  // 45 Č, 90 bytes
  const std::string svg = chart_svg_of(name, "J2000", {1, 1}, {2, 2}, 10);
  std::string shown;
  for (int i = 0; i < 37; ++i) shown += "\xc4\x8c";
  EXPECT_NE(svg.find("<title>" + shown + "...   2024-01-01"), std::string::npos);
}

TEST(SvgWriterTest, TheCaptionCountsTheDotsTheChartDraws) {
  for (const std::string& svg : sample_charts()) {
    const std::size_t dots = occurrences(svg, "\" r=\"2\"/>");
    EXPECT_EQ(caption_dots(svg), dots);
    // The start's ring and the end's square, once each where there is a track.
    const std::size_t marks = svg.find("no positions") == std::string::npos ? 1 : 0;
    EXPECT_EQ(occurrences(svg, "r=\"5.5\""), marks);
    EXPECT_EQ(occurrences(svg, "width=\"9\" height=\"9\""), marks);
  }
  const std::string whole_sky = whole_sky_svg("2008 TC3");
  EXPECT_NE(whole_sky.find("29 records, "), std::string::npos);
  EXPECT_GE(caption_dots(whole_sky), 10u);
}

TEST(SvgWriterTest, ListsTheNameOfEveryConstellationTheRecordsGive) {
  const Equinox j2000 = *parse_equinox("J2000");
  for (const std::vector<TrackPoint>& points :
       {sweep_into_crater_track(j2000), flyby_to_triangulum_track(j2000),
        close_approach_track(j2000, {12.0, 40.0}, {20.0, 10.0}, 29, 4)}) {
    const std::string svg = svg_of("TRACK", points);
    for (const TrackPoint& p : points) {
      const std::string name(full_constellation_name(p.constellation));
      EXPECT_NE(svg.find("font-weight=\"bold\" fill=\"#2c3e66\">" + name + "</text>"),
                std::string::npos)
          << name;
    }
  }
  // Names led from the track draw their leader lines.
  EXPECT_NE(svg_of("TRACK", close_approach_track(j2000, {12.0, 40.0}, {20.0, 10.0}, 29, 4))
                .find("<path fill=\"none\" stroke=\"#2c3e66\""),
            std::string::npos);
}

}  // namespace quillmap
