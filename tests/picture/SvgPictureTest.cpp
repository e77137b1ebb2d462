// The SVG picture read back as a browser would: it must parse as XML, hold
// each panel's cuts, travel and starts where the toolpath has them, draw
// arcs as arcs turning the right way, land every point where the toolpath
// puts it, and stay small on large drawings.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "PathDecoder.h"
#include "XmlTree.h"
#include "picture/PictureStyle.h"
#include "picture/SvgPicture.h"

namespace vellicor::picture {
namespace {

using picturetest::DecodePath;
using picturetest::DrawnPath;
using picturetest::ParseXml;
using picturetest::XmlElement;

constexpr MoveKind kCut = MoveKind::Cut;
constexpr MoveKind kTravel = MoveKind::Travel;

// A panel as drawn: its <g> and the paths in it, by class.
struct DrawnPanel {
  const XmlElement* group = nullptr;
  const XmlElement* Path(const std::string& kind) const {
    if (group == nullptr) return nullptr;
    for (const XmlElement* path : group->All("path")) {
      if (path->Attribute("class") == kind) return path;
    }
    return nullptr;
  }
};

// The parsed document and its two panels (a panel with nothing to draw has
// no group).
struct Drawn {
  std::unique_ptr<XmlElement> root;
  DrawnPanel before, after;
};

Drawn Draw(const Toolpath& before, const Toolpath& after, std::string_view title = "") {
  Drawn drawn;
  drawn.root = ParseXml(SvgPicture(before, after, title));
  const std::vector<const XmlElement*> groups = drawn.root->All("g");
  std::size_t next = 0;
  if (!before.Empty()) drawn.before.group = groups.at(next++);
  if (!after.Empty()) drawn.after.group = groups.at(next++);
  EXPECT_EQ(next, groups.size());
  return drawn;
}

std::string AllText(const XmlElement& root) {
  std::string text;
  for (const XmlElement* element : root.All("text")) {
    text += element->Text;
    for (const XmlElement* span : element->All("tspan")) text += span->Text;
    text += '\n';
  }
  return text;
}

// What a toolpath holds, per kind, for the table below.
struct Holds {
  bool cut, travel, starts;
};

struct KindRow {
  const char* name;
  Toolpath toolpath;
  Holds holds;
  // Failures name the row instead of dumping its bytes.
  friend void PrintTo(const KindRow& row, std::ostream* os) { *os << row.name; }
};

Toolpath Make(bool cut, bool travel, bool starts) {
  Toolpath toolpath;
  if (starts) toolpath.AddStrokeStart({0, 0});
  if (cut) toolpath.AddLine(kCut, {0, 0}, {10, 0});
  if (travel) toolpath.AddLine(kTravel, {10, 0}, {20, 5});
  return toolpath;
}

class KindRows : public ::testing::TestWithParam<KindRow> {};

// Each panel holds a path of a kind exactly when its toolpath has moves of
// that kind, whichever side it is drawn on.
TEST_P(KindRows, PathsWhereTheToolpathHasThem) {
  const KindRow& row = GetParam();
  const Toolpath other = Make(true, true, true);
  for (const bool asBefore : {true, false}) {
    SCOPED_TRACE(asBefore ? "as before" : "as after");
    const Drawn drawn = asBefore ? Draw(row.toolpath, other) : Draw(other, row.toolpath);
    const DrawnPanel& panel = asBefore ? drawn.before : drawn.after;
    EXPECT_EQ(panel.Path("cut") != nullptr, row.holds.cut);
    EXPECT_EQ(panel.Path("travel") != nullptr, row.holds.travel);
    EXPECT_EQ(panel.Path("start") != nullptr, row.holds.starts);
    const DrawnPanel& full = asBefore ? drawn.after : drawn.before;
    ASSERT_NE(full.Path("cut"), nullptr);
    ASSERT_NE(full.Path("travel"), nullptr);
    ASSERT_NE(full.Path("start"), nullptr);
    if (panel.Path("travel")) {
      EXPECT_EQ(panel.Path("travel")->Attribute("stroke"),
                asBefore ? style::kTravelBeforeSvg : style::kTravelAfterSvg);
    }
    if (panel.Path("cut")) {
      EXPECT_EQ(panel.Path("cut")->Attribute("stroke"), style::kCutSvg);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, KindRows,
    ::testing::Values(KindRow{"cutsOnly", Make(true, false, false), {true, false, false}},
                      KindRow{"travelOnly", Make(false, true, false), {false, true, false}},
                      KindRow{"startsOnly", Make(false, false, true), {false, false, true}},
                      KindRow{"all", Make(true, true, true), {true, true, true}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SvgPicture, EmptyToolpathsGiveAValidPageThatSaysSo) {
  const Drawn drawn = Draw(Toolpath(), Toolpath());
  EXPECT_TRUE(drawn.root->All("g").empty());
  const std::string text = AllText(*drawn.root);
  EXPECT_NE(text.find("nothing to draw"), std::string::npos) << text;
  EXPECT_NE(text.find("Saving: none, no travel before"), std::string::npos) << text;
}

TEST(SvgPicture, WritesTravelFiguresAndAnEscapedTitle) {
  Toolpath before(Units::Inches), after(Units::Inches);
  before.AddLine(kTravel, {0, 0}, {3, 4});
  before.AddLine(kTravel, {3, 4}, {3, 0});
  after.AddLine(kTravel, {0, 0}, {0.75L, 1});
  const std::string title = "a<b & \"c\" \xFF.gcode";
  const Drawn drawn = Draw(before, after, title);
  const std::string text = AllText(*drawn.root);
  EXPECT_NE(text.find("a<b & \"c\" \xEF\xBF\xBD.gcode"), std::string::npos) << text;
  EXPECT_NE(text.find("Travel before: 9.0000 in"), std::string::npos) << text;
  EXPECT_NE(text.find("Travel after: 1.2500 in"), std::string::npos) << text;
  EXPECT_NE(text.find("Saving: 7.7500 in (86.1 %)"), std::string::npos) << text;
}

TEST(SvgPicture, RefusesToolpathsInDifferentUnits) {
  EXPECT_THROW(SvgPicture(Toolpath(Units::Millimetres), Toolpath(Units::Inches), ""),
               std::invalid_argument);
}

// One arc per row, drawn alone: the SVG arcs it becomes, with their flags.
struct ArcRow {
  const char* name;
  MoveShape shape;
  Point from, to, centre;
  int arcs;  // SVG arcs drawn
  bool large, sweep;
  // Failures name the row instead of dumping its bytes.
  friend void PrintTo(const ArcRow& row, std::ostream* os) { *os << row.name; }
};

class SvgArcRows : public ::testing::TestWithParam<ArcRow> {};

TEST_P(SvgArcRows, DrawnAsArcsTurningTheMachinesWay) {
  const ArcRow& row = GetParam();
  Toolpath toolpath;
  toolpath.AddArc(kCut, row.shape, row.from, row.to, row.centre);
  const Drawn drawn = Draw(toolpath, toolpath);
  const DrawnPath path = DecodePath(drawn.before.Path("cut")->Attribute("d"));
  ASSERT_EQ(static_cast<int>(path.Segments.size()), row.arcs);
  const double radius = std::hypot(static_cast<double>(row.from.X - row.centre.X),
                                   static_cast<double>(row.from.Y - row.centre.Y));
  for (const auto& segment : path.Segments) {
    EXPECT_EQ(segment.Command, 'a');
    EXPECT_NEAR(segment.Radius, radius, 1e-3);
    EXPECT_EQ(segment.Large, row.large);
    // The path data keeps the machine's y axis (the panel's transform flips
    // it), so counterclockwise is the positive, "1", sweep.
    EXPECT_EQ(segment.Sweep, row.sweep);
  }
  EXPECT_NEAR(path.Segments.front().FromX, static_cast<double>(row.from.X), 1e-3);
  EXPECT_NEAR(path.Segments.front().FromY, static_cast<double>(row.from.Y), 1e-3);
  EXPECT_NEAR(path.Segments.back().ToX, static_cast<double>(row.to.X), 1e-3);
  EXPECT_NEAR(path.Segments.back().ToY, static_cast<double>(row.to.Y), 1e-3);
}

constexpr MoveShape kCw = MoveShape::ArcClockwise;
constexpr MoveShape kCcw = MoveShape::ArcCounterclockwise;

INSTANTIATE_TEST_SUITE_P(
    Arcs, SvgArcRows,
    ::testing::Values(ArcRow{"ccwQuarter", kCcw, {10, 0}, {0, 10}, {0, 0}, 1, false, true},
                      ArcRow{"cwQuarter", kCw, {0, 10}, {10, 0}, {0, 0}, 1, false, false},
                      ArcRow{"ccwThreeQuarters", kCcw, {0, 10}, {10, 0}, {0, 0}, 1, true, true},
                      ArcRow{"cwThreeQuarters", kCw, {10, 0}, {0, 10}, {0, 0}, 1, true, false},
                      ArcRow{"ccwFullCircle", kCcw, {15, 5}, {15, 5}, {10, 5}, 2, false, true},
                      ArcRow{"cwFullCircle", kCw, {15, 5}, {15, 5}, {10, 5}, 2, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A pseudo-random drawing: strokes of a few joined cuts (lines and arcs),
// tool-up travel between them, a start per stroke.
Toolpath Scatter(int strokes, int cutsPerStroke, Extended size, std::uint32_t seed) {
  Toolpath toolpath;
  toolpath.Reserve(static_cast<std::size_t>(strokes) * (cutsPerStroke + 1));
  const auto next = [&seed, size] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<Extended>(seed >> 8) / (1u << 24) * size;
  };
  Point at{0, 0};
  for (int s = 0; s < strokes; ++s) {
    const Point start{next(), next()};
    toolpath.AddLine(kTravel, at, start);
    toolpath.AddStrokeStart(start);
    at = start;
    for (int c = 0; c < cutsPerStroke; ++c) {
      const Point to{at.X + next() / 50, at.Y - next() / 50};
      if (c % 3 == 2) {
        const Point centre{(at.X + to.X) / 2, (at.Y + to.Y) / 2};
        toolpath.AddArc(kCut, c % 2 ? kCw : kCcw, at, to, centre);
      } else {
        toolpath.AddLine(kCut, at, to);
      }
      at = to;
    }
  }
  return toolpath;
}

// The panel's transform, "translate(tx ty) scale(sx sy)", applied.
struct Transform {
  double tx = 0, ty = 0, sx = 1, sy = 1;
  explicit Transform(const std::string& text) {
    if (std::sscanf(text.c_str(), "translate(%lf %lf) scale(%lf %lf)", &tx, &ty, &sx, &sy) != 4) {
      throw std::runtime_error("unexpected transform " + text);
    }
  }
  double X(double x) const { return tx + sx * x; }
  double Y(double y) const { return ty + sy * y; }
};

// Every move's ends, read back from the merged relative path data, are the
// toolpath's to the grid's rounding, in order; every start is a dot; and on
// the page, y is flipped and everything lies inside the panel's frame.
TEST(SvgPicture, DrawsEveryMoveWhereTheToolpathPutsIt) {
  const Toolpath before = Scatter(300, 5, 250, 7);
  const Toolpath after = Scatter(300, 4, 250, 11);
  const Drawn drawn = Draw(before, after);
  const std::vector<const XmlElement*> frames = drawn.root->All("rect");
  ASSERT_EQ(frames.size(), 3u);  // the page, then a frame per panel
  int panelIndex = 0;
  for (const auto* toolpath : {&before, &after}) {
    SCOPED_TRACE(panelIndex);
    const DrawnPanel& panel = panelIndex == 0 ? drawn.before : drawn.after;
    const XmlElement& frame = *frames[1 + panelIndex++];
    for (const MoveKind kind : {kCut, kTravel}) {
      const DrawnPath path =
          DecodePath(panel.Path(kind == kCut ? "cut" : "travel")->Attribute("d"));
      std::vector<Move> moves;
      for (const Move& move : toolpath->Moves()) {
        if (move.Kind == kind) moves.push_back(move);
      }
      ASSERT_EQ(path.Segments.size(), moves.size());
      for (std::size_t i = 0; i < moves.size(); ++i) {
        ASSERT_NEAR(path.Segments[i].FromX, static_cast<double>(moves[i].From.X), 1e-3) << i;
        ASSERT_NEAR(path.Segments[i].FromY, static_cast<double>(moves[i].From.Y), 1e-3) << i;
        ASSERT_NEAR(path.Segments[i].ToX, static_cast<double>(moves[i].To.X), 1e-3) << i;
        ASSERT_NEAR(path.Segments[i].ToY, static_cast<double>(moves[i].To.Y), 1e-3) << i;
        ASSERT_EQ(path.Segments[i].Command, moves[i].IsArc() ? 'a' : 'l') << i;
      }
      // Joined cuts continue one subpath: a new one per stroke, not per
      // move. No travel move here starts where the last travel ended.
      EXPECT_EQ(path.Subpaths, 300);
    }
    const DrawnPath starts = DecodePath(panel.Path("start")->Attribute("d"));
    ASSERT_EQ(starts.Dots.size(), toolpath->StrokeStarts().size());
    const Transform transform(panel.group->Attribute("transform"));
    EXPECT_LT(transform.sy, 0);
    const double left = std::stod(frame.Attribute("x")), top = std::stod(frame.Attribute("y"));
    const double right = left + std::stod(frame.Attribute("width"));
    const double bottom = top + std::stod(frame.Attribute("height"));
    for (std::size_t i = 0; i < starts.Dots.size(); ++i) {
      const Point& start = toolpath->StrokeStarts()[i];
      EXPECT_NEAR(starts.Dots[i].first, static_cast<double>(start.X), 1e-3);
      EXPECT_NEAR(starts.Dots[i].second, static_cast<double>(start.Y), 1e-3);
      const double x = transform.X(starts.Dots[i].first), y = transform.Y(starts.Dots[i].second);
      EXPECT_TRUE(x > left && x < right && y > top && y < bottom) << x << ", " << y;
    }
  }
}

// Large drawings: a merged path per kind, a few bytes per move.
TEST(SvgPicture, AHundredThousandMovesStaySmall) {
  const Toolpath before = Scatter(20000, 4, 300, 3);
  const Toolpath after = Scatter(20000, 4, 300, 5);
  ASSERT_EQ(before.Moves().size(), 100000u);
  const std::string svg = SvgPicture(before, after, "large");
  const double bytesPerMove = static_cast<double>(svg.size()) / 200000;
  EXPECT_LT(bytesPerMove, 32) << svg.size() << " bytes";
  std::printf("100,000 moves per panel: %zu bytes, %.1f bytes per move\n", svg.size(),
              bytesPerMove);
  const Drawn drawn = Draw(before, after);
  EXPECT_EQ(drawn.root->All("path").size(), 3u * 2 + 4);  // 3 per panel, 4 in the legend
}

}  // namespace
}  // namespace vellicor::picture
