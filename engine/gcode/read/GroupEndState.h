#pragma once
// Where the input stands just after a group's last stroke: that stroke's end
// in XY, the group's end modes and height. The writer and the order both
// read on from there, through the lines after it.

#include "gcode/read/MachineState.h"
#include "gcode/read/Reading.h"

namespace vellicor::gcode {

// `group` holds at least one stroke.
inline MachineState StateAfterLastStroke(const Reading& reading, const Group& group) {
  const Stroke& last = reading.Strokes[group.FirstStroke + group.StrokeCount - 1];
  MachineState state;
  state.Modal = group.EndModal;
  state.X = last.End.X;
  state.Y = last.End.Y;
  state.Known = MachineState::kX | MachineState::kY;
  if (group.EndHasZ) {
    state.Z = group.EndZ;
    state.Known |= MachineState::kZ;
  }
  return state;
}

}  // namespace vellicor::gcode
