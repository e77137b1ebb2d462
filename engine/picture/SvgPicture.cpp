/*
 * Builds one SVG document in a string from two toolpaths: heading, two framed panels and a legend.
 * SvgPicture first settles what the panels share (bounds, coordinate grid, panel height and fit)
 * and then writes the page from top to bottom, so later elements paint over earlier ones.
 * WriteDrawing keeps its paths in machine coordinates and lets a group transform scale, flip and
 * place them. Text and legend are written directly in page pixels.
 */
#include "picture/SvgPicture.h"

#include <algorithm>
#include <stdexcept>

#include "picture/Bounds.h"
#include "picture/NumberText.h"
#include "picture/PathData.h"
#include "picture/PictureStyle.h"
#include "picture/TravelSummary.h"
#include "picture/XmlText.h"

namespace vellicor::picture {

namespace {

// The page, in SVG user units (pixels at 100 %).
constexpr double kPanelWidth = 560;
constexpr double kMaxPanelHeight = 560;
constexpr double kMinPanelHeight = 120;
constexpr double kPanelInset = 12;  // between a panel's frame and the drawing
constexpr double kMargin = 24;
constexpr double kLineHeight = 22;
constexpr double kLegendHeight = 36;

// The page is 3 * 24 + 2 * 560 = 1192 pixels wide, so six digits still leave two decimals.
std::string Px(double value) { return ShortText(value, 6); }

// A panel's frame and label; its drawing is added by WriteDrawing.
struct Panel {
  double Left = 0, Top = 0;
  // Goes into the markup unescaped, unlike Label, so it must be a literal without XML special
  // characters.
  const char* Name = "";
  std::string Label;
  const char* TravelColour = "";
};

void WriteDrawing(std::string& svg, const Toolpath& toolpath, const Panel& panel, const Fit& fit,
                  int decimals) {
  // Each kind has its own PathData and so its own current point: a cut after travel opens a new
  // subpath unless it begins where the last cut ended on the grid.
  PathData cuts(decimals), travel(decimals), starts(decimals);
  for (const Move& move : toolpath.Moves()) {
    (move.Kind == MoveKind::Cut ? cuts : travel).Add(move);
  }
  for (const Point& start : toolpath.StrokeStarts()) starts.AddDot(start);

  // Widths are given in pixels and divided by the scale, since the transform
  // scales them with the drawing.
  const auto width = [&](double pixels) { return ShortText(pixels / fit.Scale, 4); };
  // SVG applies the scale first and the translation second, which matches AreaX and AreaY with the
  // panel's corner added. The negative second factor turns y up into y down. The scale gets eight
  // digits because its error grows with the coordinate it multiplies.
  svg += "<g transform=\"translate(" + Px(panel.Left + fit.OffsetX) + ' ' +
         Px(panel.Top + fit.OffsetY) + ") scale(" + ShortText(fit.Scale, 8) + ' ' +
         ShortText(-fit.Scale, 8) +
         ")\" fill=\"none\" stroke-linecap=\"round\" stroke-linejoin=\"round\">\n";
  // At a scale of 5.36, the 1.4 pixel cut is written as a width of 0.2612 units, which the
  // transform brings back to 1.4 pixels. A kind without moves gets no element.
  const auto path = [&](const char* kind, const PathData& data, const char* colour, double pixels) {
    if (data.Empty()) return;
    svg += std::string("<path class=\"") + kind + "\" stroke=\"" + colour + "\" stroke-width=\"" +
           width(pixels) + "\" d=\"" + data.Text() + "\"/>\n";
  };
  // Travel below the cuts: where travel is dense, the work stays visible.
  path("travel", travel, panel.TravelColour, style::kTravelWidth);
  path("cut", cuts, style::kCutSvg, style::kCutWidth);
  // Crowded dots shrink down to half a pixel: a browser zooms the page.
  const double dot =
      std::max(style::StartDiameter(kPanelWidth * kPanelWidth,
                                    static_cast<double>(toolpath.StrokeStarts().size()), 0),
               0.5);
  // Drawn last, so the dots lie on top of the cuts. With 10000 starts the diameter is sqrt(560 *
  // 560 / 10000) / 4 = 1.4 pixels.
  path("start", starts, style::kStartSvg, dot);
  svg += "</g>\n";
}

// Only the text is escaped; attributes are pasted in as they are and must begin with a space to
// stay apart from y.
void WriteText(std::string& svg, double x, double y, const std::string& text,
               const char* attributes = "") {
  svg += "<text x=\"" + Px(x) + "\" y=\"" + Px(y) + "\"" + attributes + ">" + EscapeXml(text) +
         "</text>\n";
}

void WriteLegend(std::string& svg, double top) {
  struct Entry {
    const char* Colour;
    double Width;
    const char* Text;
  };
  const Entry entries[] = {{style::kCutSvg, style::kCutWidth, "cut (tool down)"},
                           {style::kTravelBeforeSvg, style::kTravelWidth, "travel before"},
                           {style::kTravelAfterSvg, style::kTravelWidth, "travel after"},
                           {style::kStartSvg, style::kStartDiameter, "stroke start"}};
  double x = kMargin;
  const double y = top + kLegendHeight / 2;
  for (const Entry& entry : entries) {
    // The width alone tells a dot from a line, so a line entry as wide as kStartDiameter would be
    // drawn as a dot.
    const bool dot = entry.Width == style::kStartDiameter;
    // A dot is a zero-length line with round caps, placed at x + 12, the middle of the 24 pixels
    // that a line sample takes.
    svg += "<path stroke=\"" + std::string(entry.Colour) + "\" stroke-width=\"" + Px(entry.Width) +
           "\" stroke-linecap=\"round\" d=\"M" + Px(dot ? x + 12 : x) + ' ' + Px(y) +
           (dot ? "h0" : "h24") + "\"/>\n";
    WriteText(svg, x + 32, y + 4, entry.Text, " font-size=\"12\"");
    x += 150;
  }
}

}  // namespace

std::string SvgPicture(const Toolpath& before, const Toolpath& after, std::string_view title) {
  // Bounds, grid and scale are bare numbers shared by both panels, so they mean the same length
  // only when the units agree.
  if (before.GetUnits() != after.GetUnits()) {
    throw std::invalid_argument("picture: the toolpaths before and after are in different units");
  }
  // One scale and one grid for both panels: the same cut lands on the same
  // place in each.
  Bounds bounds = DrawingBounds(before);
  bounds.Include(DrawingBounds(after));
  const int decimals = GridDecimals(bounds);
  // The probe finds the scale at the greatest height, and the panel then shrinks to the drawing. A
  // 200 x 100 drawing has 536 pixels to use each way, so its scale is 2.68 and its panel 268 + 24
  // = 292 high. Fitting again at that height keeps the scale and centres the drawing anew.
  const Fit probe = FitToArea(bounds, kPanelWidth, kMaxPanelHeight, kPanelInset);
  const double panelHeight =
      std::clamp(static_cast<double>(bounds.Height()) * probe.Scale + 2 * kPanelInset,
                 kMinPanelHeight, kMaxPanelHeight);
  const Fit fit = FitToArea(bounds, kPanelWidth, panelHeight, kPanelInset);

  const TravelSummary summary = SummarizeTravel(before, after);
  // y moves down past each heading line, and text sits on a baseline 6 pixels above it. Without a
  // title, everything below moves up by one line.
  double y = kMargin;
  const double width = 3 * kMargin + 2 * kPanelWidth;
  std::string header;
  if (!title.empty()) {
    y += kLineHeight;
    WriteText(header, kMargin, y - 6, std::string(title), " font-size=\"16\" font-weight=\"bold\"");
  }
  y += kLineHeight;
  WriteText(header, kMargin, y - 6, summary.Saving, " font-size=\"14\"");
  y += kLineHeight;
  // The extra line height above each frame holds the panel's name and travel, written at Top - 8.
  const Panel panels[2] = {
      {kMargin, y + kLineHeight, "Before", summary.Before, style::kTravelBeforeSvg},
      {2 * kMargin + kPanelWidth, y + kLineHeight, "After", summary.After, style::kTravelAfterSvg}};
  const double height = y + kLineHeight + panelHeight + kLegendHeight + kMargin;

  std::string svg;
  svg += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Px(width) + "\" height=\"" +
         Px(height) + "\" viewBox=\"0 0 " + Px(width) + ' ' + Px(height) +
         "\" font-family=\"sans-serif\">\n";
  svg += "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
  svg += header;
  const Toolpath* toolpaths[2] = {&before, &after};
  for (int i = 0; i < 2; ++i) {
    const Panel& panel = panels[i];
    svg += "<text x=\"" + Px(panel.Left) + "\" y=\"" + Px(panel.Top - 8) +
           "\" font-size=\"13\"><tspan font-weight=\"bold\">" + panel.Name + "</tspan>  " +
           EscapeXml(panel.Label) + "</text>\n";
    svg += "<rect x=\"" + Px(panel.Left) + "\" y=\"" + Px(panel.Top) + "\" width=\"" +
           Px(kPanelWidth) + "\" height=\"" + Px(panelHeight) + "\" fill=\"#ffffff\" stroke=\"" +
           style::kFrameSvg + "\"/>\n";
    // The frame is already written, so an empty toolpath keeps its panel and the layout stays the
    // same.
    if (toolpaths[i]->Empty()) {
      WriteText(svg, panel.Left + kPanelWidth / 2, panel.Top + panelHeight / 2, "nothing to draw",
                " font-size=\"13\" text-anchor=\"middle\" fill=\"#868e96\"");
      continue;
    }
    WriteDrawing(svg, *toolpaths[i], panel, fit, decimals);
  }
  // Both panels share one top and one height, so the first can place the legend for both.
  WriteLegend(svg, panels[0].Top + panelHeight);
  svg += "</svg>\n";
  return svg;
}

}  // namespace vellicor::picture
