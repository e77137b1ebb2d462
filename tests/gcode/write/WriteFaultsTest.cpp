// What the writer refuses: plans that do not fit the file, and strokes that
// cannot be drawn backwards. Nothing is returned then.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WriteTestSupport.h"
#include "gcode/read/Reading.h"
#include "gcode/write/Write.h"
#include "gcode/write/WriteErrors.h"

namespace vellicor::gcode {
namespace {

const std::string kTwoStrokes =
    "G21\nG0 Z5\nG0 X0 Y0\nG1 Z-1 F300\nG1 X5 Y0\nG0 Z5\nG0 X9 Y9\nG1 Z-1\nG1 X9 Y5\nG0 Z5\n";

TEST(WriteFaults, PlansThatDoNotMatchTheGroups) {
  const Reading reading = Read(kTwoStrokes);
  ASSERT_FALSE(reading.Refused);
  ASSERT_EQ(reading.Groups.size(), 1U);
  ASSERT_EQ(reading.Groups[0].StrokeCount, 2U);

  EXPECT_THROW(Write(kTwoStrokes, reading, {}), EWritePlan);

  PlanResult twice;
  twice.Order = {0, 0};
  twice.Reversed = {false, false};
  EXPECT_THROW(Write(kTwoStrokes, reading, {twice}), EWritePlan);

  PlanResult missing;
  missing.Order = {1};
  missing.Reversed = {false};
  EXPECT_THROW(Write(kTwoStrokes, reading, {missing}), EWritePlan);

  PlanResult outOfRange;
  outOfRange.Order = {1, 2};
  outOfRange.Reversed = {false, false};
  EXPECT_THROW(Write(kTwoStrokes, reading, {outOfRange}), EWritePlan);
}

TEST(WriteFaults, ReversingAStrokeTheReaderDidNotMarkReversible) {
  Reading reading = Read(kTwoStrokes);
  ASSERT_FALSE(reading.Refused);
  ASSERT_TRUE(reading.Strokes[1].Reversible);
  reading.Strokes[1].Reversible = false;
  EXPECT_THROW(Write(kTwoStrokes, reading, testing::PlansFromText(reading, "1r,0")), EWritePlan);
}

// Strokes whose lines cannot run backwards as the same cut, each marked
// reversible by hand: the writer names the reason instead of writing them.
struct Unreversible {
  const char* Name;
  std::string Input;
  const char* Reason;  // part of the message
};

class WriteUnreversibleTest : public ::testing::TestWithParam<Unreversible> {};

TEST_P(WriteUnreversibleTest, RefusesToDrawItBackwards) {
  const std::string& input = GetParam().Input;
  Reading reading = Read(input);
  ASSERT_FALSE(reading.Refused);
  ASSERT_GE(reading.Strokes.size(), 2U);
  const Stroke& first = reading.Strokes[0];
  ASSERT_EQ(first.Kept, KeptReason::Movable);
  reading.Strokes[0].Reversible = true;
  std::string order = "0r";
  for (std::size_t k = 1; k < reading.Strokes.size(); ++k) order += "," + std::to_string(k);
  try {
    Write(input, reading, testing::PlansFromText(reading, order));
    ADD_FAILURE() << "written backwards";
  } catch (const EWritePlan& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().Reason), std::string::npos) << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, WriteUnreversibleTest,
    ::testing::Values(
        // A step down between two moves: backwards it would cut the lower
        // pass first.
        Unreversible{"depth_change_between_moves",
                     "G21\nG0 Z5\nG0 X0 Y0\nG1 Z-1 F300\nG1 X5 Y0\nG1 Z-2\nG1 X5 Y5\nG0 Z5\n"
                     "G0 X9 Y9\nG1 Z-1\nG1 X9 Y8\nG0 Z5\n",
                     "line 6 cannot be written backwards: the lines between two of its moves"},
        // Ends its moves deeper than it began them: the lift would start
        // from another depth.
        Unreversible{"ramp_down",
                     "G21\nG0 Z5\nG0 X0 Y0\nG1 Z-1 F300\nG1 X5 Y0 Z-2\nG0 Z5\n"
                     "G0 X9 Y9\nG1 Z-1\nG1 X9 Y8\nG0 Z5\n",
                     "line 5 cannot be written backwards: it ends its moves at another depth"},
        // A G word on a cutting line that changes a setting there (the arc
        // distance mode): the line written anew would lose it.
        Unreversible{"setting_on_a_cutting_line",
                     "G21\nG0 Z5\nG0 X0 Y0\nG1 Z-1 F300\nG1 X5 Y0\nG91.1 G2 X10 Y0 I2.5 J0\n"
                     "G0 Z5\nG0 X9 Y9\nG1 Z-1\nG1 X9 Y8\nG0 Z5\n",
                     "line 6 cannot be written backwards: its move carries words other than"},
        // An arc in the XZ plane.
        Unreversible{"arc_in_xz_plane",
                     "G21\nG18\nG0 Z5\nG0 X0 Y0\nG1 Z-1 F300\nG1 X1 Y0\nG2 X3 Z-1 I1 K0\nG0 Z5\n"
                     "G0 X9 Y9\nG1 Z-1\nG1 X9 Y8\nG0 Z5\n",
                     "line 7 cannot be written backwards: its arc is not in the XY plane"}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace vellicor::gcode
