// The drawings of tests/gcode/styles, written the way common generators
// write them: each is read with the rule a person would choose, and only
// the strokes that really cannot move stay in place.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "ReadTestFiles.h"
#include "gcode/read/Reading.h"

namespace vellicor::gcode {
namespace {

// "strokes/groups, kept: own-last reason, ..." with 1-based lines.
std::string Summary(const Reading& r) {
  std::string text = std::to_string(r.Strokes.size()) + "/" + std::to_string(r.Groups.size()) +
                     ", kept:";
  for (const Stroke& s : r.Strokes) {
    if (s.Kept == KeptReason::Movable) continue;
    text += ' ' + std::to_string(s.OwnLine + 1) + '-' + std::to_string(s.LastLine + 1) + ' ' +
            std::string(KeptReasonText(s.Kept));
  }
  return text;
}

struct StyleCase {
  const char* File;
  const char* Rule;     // ToolRule::Reason, its start
  const char* Summary;  // Summary()
};

class StyleFiles : public ::testing::TestWithParam<StyleCase> {};

TEST_P(StyleFiles, ReadWithTheRuleAPersonSeesAndOnlyTheNeededStrokesKept) {
  const std::string text = testing::Style(GetParam().File);
  const Reading r = Read(text);
  ASSERT_FALSE(r.Refused) << r.Refused->Reason;
  EXPECT_EQ(r.Rule.Reason.substr(0, std::string(GetParam().Rule).size()), GetParam().Rule);
  EXPECT_EQ(Summary(r), GetParam().Summary);
}

constexpr const char* kZ = "Z crosses 0";
constexpr const char* kOnOff = "M3/M4 with S > 0";

INSTANTIATE_TEST_SUITE_P(
    Styles, StyleFiles,
    ::testing::Values(
        // The job's closing M05 after the last lift belongs to the tail.
        StyleCase{"carbide-create.nc", kZ, "10/2, kept:"},
        StyleCase{"estlcam-router.nc", kZ, "10/1, kept:"},
        StyleCase{"flatcam-drill.gcode", kZ, "20/5, kept:"},
        // M03 and its warm-up G4 P1 come before the first travel: the head's.
        StyleCase{"flatcam-iso.gcode", kZ, "12/1, kept:"},
        // Its first Z comes after the first XY move: the first cut's height is unknown.
        StyleCase{"fusion-grbl.nc", kZ,
                  "10/9, kept: 15-22 it relies on a feed, power or height not set before it"},
        StyleCase{"grbl-servo-m3.gcode", "M3 S.. at exactly two values", "12/1, kept:"},
        StyleCase{"inkscape-gcodetools.ngc", kZ, "12/3, kept:"},
        StyleCase{"jtech-laser.gcode", kOnOff, "15/1, kept:"},
        StyleCase{"lasergrbl-vector.nc", kOnOff, "12/1, kept:"},
        StyleCase{"lightburn-grbl.gc", "nothing else tells", "14/4, kept:"},
        StyleCase{"marlin-servo-pen.gcode", "servo commands", "12/2, kept:"},
        StyleCase{"sheetcam-plasma.tap", kOnOff, "8/2, kept:"},
        // It never sets F: the same unknown feed at every stroke.
        StyleCase{"vpype-z.gcode", kZ, "14/1, kept:"}),
    [](const auto& info) {
      std::string name = info.param.File;
      for (char& ch : name) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      }
      return name;
    });

}  // namespace
}  // namespace vellicor::gcode
