#include "gcode/read/ToolState.h"

namespace vellicor::gcode {

bool SwitchesDown(const ToolRule& rule, const Modes& modal) {
  if (rule.SpindleOnOff) {
    if (!IsTurning(modal.Spindle)) return false;  // a controller starts with the spindle off
    if (modal.HasS() && !(modal.S > 0.0L)) return false;
  }
  // An S not set yet is a controller's S0.
  if (rule.PowerOffValue && !((modal.HasS() ? modal.S : 0.0L) > *rule.PowerOffValue)) return false;
  if (rule.ServoDownValue) {
    const bool known = rule.ServoByM3 ? modal.HasS() : modal.HasServo();
    const Extended value = rule.ServoByM3 ? modal.S : modal.Servo;
    if (known && value != *rule.ServoDownValue) return false;
  }
  if (rule.RapidIsTravel && modal.Motion == MotionCode::G0) return false;
  return true;
}

bool MoveIsDown(const ToolRule& rule, const MachineState& from, const MachineState& to) {
  if (!SwitchesDown(rule, to.Modal)) return false;
  if (rule.ZDownAtOrBelow) {
    const bool fromDown = from.HasZ() && from.Z <= *rule.ZDownAtOrBelow;
    const bool toDown = to.HasZ() && to.Z <= *rule.ZDownAtOrBelow;
    if (!fromDown && !toDown) return false;
  }
  return true;
}

}  // namespace vellicor::gcode
