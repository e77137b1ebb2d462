// A program in, the picture's moves out: cut or travel by the tool rule,
// lines and arcs, and where the strokes start.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "gcode/ToolpathOf.h"
#include "gcode/check/ClassicToolRule.h"

namespace vellicor::gcode {
namespace {

std::string Num(Extended v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(v));
  return buffer;
}

std::string Pt(const picture::Point& p) { return Num(p.X) + "," + Num(p.Y); }

// One text per move ("cut 0,0>10,0", "travel ...", "cw 0,0>10,0@5,0") and
// per stroke start ("start 0,0"), moves first.
std::vector<std::string> Describe(const picture::Toolpath& path) {
  std::vector<std::string> out;
  for (const picture::Move& m : path.Moves()) {
    std::string kind = m.Kind == picture::MoveKind::Cut ? "cut" : "travel";
    if (m.Shape == picture::MoveShape::ArcClockwise) kind += " cw";
    if (m.Shape == picture::MoveShape::ArcCounterclockwise) kind += " ccw";
    std::string text = kind + " " + Pt(m.From) + ">" + Pt(m.To);
    if (m.IsArc()) text += "@" + Pt(m.Centre);
    out.push_back(text);
  }
  for (const picture::Point& p : path.StrokeStarts()) out.push_back("start " + Pt(p));
  return out;
}

ToolRule ZRule(Extended at) {
  ToolRule rule;
  rule.ZDownAtOrBelow = at;
  return rule;
}

ToolRule OnOffRule() {
  ToolRule rule;
  rule.SpindleOnOff = true;
  return rule;
}

struct Case {
  const char* name;
  const char* program;
  ToolRule rule;
  std::vector<std::string> expected;
};

class ToolpathTable : public ::testing::TestWithParam<Case> {};

TEST_P(ToolpathTable, DrawsWhatTheMachineDoes) {
  const Case& c = GetParam();
  EXPECT_EQ(Describe(ToolpathOf(c.program, c.rule, picture::Units::Millimetres)), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Programs, ToolpathTable,
    ::testing::Values(
        Case{"ZPenModalMoves",
             "G0 Z5\nG0 X1 Y1\nG1 Z0 F100\nX5 Y1\nY4\nG0 Z5\nG0 X9 Y9\n", ZRule(0),
             {"cut 1,1>5,1", "cut 5,1>5,4", "travel 5,4>9,9", "start 1,1"}},
        // The first move comes from an unknown XY: it is not drawn.
        Case{"UnknownStartIsNotDrawn", "G0 Z5\nG0 X1 Y1\n", ZRule(0), {}},
        Case{"ArcsAboutTheirCentre",
             "G0 X10 Y0 Z1\nG1 Z-1 F50\nG3 X0 Y10 I-10 J0\nG2 X10 Y0 R10\nG0 Z1\n", ZRule(0),
             {"cut ccw 10,0>0,10@0,0", "cut cw 0,10>10,0@0,0", "start 10,0"}},
        Case{"LaserSwitchedByM3M5",
             "G0 X0 Y0\nG0 X2 Y0\nM3 S500\nG1 X4 Y0 F900\nM5\nG0 X6 Y0\nM3 S500\nG1 X6 Y3\n",
             OnOffRule(),
             {"travel 0,0>2,0", "cut 2,0>4,0", "travel 4,0>6,0", "cut 6,0>6,3", "start 2,0",
              "start 6,0"}},
        // The classic mode's rule: down below the Z-up height, so a rapid
        // XY move at Z 0 draws.
        Case{"ClassicRuleDrawsBelowZUp",
             "G00 Z2.5400\nG00 X1 Y1\nG00 Z0\nG00 X2 Y2\nG00 Z2.5400\nG00 X0 Y0\n",
             *check::ClassicToolRule("2.5400"),
             {"cut 1,1>2,2", "travel 2,2>0,0", "start 1,1"}},
        // Lines the reader cannot take leave the picture as it was.
        Case{"UnreadableLinesAreSkipped", "G0 X0 Y0 Z1\nG1 X#1\nG1 Z-1 F9\nG1 X3\n", ZRule(0),
             {"cut 0,0>3,0", "start 0,0"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ToolpathOf, ReadsUnitsAndRuleFromTheProgram) {
  const picture::Toolpath path =
      ToolpathOf("G20\nG0 Z0.2\nG0 X1 Y1\nG1 Z-0.1 F10\nG1 X2\nG0 Z0.2\nG0 X3 Y3\n");
  EXPECT_EQ(path.GetUnits(), picture::Units::Inches);
  EXPECT_EQ(Describe(path), (std::vector<std::string>{"cut 1,1>2,1", "travel 2,1>3,3",
                                                      "start 1,1"}));
}

}  // namespace
}  // namespace vellicor::gcode
