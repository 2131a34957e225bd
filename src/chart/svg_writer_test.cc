#include "chart/svg_writer.h"

#include <string>

#include "chart/track_chart.h"
#include "gtest/gtest.h"
#include "testing/program_test_support.h"
#include "testing/tool_test_support.h"
#include "testing/track_test_support.h"

namespace {

std::string chart_svg_of(const std::string& name, const char* equinox, SkyPosition from,
                         SkyPosition to, int count) {
  TrackChart chart(name, *parse_equinox(equinox), shared_boundary_table());
  for (const TrackPoint& p : great_circle_track(*parse_equinox(equinox), from, to, count)) {
    chart.add(p);
  }
  return chart.svg();
}

// Charts of tracks that make each part of the chart appear, one with a name that is no
// text of XML.
std::vector<std::string> sample_charts() {
  return {
      chart_svg_of("C2023A3", "J2000", {22.5, -5.0}, {0.8, 12.0}, 120),
      chart_svg_of("POLE", "B1950", {2.0, 70.0}, {14.0, 60.0}, 2000),
      chart_svg_of("A<&>\"'\x01\x1b\xff\xc3", "date", {17.0, -30.0}, {19.5, -15.0}, 200),
      chart_svg_of("", "B1875", {5.0, 20.0}, {5.0, 20.0}, 1),
  };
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

TEST(SvgWriterTest, TheObjectNameIsWrittenAsPrintableTextOnly) {
  const std::string svg = chart_svg_of("A<&>\"'\x01\x1b\xff\xc3", "J2000", {1, 1}, {2, 2}, 10);
  EXPECT_NE(svg.find("<title>A&lt;&amp;&gt;&quot;'????   2024-01-01 to 2024-01-10   equinox "
                     "J2000.0</title>"),
            std::string::npos);
}
