// The check under the classic mode's rule: a file that follows the classic
// convention comes out the same cut; one that breaks it (a comment inside a
// stroke ends the group) is reported at the first cut that changed.

#include <gtest/gtest.h>

#include <string>

#include "EngineFixture.h"
#include "classic/Workspace.h"
#include "core/FileAccess.h"
#include "gcode/check/CheckSameCut.h"
#include "gcode/check/ClassicToolRule.h"

namespace vellicor::gcode::check {
namespace {

TEST(ClassicToolRuleTest, DownOnlyBelowTheZUpHeight) {
  const auto rule = ClassicToolRule("2.5400");
  ASSERT_TRUE(rule.has_value());
  ASSERT_TRUE(rule->ZDownAtOrBelow.has_value());
  EXPECT_LT(*rule->ZDownAtOrBelow, 2.54L);
  EXPECT_FALSE(rule->SpindleOnOff || rule->PowerOffValue || rule->ServoDownValue ||
               rule->RapidIsTravel);
  // The largest height below Z-up: a move at 2.54 - 1e-15 is down.
  EXPECT_GE(*rule->ZDownAtOrBelow, 2.54L - 1e-15L);
  EXPECT_EQ(ClassicToolRule("2,5400")->ZDownAtOrBelow, rule->ZDownAtOrBelow);
  EXPECT_FALSE(ClassicToolRule("").has_value());
  EXPECT_FALSE(ClassicToolRule("2.54 mm").has_value());
}

CheckResult RunClassicAndCheck(std::string_view input) {
  Workspace ws;
  const std::string output = vellicor::testing::RunCommands(ws, input);
  return CheckSameCut(input, output, *ClassicToolRule(ws.Edit3.Text()), CheckOptions{});
}

TEST(ClassicCheckTest, TheExampleComesOutTheSameCut) {
  const auto input = ReadFileBytes(VELLICOR_EXAMPLES_DIR "/drawing.gcode");
  const auto result = RunClassicAndCheck(input);
  EXPECT_TRUE(result.Same);
  for (const auto& d : result.Differences) {
    ADD_FAILURE() << d.Description;
  }
  EXPECT_EQ(result.CuttingMovesCompared, 18u);  // per stroke: plunge, cuts, lift
}

// The comment ends the group: both records are flushed nearest first, so
// the second stroke's first part is emitted before the first stroke, and
// the line after the comment no longer continues it.
TEST(ClassicCheckTest, ACommentInsideAStrokeChangesTheCut) {
  const std::string input = vellicor::testing::Crlf({
      "G21",
      "G90",
      "G00 Z2.5400",
      "G00 X50.0000 Y50.0000",
      "G01 Z-0.1000 F100",
      "G01 X60.0000 Y50.0000 F400",
      "G00 Z2.5400",
      "G00 X10.0000 Y10.0000",
      "G01 Z-0.1000 F100",
      "G01 X20.0000 Y10.0000 F400",
      "(corner)",
      "G01 X20.0000 Y20.0000",
      "G00 Z2.5400",
      "G00 X30.0000 Y30.0000",
      "G01 Z-0.1000 F100",
      "G01 X40.0000 Y30.0000 F400",
      "G00 Z5.0000",
      "G00 X0.0000 Y0.0000",
      "M30",
  });
  const auto result = RunClassicAndCheck(input);
  EXPECT_FALSE(result.Same);
  ASSERT_FALSE(result.Differences.empty());
  EXPECT_EQ(result.Differences.front().InputLine, 12u) << result.Differences.front().Description;
  EXPECT_NE(result.Differences.front().Description.find("G01 X20.0000 Y20.0000"),
            std::string::npos)
      << result.Differences.front().Description;
}

}  // namespace
}  // namespace vellicor::gcode::check
