#pragma once
// What each G and M code means to the check, as a table: whether it moves,
// changes the modal state the keys hold, or is a barrier no stroke may
// cross. A code the table does not know is a barrier: the check cannot say
// what it does, so nothing may move across it.

namespace vellicor::gcode::check {

// Codes are the number times ten plus its one decimal (G38.2 -> 382).
enum class Role {
  Motion,       // G0 G1 G2 G3, canned cycles G81-G89
  CancelCycle,  // G80
  Plane,        // G17 G18 G19
  Dwell,        // G4
  ArcDistance,  // G90.1 G91.1
  FeedMode,     // G93 G94 G95
  RetractMode,  // G98 G99
  Distance,     // G90 G91 (a barrier too)
  SetPosition,  // G92: the given axes read as the given values
  Home,         // G28 G30 and their .1 forms, G38.x probing: position unknown
  Machine,      // G53: the given axes move in machine coordinates
  Offset,       // G10: sets offsets, does not move
  Frame,        // G54-G59.3, G92.1-G92.3, G43.1 G43.2: the frame changes
  ToolLength,   // G43 G49: the tool length offset, along Z only
  Barrier,      // other barriers: units, cutter compensation
  Spindle,      // M3 M4 M5
  Coolant,      // M7 M8 M9
  Servo,        // M280 M300
  Harmless,     // M400 (wait for the moves), M117 M118 (messages): nothing is cut otherwise
  Stop,         // M0 M1 M2 M30 M60, M6: barriers
  Unknown,      // a barrier: the check cannot say what it does
};

Role RoleOfG(int code);
Role RoleOfM(int code);
bool IsBarrier(Role role);

}  // namespace vellicor::gcode::check
