#pragma once
// The greedy order of one group: from where the machine is, repeatedly the
// nearest stroke that may go next, measured from the previous stroke's exit to
// the candidate's start, or to its end when it may be reversed.
//
// "Nearest" is the least rounded squared distance (core/NearestPoint.h); ties
// go to the stroke first in the file, then to drawing it forwards. A stroke may
// go next once all its predecessors under the precedence are placed; the file
// order satisfies every precedence, so the walk always places every stroke.
//
// When the group's Start is unknown, the first stroke is chosen by what
// follows: the walk is made from each of a few candidate first strokes (the
// file's first stroke, then the strokes whose entries lie furthest out in
// eight directions: least and greatest X, Y, X + Y and X - Y), and the one
// with the least travel (StrokeOrder.h, counted from the first stroke) is
// kept; ties to the candidate listed first. On a large group only as many
// candidates are walked as kCandidateStrokeSteps strokes allow in all (at
// least the first): the choice of the first stroke matters less the more
// strokes follow it, and the walk of a million strokes takes seconds.
//
// Cost: O(n log n) with the exact nearest-point index (core/NearestIndex.h);
// times the number of candidates when Start is unknown.

#include <cstddef>

#include "gcode/order/Plan.h"
#include "gcode/order/Precedence.h"
#include "gcode/order/StrokeOrder.h"

namespace vellicor::gcode {

// Strokes placed by all the walks from candidate first strokes together, at
// most (the first candidate is always walked).
inline constexpr std::size_t kCandidateStrokeSteps = 1'000'000;

// The first strokes tried when the group's Start is unknown, as (stroke,
// reversed), in the order they are preferred on a tie. Only strokes without
// predecessors; reversed only where reverse is on and the stroke may be; no
// more than kCandidateStrokeSteps / (strokes in the group), and at least one.
std::vector<std::pair<std::uint32_t, bool>> FirstStrokeCandidates(const PlanGroup& group,
                                                                  const Precedence& precedence,
                                                                  bool reverse);

StrokeOrder GreedyOrder(const PlanGroup& group, const Precedence& precedence, bool reverse);

// The same, and travel set to the order's travel, exactly as TravelOf gives
// it, found on the way rather than by visiting the strokes again.
StrokeOrder GreedyOrder(const PlanGroup& group, const Precedence& precedence, bool reverse,
                        Extended& travel);

}  // namespace vellicor::gcode
