// The check must catch every way a reordering can change the cut, and must
// not cry wolf over the ways a correct one changes the file: each row is an
// input in a real generator's style and an output written by hand.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "CheckFixtures.h"
#include "gcode/check/CheckSameCut.h"

namespace vellicor::gcode::check {
namespace {

namespace fx = fixtures;

// The output with each (from, to) replaced once, in order; a fixture whose
// edit does not apply is a broken row, not a passing one.
std::string Edited(std::string_view base,
                   std::initializer_list<std::pair<std::string_view, std::string_view>> edits) {
  std::string text(base);
  for (const auto& [from, to] : edits) {
    const auto at = text.find(from);
    if (at == std::string::npos) {
      ADD_FAILURE() << "edit does not apply: " << from;
      continue;
    }
    text.replace(at, from.size(), to);
  }
  return text;
}

std::string WithCrlf(std::string_view text) {
  std::string out = "\xEF\xBB\xBF";
  for (const char c : text) {
    out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  }
  return out;
}

// A mill whose first stroke is plunged right after the tool length offset
// (Fanuc-style posts): the offset moves Z only, so X and Y stay known and the
// stroke may move; a work offset (G55) changes every axis, so it may not.
constexpr std::string_view kToolLengthMill =
    "G21 G90\nT1 M6\nS12000 M3\nG0 X60 Y10\nG43 Z5 H1\nG1 Z-1 F200\nG1 X70 Y10 F600\n"
    "G0 Z5\nG0 X10 Y10\nG1 Z-1 F200\nG1 X20 Y10 F600\nG0 Z5\nM5\nM30\n";
constexpr std::string_view kToolLengthMillMoved =
    "G21 G90\nT1 M6\nS12000 M3\nG0 X60 Y10\nG43 Z5 H1\nG0 X10 Y10\nG1 Z-1 F200\n"
    "G1 X20 Y10 F600\nG0 Z5\nG0 X60 Y10\nG1 Z-1 F200\nG1 X70 Y10 F600\nG0 Z5\nM5\nM30\n";

// A group whose strokes lift to different heights, then a new origin taken
// where the machine stands.
constexpr std::string_view kOriginAfterGroup =
    "G21\nG90\nG0 Z5\nG0 X50 Y0\nG1 Z-1 F100\nG1 X60 Y0 F500\nG0 Z5\nG0 X0 Y0\nG1 Z-1 F100\n"
    "G1 X10 Y0 F500\nG0 Z2\nG0 X100 Y100\nG92 X0 Y0 Z0\nG0 X5 Y5\nG1 Z-3 F100\n"
    "G1 X10 Y5 F500\nG0 Z0\nM2\n";

struct Row {
  const char* Name;
  std::string_view Input;
  ToolRule Rule;
  bool Reversal;
  std::string Output;
  // Expected: same, or the first difference's lines and a part of its text.
  bool Same;
  std::uint64_t InputLine = 0;
  std::uint64_t OutputLine = 0;
  const char* Says = "";
};

// Two strokes, then a grbl jog relative to where the second ended.
constexpr std::string_view kJogAfterStrokes =
    "G21\nG90\nG0 Z5\nG0 X20 Y20\nG1 Z-1 F200\nG1 X50 Y20 F800\nG0 Z5\nG0 X25 Y30\n"
    "G1 Z-1 F200\nG1 X50 Y30 F800\nG0 Z5\n$J=G91 X-10 Y-10 F2000\nG1 Z-1 F200\n"
    "G1 X170 Y70 F800\nG0 Z5\nM2\n";

// A rotation about the point where it runs ("G68 R45." names no centre).
constexpr std::string_view kRotateAfterStrokes =
    "G21\nG90\nG0 Z5\nG0 X20 Y20\nG1 Z-1 F200\nG1 X50 Y20 F800\nG0 Z5\nG0 X25 Y30\n"
    "G1 Z-1 F200\nG1 X50 Y30 F800\nG0 Z5\nG68 R45.\nG0 X0 Y0\nG1 Z-1 F200\n"
    "G1 X10 Y0 F800\nG0 Z5\nG69\nM2\n";

// A servo pen lowered by Z as well (grbl servo on M3, Z at 0 to draw).
constexpr std::string_view kZPlungeServoLift =
    "G21\nG90\nM3 S30\nG0 Z1\nG0 X10 Y10\nG0 Z0\nG1 X20 Y10 F1000\nM3 S90\nG0 Z1\n"
    "G0 X50 Y50\nM2\n";

ToolRule ServoAndZRule() {
  ToolRule rule;
  rule.ServoDownValue = 30.0L;
  rule.ServoByM3 = true;
  rule.ZDownAtOrBelow = 0.0L;
  return rule;
}

std::vector<Row> Rows() {
  static const std::string workOffsetMill = Edited(kToolLengthMill, {{"G43 Z5 H1", "G55 Z5"}});
  static const std::string sameOffsetMill =
      Edited(kToolLengthMill, {{"G21 G90", "G21 G90 G54"}, {"G43 Z5 H1", "G54 Z5"}});
  return {
      // Correct outputs.
      {"ServoPenUnchanged", fx::kServoPen, fx::ServoRule(), false, std::string(fx::kServoPen),
       true},
      {"ServoPenMovedWithTravelRewrittenAndG1Restored", fx::kServoPen, fx::ServoRule(), false,
       std::string(fx::kServoPenMoved), true},
      {"ServoPenReversedWhereAllowed", fx::kServoPen, fx::ServoRule(), true,
       std::string(fx::kServoPenReversed), true},
      {"LaserMovedWithFeedRestored", fx::kOnOffLaser, fx::OnOffRule(), false,
       std::string(fx::kOnOffLaserMoved), true},
      {"LaserMovedWithCrlfAndByteOrderMark", fx::kOnOffLaser, fx::OnOffRule(), false,
       WithCrlf(fx::kOnOffLaserMoved), true},
      {"PowerLaserMoved", fx::kPowerLaser, fx::PowerRule(), false,
       std::string(fx::kPowerLaserMoved), true},
      {"RouterMovedWithSpindleRestated", fx::kRouter, fx::ZRule(), false,
       std::string(fx::kRouterMoved), true},
      {"ZPenReversedWithArcOffsetsWrittenAnew", fx::kZPen, fx::ZRule(), true,
       std::string(fx::kZPenReversed), true},
      {"DrillHolesReorderedWithinTheirTool", fx::kDrill, fx::ZRule(), false,
       std::string(fx::kDrillMoved), true},
      {"RadiusArcsReversed", fx::kRadiusArcs, fx::ZRule(), true,
       std::string(fx::kRadiusArcsReversed), true},
      {"CannedCycleHolesReordered", fx::kCycleDrill, fx::ZRule(), false,
       std::string(fx::kCycleDrillMoved), true},
      {"FirstStrokeAfterToolLengthOffsetMoved", kToolLengthMill, fx::ZRule(), false,
       std::string(kToolLengthMillMoved), true},
      // The work frame in force named again ("G54" at every operation's
      // start, as CAM posts write it) moves nothing: the stroke after it may
      // move as after any other line.
      {"FirstStrokeAfterTheSameWorkOffsetMoved", sameOffsetMill, fx::ZRule(), false,
       Edited(kToolLengthMillMoved, {{"G21 G90", "G21 G90 G54"}, {"G43 Z5 H1", "G54 Z5"}}),
       true},
      // A second "G21" in a millimetre program changes nothing: it may go
      // with the stroke it stood before.
      {"RepeatedUnitsLineMovedWithAStroke",
       "G21\nG90\nG0 X1 Y1\nS90\nG1 X5 Y1 F2000\nS1\nG21\nG0 X40 Y40\nS90\nG1 X44 Y40\nS1\n"
       "G0 X6 Y2\nS90\nG1 X9 Y2\nS1\nM2\n",
       fx::PowerRule(), false,
       "G21\nG90\nG0 X1 Y1\nS90\nG1 X5 Y1 F2000\nS1\nG0 X6 Y2\nS90\nG1 X9 Y2\nS1\nG21\n"
       "G0 X40 Y40\nS90\nG1 X44 Y40\nS1\nM2\n",
       true},
      // The S an M3 runs at is the one in force, whether it stands on the
      // M3's line or was restored on a line of its own before it.
      {"PowerRestoredBeforeABareM3",
       "G21\nG90\nM5\nG0 X0 Y0\nM3 S500\nG1 X10 Y0 F1000\nM5\nG0 X20 Y0\nM3\nG1 X30 Y0\nM5\n",
       fx::OnOffRule(), false,
       "G21\nG90\nM5\nG0 X20 Y0\nS500\nF1000\nM3\nG1 X30 Y0\nM5\nG0 X0 Y0\nM3 S500\n"
       "G1 X10 Y0 F1000\nM5\n",
       true},
      // A lift from below every tool-up height of the input: the move that
      // brought the tool there (a cut that ends above the rule) is the
      // input's own, and the lift only goes up from it.
      {"LiftFromWhereALastCutEndedLow",
       "G21\nG90\nG0 Z5\nG0 X0 Y0\nG1 Z-1 F100\nG1 X10 Y0\nG0 Z5\nG0 X20 Y0\nG1 Z-1\n"
       "G1 X30 Y0\nG0 Z0.5 X0 Y0\nM2\n",
       fx::ZRule(), false,
       "G21\nG90\nG0 Z5\nG0 X20 Y0\nG1 Z-1 F100\nG1 X30 Y0\nG0 Z0.5 X0 Y0\nG0 Z5\nG0 X0 Y0\n"
       "G1 Z-1 F100\nG1 X10 Y0\nG0 Z5\nM2\n",
       true},

      // Lowered by Z, lifted by the servo: drawn backwards, the plunge is
      // made where the input's lift was, and the lift where its plunge was.
      {"PlungedByZLiftedByServoReversed", kZPlungeServoLift, ServoAndZRule(), true,
       Edited(kZPlungeServoLift, {{"G0 X10 Y10\n", "G0 X20 Y10\n"},
                                  {"G1 X20 Y10 F1000", "G1 X10 Y10 F1000"}}),
       true},
      // Wrong outputs.
      // A relative jog after a stroke moved elsewhere: it starts, and so the
      // cut after it, from another place (the check read both as unknown).
      {"JogFromAnotherStrokesEnd", kJogAfterStrokes, fx::ZRule(), false,
       Edited(kJogAfterStrokes,
              {{"G0 X20 Y20\nG1 Z-1 F200\nG1 X50 Y20 F800\nG0 Z5\n", ""},
               {"G1 X50 Y30 F800\nG0 Z5\n",
                "G1 X50 Y30 F800\nG0 Z5\nG0 X20 Y20\nG1 Z-1 F200\nG1 X50 Y20 F800\nG0 Z5\n"}}),
       false, 12, 12, "$J=G91"},
      // The same for a rotation about the point it runs at: a G code the
      // check does not know runs where it stands.
      {"RotationAboutAnotherStrokesEnd", kRotateAfterStrokes, fx::ZRule(), false,
       Edited(kRotateAfterStrokes,
              {{"G0 X20 Y20\nG1 Z-1 F200\nG1 X50 Y20 F800\nG0 Z5\n", ""},
               {"G1 X50 Y30 F800\nG0 Z5\n",
                "G1 X50 Y30 F800\nG0 Z5\nG0 X20 Y20\nG1 Z-1 F200\nG1 X50 Y20 F800\nG0 Z5\n"}}),
       false, 12, 12, "barrier order differs"},
      {"ReversedPlungeToAnotherDepth", kZPlungeServoLift, ServoAndZRule(), true,
       Edited(kZPlungeServoLift, {{"G0 X10 Y10\nG0 Z0\n", "G0 X20 Y10\nG0 Z-0.5\n"},
                                  {"G1 X20 Y10 F1000", "G1 X10 Y10 F1000"}}),
       false, 7, 7, "cutting move changed"},
      {"CutLineDropped", fx::kOnOffLaser, fx::OnOffRule(), false,
       Edited(fx::kOnOffLaserMoved, {{"G1 X20.000 Y20.000\n", ""}}), false, 7, 0,
       "input line 7 \"G1 X20.000 Y20.000\" is missing"},
      {"CoordinateChangedByOneThousandth", fx::kOnOffLaser, fx::OnOffRule(), false,
       Edited(fx::kOnOffLaserMoved, {{"G1 X20.000 Y10.000 F1000", "G1 X20.001 Y10.000 F1000"}}),
       false, 6, 6, "cutting move changed"},
      {"FeedNotRestoredForAMovedStroke", fx::kOnOffLaser, fx::OnOffRule(), false,
       Edited(fx::kOnOffLaserMoved, {{"F1200\n", ""}}), false, 17, 12, "cutting move changed"},
      {"FeedValueChanged", fx::kRouter, fx::ZRule(), false,
       Edited(fx::kRouterMoved, {{"X70 Y60 F800", "X70 Y60 F850"}}), false, 11, 16,
       "cutting move changed"},
      {"StrokeMovedAcrossAToolChange", fx::kDrill, fx::ZRule(), false,
       Edited(fx::kDrillMoved, {{"G0 X12 Y12\nG1 Z-2 F100\nG0 Z2\n", ""},
                                {"T2 M6\n", "T2 M6\nG0 X12 Y12\nG1 Z-2 F100\nG0 Z2\n"}}),
       false, 15, 16, "cutting move changed"},
      {"ReversedArcWithG2AndG3NotSwapped", fx::kZPen, fx::ZRule(), true,
       Edited(fx::kZPenReversed, {{"G3 X0.100", "G2 X0.100"}}), false, 6, 7,
       "cutting move changed"},
      {"ReversedArcCentreOffByOneThousandth", fx::kZPen, fx::ZRule(), true,
       Edited(fx::kZPenReversed, {{"I-0.100", "I-0.101"}}), false, 6, 7,
       "cutting move changed"},
      {"ReversedWhereReversalWasOff", fx::kServoPen, fx::ServoRule(), false,
       std::string(fx::kServoPenReversed), false, 11, 11, "cutting move changed"},
      {"MovedStrokeFirstMoveRunsAsG0", fx::kServoPen, fx::ServoRule(), false,
       Edited(fx::kServoPenMoved, {{"G1\n", ""}, {"G1\n", ""}}), false, 11, 11,
       "cutting move changed"},
      {"TravelBelowTheSafeHeight", fx::kRouter, fx::ZRule(), false,
       Edited(fx::kRouterMoved, {{"G0 X22 Y40\n", "G0 Z1\nG0 X22 Y40\nG0 Z5\n"}}), false, 0, 9,
       "goes down to Z1"},
      {"CommentDropped", fx::kOnOffLaser, fx::OnOffRule(), false,
       Edited(fx::kOnOffLaserMoved, {{"(cut 2)\n", ""}}), false, 9, 0,
       "input line 9 \"(cut 2)\" is missing"},
      {"UnknownLineAdded", fx::kOnOffLaser, fx::OnOffRule(), false,
       Edited(fx::kOnOffLaserMoved, {{"M5\n(cut 3)\n", "M5\nM42 P5 S1\n(cut 3)\n"}}), false, 0, 9,
       "barrier output line 9 \"M42 P5 S1\" was added"},
      {"CoolantLineAddedRestoresNoState", fx::kOnOffLaser, fx::OnOffRule(), false,
       Edited(fx::kOnOffLaserMoved, {{"M5\n(cut 3)\n", "M5\nM8\n(cut 3)\n"}}), false, 0, 9,
       "output line 9 \"M8\" was added"},
      {"PowerLineOfAMovedStrokeDropped", fx::kPowerLaser, fx::PowerRule(), false,
       Edited(fx::kPowerLaserMoved, {{"G0 X2 Y6\nS90\n", "G0 X2 Y6\n"}}), false, 15, 0,
       "input line 15 \"G1 X3 Y6\" is missing"},
      {"ReversedArcRadiusSignFlipped", fx::kRadiusArcs, fx::ZRule(), true,
       Edited(fx::kRadiusArcsReversed, {{"R-5", "R5"}}), false, 6, 5, "cutting move changed"},
      {"CannedCycleHoleDropped", fx::kCycleDrill, fx::ZRule(), false,
       Edited(fx::kCycleDrillMoved, {{"X12 Y12\n", ""}}), false, 7, 0,
       "cutting move at input line 7 \"X12 Y12\" is missing"},
      {"CannedCycleDepthChanged", fx::kCycleDrill, fx::ZRule(), false,
       Edited(fx::kCycleDrillMoved, {{"Z-2 F100", "Z-2.1 F100"}}), false, 5, 0,
       "input line 5 \"G81 R1 Z-2 F100 X10 Y10\" is missing"},
      {"FirstStrokeAfterWorkOffsetMoved", workOffsetMill, fx::ZRule(), false,
       Edited(kToolLengthMillMoved, {{"G43 Z5 H1", "G55 Z5"}}), false, 6, 12,
       "cutting move changed"},
      // "G92 Z0" takes the height the machine stands at as the new zero: run
      // at Z5 instead of Z2, every cut after it lies 3 mm higher, though its
      // words read the same.
      {"OriginSetAtAnotherHeight", kOriginAfterGroup, fx::ZRule(), false,
       Edited(kOriginAfterGroup, {{"G1 X10 Y0 F500\nG0 Z2\n", "G1 X10 Y0 F500\nG0 Z5\n"}}),
       false, 13, 13, "barrier"},
      {"ToolChangeLineDropped", fx::kDrill, fx::ZRule(), false,
       Edited(fx::kDrillMoved, {{"T2 M6\n", ""}}), false, 17, 0,
       "barrier input line 17 \"T2 M6\" is missing"},
  };
}

class CheckSameCutTest : public ::testing::TestWithParam<Row> {};

TEST_P(CheckSameCutTest, JudgesTheOutput) {
  const Row& row = GetParam();
  CheckOptions options;
  options.ReversalAllowed = row.Reversal;
  const auto result = CheckSameCut(row.Input, row.Output, row.Rule, options);
  if (row.Same) {
    EXPECT_TRUE(result.Same);
    EXPECT_TRUE(result.Differences.empty());
    for (const auto& d : result.Differences) {
      ADD_FAILURE() << d.InputLine << "/" << d.OutputLine << ": " << d.Description;
    }
    EXPECT_GT(result.CuttingMovesCompared, 0u);
    return;
  }
  EXPECT_FALSE(result.Same);
  ASSERT_FALSE(result.Differences.empty());
  const auto& first = result.Differences.front();
  EXPECT_EQ(first.InputLine, row.InputLine) << first.Description;
  EXPECT_EQ(first.OutputLine, row.OutputLine) << first.Description;
  EXPECT_NE(first.Description.find(row.Says), std::string::npos) << first.Description;
}

INSTANTIATE_TEST_SUITE_P(Outputs, CheckSameCutTest, ::testing::ValuesIn(Rows()),
                         [](const auto& info) { return std::string(info.param.Name); });

// The travel each side makes as the check reads it: tool-up XY moves between
// known points only (the first, from where the machine stands unknown, is
// not measured), arcs by their chord.
TEST(CheckSameCutTravel, MeasuresEachSidesToolUpTravel) {
  const std::string input =
      "G21\nG90\nG0 Z5\nG0 X0 Y0\nG1 Z-1 F100\nG1 X10 Y0\nG0 Z5\nG0 X10 Y20\nG1 Z-1\n"
      "G1 X20 Y20\nG0 Z5\nG0 X0 Y0\nM2\n";
  // The same two strokes in the other order, ending where the input does.
  const std::string output =
      "G21\nG90\nG0 Z5\nG0 X10 Y20\nG1 Z-1 F100\nG1 X20 Y20\nG0 Z5\nG0 X0 Y0\nG1 Z-1\n"
      "G1 X10 Y0\nG0 Z5\nG0 X0 Y0\nM2\n";
  const auto result = CheckSameCut(input, output, fx::ZRule(), CheckOptions{});
  EXPECT_TRUE(result.Same);
  // Input: (10,0) to (10,20) is 20, (20,20) to (0,0) is 28.28...
  EXPECT_NEAR(static_cast<double>(result.InputTravel), 20.0 + std::sqrt(800.0), 1e-9);
  // Output: (20,20) to (0,0), then (10,0) to (0,0).
  EXPECT_NEAR(static_cast<double>(result.OutputTravel), std::sqrt(800.0) + 10.0, 1e-9);
}

}  // namespace
}  // namespace vellicor::gcode::check
