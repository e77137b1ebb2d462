#pragma once
// Putting the machine back into the modal state a run of input lines had
// before it, so the run acts as it did in the input.
//
// Each setting that differs is written as a line of its own, in an order
// that never leaves the tool powered at a wrong value: the spindle or laser
// off first (M5), then plane, arc distance mode, feed, power, servo, the
// spindle or laser on (M3/M4, after its power), and the motion mode last.
// A setting the target does not know (never set in the input) is left as it
// is. After return, every setting asked for equals the target's; a setting
// the writer cannot restore (a servo the file never commanded, a canned
// cycle's motion mode) throws EWritePlan naming the line.

#include <cstdint>
#include <vector>

#include "gcode/read/Interpreter.h"
#include "gcode/read/MachineState.h"
#include "gcode/write/WrittenProgram.h"

namespace vellicor::gcode {

struct ModesToRestore {
  bool Motion = true;
  bool Feed = true;
  bool Power = true;     // S
  bool Switches = true;  // spindle or laser state, servo, plane, arc distance mode
};

// What a run of lines relies on of the motion mode, feed and power before it
// sets them itself: a move without a G word relies on the motion mode, a
// move other than G0 without F on the feed, a move, a dwell or a spindle
// start without S on the power. Switches are always restored.
ModesToRestore ReliedOn(const std::vector<LineMeaning>& run);

// lineIndex (0-based) names the input line the restore is for, in messages.
void RestoreModes(WrittenProgram& out, const Modes& target, const ModesToRestore& what,
                  std::uint32_t lineIndex);

}  // namespace vellicor::gcode
