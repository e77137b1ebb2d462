#pragma once
// The cutting moves of a program, for the writer's end-to-end tests: every
// move made with the tool down by a given rule, with what makes it that cut
// (motion, centre, feed, power, spindle, servo), in a form that does not
// change when a stroke is drawn backwards: XY moves are taken from their
// lower end (G2 and G3 swapped to match), plunges and lifts without their
// XY, since a reversed stroke plunges at its other end.
//
// This replays the program with the read stage's interpreter, so it catches
// the writer's faults (a move at another feed, in another motion mode, to a
// point written inexactly), not the interpreter's; the independent check is
// the stage that shares nothing.

#include <compare>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/ExtendedReal.h"
#include "gcode/ToolRule.h"

namespace vellicor::gcode::testing {

struct CutMove {
  Extended AX = 0, AY = 0, AZ = 0, BX = 0, BY = 0, BZ = 0;
  std::int64_t CentreA = 0, CentreB = 0;  // in nanometres of the file's unit: I J rounding aside
  int Motion = 0;
  Extended F = 0, S = 0, Servo = 0;
  int Spindle = 0;
  auto operator<=>(const CutMove&) const = default;
};

// Sorted, so two programs cut the same when their lists are equal.
std::vector<CutMove> CutMovesOf(std::string_view text, const ToolRule& rule);

}  // namespace vellicor::gcode::testing
