#pragma once
// Plain twins of the order stage's fast paths, written for clarity only: the
// greedy walk by scanning every stroke at every step (O(n^2)), and the
// precedence by asking StrokeGeometry.h about every pair (O(n^2) pairs). The
// rules are a parameter so that the tests can show that a comparison with the
// fast path notices each wrong one.

#include <cstdint>
#include <utility>
#include <vector>

#include "gcode/order/Plan.h"
#include "gcode/order/Precedence.h"
#include "gcode/order/StrokeOrder.h"

namespace vellicor::gcode::testing {

enum class WalkRules {
  Exact,              // the rules of GreedyOrder.h
  TiesToLastInFile,   // wrong: a tie goes to the stroke last in the file
  ReversedFirst,      // wrong: on a tie within a stroke, reversed before forwards
  FromStrokeStart,    // wrong: measured from the previous stroke's start
  IgnorePrecedence,   // wrong: every stroke may go next at any time
};

StrokeOrder PlainGreedyOrder(const PlanGroup& group, const Precedence& precedence, bool reverse,
                             WalkRules rules = WalkRules::Exact);

// Every (earlier, later) pair the precedence rules keep, sorted.
std::vector<std::pair<std::uint32_t, std::uint32_t>> PlainPrecedencePairs(
    const std::vector<PlanStroke>& strokes, Extended tolerance);

}  // namespace vellicor::gcode::testing
