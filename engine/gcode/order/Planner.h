#pragma once
// The order stage: one group's strokes in, the order to write them in out.
//
// 1. Precedence (when PlanOptions::Precedence): the pairs of strokes that
//    keep the file's order (Precedence.h); none otherwise. A Tolerance below
//    0, or not a number, counts as 0.
// 2. The greedy order (GreedyOrder.h), strokes reversed only where
//    PlanOptions::Reverse is on and PlanStroke::Reversible.
// 3. With PlanOptions::Improve > 0, local moves (Improve.h) from the shorter
//    of the greedy order and the file's own (the file's on a tie).
// 4. Never longer: when the result's travel is not less than the file
//    order's, the file's order is returned, nothing reversed, with
//    KeptFileOrder set and TravelAfter equal to TravelBefore.
//    ImprovementMoves still counts the moves the improvement made.
//
// After return, Order is a permutation of the group's strokes that keeps
// every precedence, Reversed has one entry per position, and TravelAfter is
// the travel of Order (StrokeOrder.h). The result is a function of the group
// and the options alone: the same on every platform and every run.

#include "gcode/order/Plan.h"

namespace vellicor::gcode {

PlanResult PlanGroupOrder(const PlanGroup& group, const PlanOptions& options);

}  // namespace vellicor::gcode
