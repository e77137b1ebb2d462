// --svg: the picture of the toolpath before and after, written beside the
// program in either mode, and never when the program is not written.

#include <string>

#include "CliFixture.h"

namespace vellicor::testing {
namespace {

class PictureFile : public CliTest {
 protected:
  // Both panels, and the cuts and travel drawn as paths in each.
  static void ExpectBothPanels(const std::string& svg) {
    EXPECT_TRUE(svg.rfind("<?xml", 0) == 0 || svg.rfind("<svg", 0) == 0) << svg.substr(0, 80);
    EXPECT_NE(svg.find(">Before"), std::string::npos);
    EXPECT_NE(svg.find(">After"), std::string::npos);
    EXPECT_EQ(Count(svg, "<path class=\"cut\""), 2U);
    EXPECT_EQ(Count(svg, "<path class=\"travel\""), 2U);
    EXPECT_NE(svg.find("</svg>"), std::string::npos);
  }

  static std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t p = text.find(part); p != std::string::npos; p = text.find(part, p + 1)) ++n;
    return n;
  }
};

TEST_F(PictureFile, ClassicModeDrawsBeforeAndAfter) {
  WriteBytes(dir_ / "drawing.gcode", ExampleInput());
  const CliOutcome outcome = Run({"--svg", "drawing.svg", "-o", "out.gcode", "drawing.gcode"});
  ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
  ExpectBothPanels(ReadBytes(dir_ / "drawing.svg"));
}

TEST_F(PictureFile, GcodeModeDrawsBeforeAndAfter) {
  WriteBytes(dir_ / "router.gcode",
             ReadBytes(fs::path(VELLICOR_EXAMPLES_DIR) / "router-arcs.gcode"));
  const CliOutcome outcome =
      Run({"--mode", "gcode", "--svg", "router.svg", "-o", "out.gcode", "router.gcode"});
  ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
  ExpectBothPanels(ReadBytes(dir_ / "router.svg"));
}

TEST_F(PictureFile, NoPictureWhenNothingIsWritten) {
  WriteBytes(dir_ / "refused.gcode", "G0 X1 Y1 Z5\nG1 Z-1 F9\nG1 X#1\n");
  const CliOutcome outcome = Run({"--mode", "gcode", "--svg", "p.svg", "refused.gcode"});
  EXPECT_EQ(outcome.exitCode, 1);
  EXPECT_FALSE(fs::exists(dir_ / "p.svg"));
}

}  // namespace
}  // namespace vellicor::testing
