#pragma once
// Whether the tool is down, by a ToolRule, for one line of a program. Asked
// several times for every line read, so defined here, where it is inlined.

#include "gcode/ToolRule.h"
#include "gcode/read/MachineState.h"

namespace vellicor::gcode {

// The conditions that do not depend on Z hold in this modal state. A value
// the file has not set yet counts as down: a misread travel only costs a
// missed saving, a misread cut would move it.
inline bool SwitchesDown(const ToolRule& rule, const Modes& modal) {
  if (rule.SpindleOnOff) {
    if (!IsTurning(modal.Spindle)) return false;  // a controller starts with the spindle off
    if (modal.HasS() && !(modal.S > 0.0L)) return false;
  }
  // An S not set yet is a controller's S0.
  if (rule.PowerOffValue && !((modal.HasS() ? modal.S : 0.0L) > *rule.PowerOffValue)) return false;
  if (rule.ServoDownValue) {
    // A servo moved by M3 goes to the S in force only while M3 or M4 is.
    const bool known =
        rule.ServoByM3 ? modal.HasS() && IsTurning(modal.Spindle) : modal.HasServo();
    const Extended value = rule.ServoByM3 ? modal.S : modal.Servo;
    if (known && value != *rule.ServoDownValue) return false;
  }
  if (rule.RapidIsTravel && modal.Motion == MotionCode::G0) return false;
  return true;
}

// A move from `from` to `to` is made with the tool down: the switches hold
// in to's modal state (a line's M and S words act before its motion) and,
// under a Z rule, Z is at or below the threshold at either end. An unknown
// Z is up.
inline bool MoveIsDown(const ToolRule& rule, const MachineState& from, const MachineState& to) {
  if (!SwitchesDown(rule, to.Modal)) return false;
  if (rule.ZDownAtOrBelow) {
    const bool fromDown = from.HasZ() && from.Z <= *rule.ZDownAtOrBelow;
    const bool toDown = to.HasZ() && to.Z <= *rule.ZDownAtOrBelow;
    if (!fromDown && !toDown) return false;
  }
  return true;
}

}  // namespace vellicor::gcode
