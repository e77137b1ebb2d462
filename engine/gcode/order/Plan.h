#pragma once
// The order stage's contract: the strokes of one group, as geometry only, in;
// the order to write them in, and which to draw backwards, out.
//
// The reader decides what a stroke is and which strokes may move at all: a
// stroke that must stay where it is (first or last, or whose state cannot be
// restored) is put in a group of its own, so every stroke of a group may go
// anywhere within it, subject only to the precedence this stage finds.
//
// All coordinates are in the file's own units. The result must be the same
// on every platform, to the last tie.

#include <cstdint>
#include <optional>
#include <vector>

#include "core/ExtendedReal.h"

namespace vellicor::gcode {

struct PlanPoint {
  Extended X = 0.0L, Y = 0.0L;
};

struct PlanStroke {
  PlanPoint Start;  // where the tool goes down
  PlanPoint End;    // where it comes up
  // The cut path in XY from Start to End, arcs flattened to short chords; used
  // only to decide precedence (overlap, closed, inside), never written; left
  // empty where the order has no precedence.
  std::vector<PlanPoint> Path;
  // May be drawn from End to Start (the reader knows whether its lines can be
  // written backwards). Before Depth, in the room Path's alignment leaves: a
  // group may hold a million strokes.
  bool Reversible = false;
  // The lowest Z the stroke cuts at; equal for every stroke of a file
  // without Z.
  Extended Depth = 0.0L;
};

struct PlanGroup {
  // Where the machine is when the group begins; nullopt when it is not known
  // (after homing, say): the first stroke is then chosen by what follows.
  std::optional<PlanPoint> Start;
  // Where the machine goes after the group's last stroke, when the file sends
  // it somewhere fixed (a return to the origin); counted in the travel.
  std::optional<PlanPoint> Exit;
  std::vector<PlanStroke> Strokes;  // in file order
};

struct PlanOptions {
  bool Precedence = false;  // machines that cut: keep the order of strokes that depend on each other
  bool Reverse = false;     // strokes marked Reversible may be drawn backwards
  Extended Tolerance = 2.5L;  // how near two paths must come to overlap, file units
  int Improve = 0;            // effort of the improvement after the greedy order; 0 = none
};

struct PlanResult {
  std::vector<std::uint32_t> Order;  // indexes into PlanGroup::Strokes, in writing order
  std::vector<bool> Reversed;        // per position of Order: drawn from End to Start
  Extended TravelBefore = 0.0L;      // XY length of the travel in file order (with the legs to Start and Exit)
  Extended TravelAfter = 0.0L;       // the same for Order
  bool KeptFileOrder = false;        // the new order was not shorter, so the file's own is kept
  std::uint64_t ImprovementMoves = 0;  // moves the improvement made
};

}  // namespace vellicor::gcode
