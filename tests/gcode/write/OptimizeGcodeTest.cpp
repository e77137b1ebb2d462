// The G-code mode's whole run on the examples and on programs of every
// convention: the output reads without refusal, cuts the same moves, has no
// more tool-up travel than the input, and the counts add up.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "CutMoves.h"
#include "gcode/OptimizeGcode.h"
#include "gcode/read/Reading.h"

namespace vellicor::gcode {
namespace {

std::string FileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::filesystem::path> GcodeFiles(const char* folder) {
  std::vector<std::filesystem::path> paths;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() == ".gcode") paths.push_back(entry.path());
  }
  std::sort(paths.begin(), paths.end());
  return paths;
}

void ExpectSameCuts(const std::string& input, const GcodeOptions& options, bool expectSaving) {
  const Reading before = Read(input, options.Read);
  ASSERT_FALSE(before.Refused) << before.Refused->Reason;
  const GcodeResult result = OptimizeGcode(input, options);
  ASSERT_FALSE(result.Refused);
  // The output read with the input's own rule: a different inference on the
  // output would hide a changed cut.
  ReadOptions same = options.Read;
  same.Machine = before.Machine;
  same.Tool = before.Rule;
  const Reading after = Read(result.Output, same);
  ASSERT_FALSE(after.Refused) << after.Refused->Reason;
  EXPECT_EQ(testing::CutMovesOf(result.Output, before.Rule),
            testing::CutMovesOf(input, before.Rule));
  EXPECT_LE(after.Travel, before.Travel);
  EXPECT_LE(result.TravelAfter, result.TravelBefore);
  EXPECT_EQ(result.Strokes, before.Strokes.size());
  EXPECT_LE(result.StrokesMoved + result.StrokesReversed, 2 * result.Strokes);
  if (expectSaving) {
    EXPECT_LT(result.TravelAfter, result.TravelBefore);
    EXPECT_LT(after.Travel, before.Travel);
    EXPECT_NE(result.Output, input);
  }
  if (!result.Reverse) EXPECT_EQ(result.StrokesReversed, 0U);
}

void ExpectSameCutsEveryWay(const std::filesystem::path& path) {
  SCOPED_TRACE(path.filename().string());
  const std::string input = FileText(path);
  if (Read(input).Refused) {
    const GcodeResult result = OptimizeGcode(input);
    EXPECT_TRUE(result.Refused);
    EXPECT_TRUE(result.Output.empty());
    return;
  }
  ExpectSameCuts(input, {}, false);
  GcodeOptions reversing;
  reversing.Reverse = true;
  ExpectSameCuts(input, reversing, false);
  GcodeOptions improving;
  improving.Improve = 3;
  ExpectSameCuts(input, improving, false);
}

TEST(OptimizeGcode, ExamplesCutTheSameWithNoMoreTravel) {
  const auto examples = GcodeFiles(VELLICOR_EXAMPLES_DIR);
  ASSERT_FALSE(examples.empty());
  for (const auto& path : examples) ExpectSameCutsEveryWay(path);
}

// Fixtures of every convention the reader knows; those it refuses are
// refused by the whole run too, with nothing written.
TEST(OptimizeGcode, FixturesCutTheSameWithNoMoreTravel) {
  const auto fixtures = GcodeFiles(VELLICOR_GCODE_FIXTURES_DIR);
  ASSERT_FALSE(fixtures.empty());
  for (const auto& path : fixtures) ExpectSameCutsEveryWay(path);
}

// Pens reverse by default; the same file as a laser does not, unless asked.
TEST(OptimizeGcode, ReversalFollowsTheMachineUnlessNamed) {
  const std::string pen =
      "G21\nG0 Z5\nG0 X0 Y0\nG1 Z-1 F300\nG1 X10 Y0\nG0 Z5\nG0 X50 Y0\nG1 Z-1\nG1 X11 Y0\n"
      "G0 Z5\nG0 X60 Y0\nG1 Z-1\nG1 X61 Y0\nG0 Z5\n";
  GcodeOptions asPen;
  asPen.Read.Machine = MachineKind::Pen;
  const GcodeResult drawn = OptimizeGcode(pen, asPen);
  ASSERT_FALSE(drawn.Refused);
  EXPECT_TRUE(drawn.Reverse);
  EXPECT_GT(drawn.StrokesReversed, 0U);
  ExpectSameCuts(pen, asPen, true);

  GcodeOptions asLaser;
  asLaser.Read.Machine = MachineKind::Laser;
  const GcodeResult burnt = OptimizeGcode(pen, asLaser);
  ASSERT_FALSE(burnt.Refused);
  EXPECT_FALSE(burnt.Reverse);
  EXPECT_EQ(burnt.StrokesReversed, 0U);
  ExpectSameCuts(pen, asLaser, false);

  asLaser.Reverse = true;
  EXPECT_GT(OptimizeGcode(pen, asLaser).StrokesReversed, 0U);
}

TEST(OptimizeGcode, RefusedFileWritesNothing) {
  const GcodeResult result = OptimizeGcode("G21\nG0 X1 Y1\nG1 X2 Y2 E0.5 F100\n");
  ASSERT_TRUE(result.Refused);
  EXPECT_TRUE(result.Output.empty());
}

}  // namespace
}  // namespace vellicor::gcode
