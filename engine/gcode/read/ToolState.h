#pragma once
// Whether the tool is down, by a ToolRule, for one line of a program.

#include "gcode/ToolRule.h"
#include "gcode/read/MachineState.h"

namespace vellicor::gcode {

// The conditions that do not depend on Z hold in this modal state. A value
// the file has not set yet counts as down: a misread travel only costs a
// missed saving, a misread cut would move it.
bool SwitchesDown(const ToolRule& rule, const Modes& modal);

// A move from `from` to `to` is made with the tool down: the switches hold
// in to's modal state (a line's M and S words act before its motion) and,
// under a Z rule, Z is at or below the threshold at either end. An unknown
// Z is up.
bool MoveIsDown(const ToolRule& rule, const MachineState& from, const MachineState& to);

}  // namespace vellicor::gcode
