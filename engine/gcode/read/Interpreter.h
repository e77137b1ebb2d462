#pragma once
// The third stage: what one line does to the machine, given the state
// before it. A pure function, so the writer can replay any run of lines
// (a moved stroke, the lines after a group) from any state.
//
// Order of execution within a line follows RS-274: F, S, spindle and servo
// M codes, dwell, plane, units, distance modes, then the motion. Positions
// are absolute after the line (G91 motion is added to the position before;
// a relative move from an unknown position leaves that axis unknown).
//
// Interpret never throws. A line the mode cannot follow gets Refusal; a line
// that must end a group gets Barrier (both may be set: the refusal wins).

#include <cstdint>

#include "core/ExtendedReal.h"
#include "gcode/read/Barrier.h"
#include "gcode/read/MachineState.h"
#include "gcode/read/Words.h"

namespace vellicor::gcode {

struct LineMeaning {
  enum Effect : std::uint16_t {
    kMoves = 1,           // a motion is executed (the state's Motion, on the target below)
    kMovesXY = 2,         // ... and changes X or Y
    kMovesZ = 4,          // ... and changes Z
    kFullXY = 8,          // the line names both X and Y (an absolute move sets the whole XY)
    kSetsFeed = 16,       // F
    kSetsPower = 32,      // S
    kSetsSpindle = 64,    // M3 M4 M5
    kSetsServo = 128,     // M280 S, M300 S (a servo M3 S sets kSetsSpindle and kSetsPower)
    kDwell = 256,         // G4
    kSetsMotion = 512,    // a G word of the motion group
    kSetsPlane = 1024,    // G17 G18 G19
    kSetsArcMode = 2048,  // G90.1 G91.1
    kOtherWords = 4096,   // words other than the motion's own (G X Y Z I J K R F N)
    kExtruderZero = 8192, // an E0 word (harmless in a pen file)
    kUnknownG = 16384,    // a G code the reader does not know (G68, G51, G16...)
  };

  LineMeaning() = default;
  // Starts from the state before the line without clearing it first: this
  // runs for every line, twice.
  explicit LineMeaning(const MachineState& before) : After(before) {}

  std::uint16_t Effects = 0;
  BarrierKind Barrier = BarrierKind::None;
  const char* Refusal = nullptr;  // why the mode cannot follow this line; nullptr if it can
  // For arcs: the centre, absolute, in the plane's two axes (X Y for G17).
  Extended CentreA = 0.0L, CentreB = 0.0L;
  bool ArcByRadius = false;  // R given instead of I J K
  MachineState After;

  bool Has(Effect e) const { return (Effects & e) != 0; }
};

LineMeaning Interpret(const MachineState& before, const Words& words);

}  // namespace vellicor::gcode
