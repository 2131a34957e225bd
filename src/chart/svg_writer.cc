#include "chart/svg_writer.h"

#include <string_view>
#include <utility>
#include <vector>

namespace quillmap {

namespace {

constexpr std::string_view kGridColour = "#d3d8e0";
constexpr std::string_view kBoundaryColour = "#7d879a";
constexpr std::string_view kTrackColour = "#c0392b";
constexpr std::string_view kStartColour = "#1e8449";
constexpr std::string_view kEndColour = "#1f3a93";
constexpr std::string_view kLeaderColour = "#2c3e66";  // that of the track's names

std::string number(double value) { return fixed_number(value, 2); }

std::string point_text(PlanePoint p) { return number(p.x) + "," + number(p.y); }

// Text for the content of an element: the markup characters as references.
std::string escaped(std::string_view text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// One path of every polyline of `lines`, each a move and a run of line segments.
void add_path(std::string& svg, const std::vector<Polyline>& lines, std::string_view attributes) {
  if (lines.empty()) return;
  svg += "<path fill=\"none\" ";
  svg += attributes;
  svg += " d=\"";
  for (const Polyline& line : lines) {
    svg += "M" + point_text(line.front()) + "L";
    for (std::size_t i = 1; i < line.size(); ++i) {
      if (i > 1) svg += ' ';
      svg += point_text(line[i]);
    }
  }
  svg += "\"/>\n";
}

void add_text(std::string& svg, const ChartText& text) {
  std::string_view style;
  switch (text.role) {
    case TextRole::kTitle:
      style = "font-weight=\"bold\" fill=\"#1b1f27\"";
      break;
    case TextRole::kCaption:
      style = "fill=\"#454c59\"";
      break;
    case TextRole::kConstellation:
      style = "fill=\"#8f98aa\"";
      break;
    case TextRole::kTrackConstellation:
      style = "font-weight=\"bold\" fill=\"#2c3e66\"";
      break;
    case TextRole::kGridLabel:
      style = "fill=\"#7a8290\"";
      break;
    case TextRole::kDateLabel:
      style = "fill=\"#7b241c\"";
      break;
  }
  svg += "<text x=\"" + number(text.start.x) + "\" y=\"" + number(text.start.y) +
         "\" font-size=\"" + number(text.size) + "\" ";
  svg += style;
  svg += ">" + escaped(text.text) + "</text>\n";
}

// The pieces of the track's path, clipped to the plot.
std::vector<Polyline> track_pieces(const ChartLayout& layout) {
  std::vector<Polyline> pieces;
  for (const Polyline& piece : layout.track_path) {
    for (Polyline& inside : clipped_to(piece, layout.plot)) pieces.push_back(std::move(inside));
  }
  return pieces;
}

void add_track(std::string& svg, const ChartLayout& layout) {
  if (layout.track_line.empty()) return;
  add_path(svg, track_pieces(layout),
           "stroke=\"" + std::string(kTrackColour) +
               "\" stroke-width=\"1.4\" stroke-linejoin=\"round\" stroke-linecap=\"round\"");
  svg += "<g fill=\"" + std::string(kTrackColour) + "\">\n";
  for (const std::size_t i : layout.dots) {  // each in the plot
    const PlanePoint p = layout.track_line[i];
    svg += "<circle cx=\"" + number(p.x) + "\" cy=\"" + number(p.y) + "\" r=\"2\"/>\n";
  }
  svg += "</g>\n";
  const PlanePoint start = layout.track_line.front(), end = layout.track_line.back();
  if (layout.plot.contains(start)) {
    svg += "<circle cx=\"" + number(start.x) + "\" cy=\"" + number(start.y) +
           "\" r=\"5.5\" fill=\"none\" stroke=\"" + std::string(kStartColour) +
           "\" stroke-width=\"1.8\"/>\n";
  }
  if (layout.plot.contains(end)) {
    svg += "<rect x=\"" + number(end.x - 4.5) + "\" y=\"" + number(end.y - 4.5) +
           "\" width=\"9\" height=\"9\" fill=\"none\" stroke=\"" + std::string(kEndColour) +
           "\" stroke-width=\"1.8\"/>\n";
  }
}

}  // namespace

std::string chart_svg(const ChartLayout& layout) {
  const std::string width = number(ChartLayout::kWidth), height = number(ChartLayout::kHeight);
  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" + width +
         "\" height=\"" + height + "\" viewBox=\"0 0 " + width + " " + height +
         "\" font-family=\"monospace\">\n";
  for (const ChartText& text : layout.texts) {
    if (text.role == TextRole::kTitle) svg += "<title>" + escaped(text.text) + "</title>\n";
  }
  svg += "<rect x=\"0\" y=\"0\" width=\"" + width + "\" height=\"" + height +
         "\" fill=\"#ffffff\"/>\n";
  const Box& plot = layout.plot;
  svg += "<rect x=\"" + number(plot.left) + "\" y=\"" + number(plot.top) + "\" width=\"" +
         number(plot.right - plot.left) + "\" height=\"" + number(plot.bottom - plot.top) +
         "\" fill=\"#f8f9fc\" stroke=\"#9aa1ad\" stroke-width=\"0.8\"/>\n";
  add_path(svg, layout.grid_lines,
           "stroke=\"" + std::string(kGridColour) + "\" stroke-width=\"0.6\"");
  add_path(svg, layout.boundary_lines,
           "stroke=\"" + std::string(kBoundaryColour) +
               "\" stroke-width=\"0.7\" stroke-dasharray=\"3,2\"");
  add_track(svg, layout);
  add_path(svg, layout.leader_lines,
           "stroke=\"" + std::string(kLeaderColour) + "\" stroke-width=\"0.8\"");
  for (const ChartText& text : layout.texts) add_text(svg, text);
  svg += "</svg>\n";
  return svg;
}

}  // namespace quillmap
