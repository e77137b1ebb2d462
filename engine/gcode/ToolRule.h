#pragma once
// What kind of machine a G-code program drives, and the rule that tells
// tool down (cutting, drawing, burning) from tool up (travel).
//
// The reader infers both per file, or takes them from the user; the order,
// the writer and the independent check all read the same rule, so it lives
// apart from every stage. A rule may combine several conditions: the tool
// is down only while every condition that is set holds.

#include <optional>
#include <string>

#include "core/ExtendedReal.h"

namespace vellicor::gcode {

// Decides reversal and precedence later: pens may draw a stroke backwards,
// machines that cut keep the order of strokes that depend on each other.
enum class MachineKind { Pen, Laser, Plasma, Mill, Knife };

struct ToolRule {
  // Down while Z <= this height (in the file's own units).
  std::optional<Extended> ZDownAtOrBelow;
  // Down while M3 or M4 is in force with S > 0; M5 or S0 is off.
  bool SpindleOnOff = false;
  // Down while S is above this value; the lowest S of the file is off.
  std::optional<Extended> PowerOffValue;
  // Down while the pen servo is at this value (M280 P.. S.., M300 S.., or an
  // M3 S.. that moves a servo).
  std::optional<Extended> ServoDownValue;
  // The servo is driven by M3 S.. (S is its position, not a spindle's power).
  bool ServoByM3 = false;
  // Only when nothing above applies: down during G1, G2 and G3, up during G0.
  bool RapidIsTravel = false;

  // Why this rule was chosen, for --explain ("M3/M5 around every cut", ...).
  std::string Reason;
};

}  // namespace vellicor::gcode
