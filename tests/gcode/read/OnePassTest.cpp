// A file read in one pass, under the rule its first lines foresee, reads
// exactly as in two passes: when the foresight holds (the strokes found on
// the way are kept) and when it fails (they are found again). Every example,
// fixture and style file is read with the first lines cut short enough that
// both happen, and a file long enough for the one pass by default is read
// both ways.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "ReadTestFiles.h"
#include "gcode/read/Reading.h"

namespace vellicor::gcode {
namespace {

void ExpectSameStroke(const Reading& a, const Reading& b, std::size_t k) {
  const Stroke& x = a.Strokes[k];
  const Stroke& y = b.Strokes[k];
  SCOPED_TRACE("stroke " + std::to_string(k));
  EXPECT_EQ(x.FirstLine, y.FirstLine);
  EXPECT_EQ(x.OwnLine, y.OwnLine);
  EXPECT_EQ(x.LastLine, y.LastLine);
  EXPECT_EQ(x.Kept, y.Kept);
  EXPECT_EQ(x.HasZ, y.HasZ);
  EXPECT_EQ(x.Reversible, y.Reversible);
  EXPECT_EQ(x.TravelsItself, y.TravelsItself);
  EXPECT_EQ(x.Start, y.Start);
  EXPECT_EQ(x.End, y.End);
  EXPECT_EQ(x.ApproachZ, y.ApproachZ);
  EXPECT_EQ(x.EndZ, y.EndZ);
  EXPECT_EQ(x.LowestZ, y.LowestZ);
  EXPECT_TRUE(a.Expected(x) == b.Expected(y));
}

void ExpectSameReading(const Reading& a, const Reading& b) {
  ASSERT_EQ(a.Refused.has_value(), b.Refused.has_value());
  if (a.Refused) {
    EXPECT_EQ(a.Refused->Line, b.Refused->Line);
    EXPECT_EQ(a.Refused->Reason, b.Refused->Reason);
    return;
  }
  EXPECT_EQ(a.Machine, b.Machine);
  EXPECT_EQ(a.MachineReason, b.MachineReason);
  EXPECT_EQ(a.Rule.Reason, b.Rule.Reason);
  EXPECT_EQ(a.Units, b.Units);
  EXPECT_EQ(a.Travel, b.Travel);
  EXPECT_EQ(a.Style.LowerCase, b.Style.LowerCase);
  EXPECT_EQ(a.Style.TwoDigitG, b.Style.TwoDigitG);
  EXPECT_EQ(a.Style.Spaces, b.Style.Spaces);
  EXPECT_EQ(a.Style.Decimals, b.Style.Decimals);
  EXPECT_EQ(a.Style.TrailingPoint, b.Style.TrailingPoint);
  EXPECT_EQ(a.Style.End, b.Style.End);
  EXPECT_EQ(a.Style.TravelWithG1, b.Style.TravelWithG1);
  EXPECT_EQ(a.Style.TravelFeed, b.Style.TravelFeed);
  ASSERT_EQ(a.Table.Lines.size(), b.Table.Lines.size());
  for (std::size_t i = 0; i < a.Table.Lines.size(); ++i) {
    ASSERT_EQ(a.Table.Lines[i].Role, b.Table.Lines[i].Role) << "line " << i + 1;
    ASSERT_EQ(a.Table.Lines[i].Form, b.Table.Lines[i].Form) << "line " << i + 1;
  }
  ASSERT_EQ(a.Strokes.size(), b.Strokes.size());
  for (std::size_t k = 0; k < a.Strokes.size(); ++k) ExpectSameStroke(a, b, k);
  ASSERT_EQ(a.Groups.size(), b.Groups.size());
  for (std::size_t g = 0; g < a.Groups.size(); ++g) {
    const Group& x = a.Groups[g];
    const Group& y = b.Groups[g];
    SCOPED_TRACE("group " + std::to_string(g));
    EXPECT_EQ(x.FirstLine, y.FirstLine);
    EXPECT_EQ(x.LastLine, y.LastLine);
    EXPECT_EQ(x.FirstStroke, y.FirstStroke);
    EXPECT_EQ(x.StrokeCount, y.StrokeCount);
    EXPECT_EQ(x.Barrier.has_value(), y.Barrier.has_value());
    if (x.Barrier && y.Barrier) {
      EXPECT_EQ(x.Barrier->Line, y.Barrier->Line);
      EXPECT_EQ(x.Barrier->Kind, y.Barrier->Kind);
      EXPECT_EQ(x.Barrier->ActsOnPosition, y.Barrier->ActsOnPosition);
    }
    EXPECT_EQ(x.Start, y.Start);
    EXPECT_EQ(x.Exit, y.Exit);
    EXPECT_TRUE(x.EndModal == y.EndModal);
    EXPECT_EQ(x.EndZ, y.EndZ);
    EXPECT_EQ(x.EndHasZ, y.EndHasZ);
  }
}

ReadOptions TwoPasses() {
  ReadOptions options;
  options.OnePassFrom = std::numeric_limits<std::uint32_t>::max();
  return options;
}

TEST(OnePass, ReadsEveryFileAsTwoPassesDo) {
  std::vector<std::filesystem::path> files;
  for (const char* dir :
       {VELLICOR_EXAMPLES_DIR, VELLICOR_GCODE_FIXTURES_DIR, VELLICOR_GCODE_STYLES_DIR}) {
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
      files.push_back(entry.path());
    }
  }
  ASSERT_GT(files.size(), 60U);
  int foreseenRight = 0, foreseenWrong = 0;
  for (const auto& path : files) {
    const std::string text = testing::ReadBytes(path.string());
    const Reading twice = Read(text, TwoPasses());
    // The first line (a sixty-fourth of these short files is less), the
    // first 8 and the first 20 lines foresee the rule.
    for (const std::uint32_t from : {0U, 16U, 40U}) {
      SCOPED_TRACE(path.filename().string() + " from " + std::to_string(from));
      ReadOptions once;
      once.OnePassFrom = from;
      const Reading read = Read(text, once);
      ExpectSameReading(read, twice);
      if (read.Refused) continue;
      ++(read.Passes == 1 ? foreseenRight : foreseenWrong);
    }
  }
  // Both ways were taken, so both are compared above.
  EXPECT_GT(foreseenRight, 20);
  EXPECT_GT(foreseenWrong, 20);
}

// Long enough to be read in one pass by default: a servo pen drawing whose
// rule its first lines show, then one whose start has no Z and whose
// rule it does not.
TEST(OnePass, LongFilesReadAsTwoPassesDo) {
  std::string pen = "G21\nG90\nM280 P0 S90\n";
  std::string late = "G21\nG90\n(a long header)\n";
  for (int k = 0; k < 34000; ++k) {
    const std::string x = std::to_string(k % 97), y = std::to_string(k % 89);
    pen += "G0 X" + x + " Y" + y + "\nM280 P0 S30\nG1 X" + y + " Y" + x + " F1500\nM280 P0 S90\n";
    late += k < 20000 ? "(" + x + ")\n(" + y + ")\n(-)\n(-)\n"
                      : "G0 Z5\nG0 X" + x + " Y" + y + "\nG1 Z-1 F300\nG1 X" + y + " Y" + x + "\n";
  }
  for (const std::string* text : {&pen, &late}) {
    const Reading once = Read(*text);
    ASSERT_GT(once.Table.Lines.size(), ReadOptions{}.OnePassFrom);
    EXPECT_EQ(once.Passes, text == &pen ? 1 : 2);
    EXPECT_GT(once.Strokes.size(), 10000U);
    ExpectSameReading(once, Read(*text, TwoPasses()));
  }
}

}  // namespace
}  // namespace vellicor::gcode
