#include <gtest/gtest.h>

#include <string>

#include "ReadTestFiles.h"
#include "gcode/read/Explanation.h"
#include "gcode/read/ReadMessages.h"

namespace vellicor::gcode {
namespace {

TEST(Explanation, TellsMachineRuleUnitsGroupsStrokesAndTravel) {
  const std::string text = testing::Example("drill-toolchange.gcode");
  const Explanation e = Explain(Read(text), text);
  EXPECT_EQ(e.Machine, "mill");
  EXPECT_EQ(e.ToolRule, "z:0");
  EXPECT_EQ(e.Units, "mm");
  EXPECT_EQ(e.Strokes, 7U);
  EXPECT_FALSE(e.Refused);
  ASSERT_EQ(e.Groups.size(), 5U);
  EXPECT_EQ(e.Groups[2].Strokes, 4U);
  EXPECT_EQ(e.Groups[2].Kept, "");
  ASSERT_TRUE(e.Groups[0].Barrier);
  EXPECT_EQ(e.Groups[0].Barrier->Line, 6U);
  EXPECT_EQ(e.Groups[0].Barrier->Text, "T1");
  EXPECT_EQ(e.Groups[0].Barrier->Kind, "tool change");
  EXPECT_EQ(e.Barriers.size(), 5U);
  EXPECT_GT(e.Travel, 0.0L);
  const std::string shown = RenderExplanation(e);
  EXPECT_EQ(shown.substr(0, shown.find('\n', shown.find("group 1"))),
            "machine: mill (Z goes below 0 with the spindle on)\n"
            "tool rule: z:0 (Z crosses 0: down at or below Z0)\n"
            "units: mm\n"
            "strokes: 7 in 5 groups\n"
            "travel (tool up, XY): 249.501\n"
            "group 1: lines 1-6, 0 strokes; ends at line 6 (tool change): T1");
  EXPECT_NE(shown.find("group 3: lines 8-24, 4 strokes; ends at line 24 (tool change): T2\n"),
            std::string::npos);
}

TEST(Explanation, ARefusalNamesLineTextAndReason) {
  const std::string text = testing::Fixture("printer-extruder.gcode");
  const Explanation e = Explain(Read(text), text);
  ASSERT_TRUE(e.Refused);
  EXPECT_EQ(e.Refused->Line, 5U);
  EXPECT_EQ(e.Refused->Text, "G1 X10 Y10 E0.5 F1500");
  EXPECT_EQ(e.Refused->Reason, messages::kExtruder);
  EXPECT_TRUE(e.Groups.empty());
  EXPECT_TRUE(e.Machine.empty());
  EXPECT_EQ(RenderExplanation(e),
            "refused: line 5: G1 X10 Y10 E0.5 F1500: extruder (E) moves: a 3D printer's file\n");
}

}  // namespace
}  // namespace vellicor::gcode
