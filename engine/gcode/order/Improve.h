#pragma once
// Improves an order by local moves that keep every precedence, until none
// helps or the work allowed is spent.
//
// Moves, each made only when it shortens the travel (StrokeOrder.h) by more
// than rounding noise, the one saving most of those tried for a run (the
// first tried on a tie):
// - Or-opt: move a run of one to three strokes elsewhere, forwards or
//   reversed (only where reverse is on, every stroke of the run may be
//   reversed, and no precedence joins two strokes of the run), as long as no
//   stroke it passes must stay on its side (checked by the positions of the
//   run's predecessors and successors: O(their number));
// - 2-opt: draw a run of consecutive strokes in the opposite order, each
//   reversed, under the same conditions (checked along the run, only for a
//   move that would be made); a run of one just turns that stroke around.
// The places tried are those next to the strokes whose ends lie nearest
// (StrokeNeighbours.h; 8 + 2N of them at effort N, at most 24), wherever they
// are in the order, plus both ends of the order. Every stroke is looked at
// once, in order, and again whenever an edge next to it changes, until none
// is left to look at. Then, while work is left, kicks: two neighbouring runs
// of up to eight strokes swapped (where no precedence joins them), at places
// drawn from a fixed sequence, settled again in the same way, and kept only
// when the order is then shorter than the best so far, until N(n + 50) kicks
// in a row have not shortened it or N(200n + 20000) evaluations have gone into
// kicks, at effort N: a greater effort keeps looking where a lesser one
// stopped. The order returned is never longer than the one given.
//
// The work is counted in moves evaluated, never in time, so the result is the
// same on every machine: effort N allows N * kEvaluationsPerEffort of them,
// about N seconds on a typical machine.

#include <cstdint>

#include "gcode/order/Plan.h"
#include "gcode/order/Precedence.h"
#include "gcode/order/StrokeOrder.h"

namespace vellicor::gcode {

inline constexpr std::uint64_t kEvaluationsPerEffort = 10'000'000;

// Returns the number of moves made; order stays a permutation of the strokes
// that keeps every precedence it kept before.
std::uint64_t ImproveOrder(const PlanGroup& group, const Precedence& precedence, bool reverse,
                           int effort, StrokeOrder& order);

}  // namespace vellicor::gcode
