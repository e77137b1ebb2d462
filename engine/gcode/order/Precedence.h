#pragma once
// Which strokes of a group must keep their order, for machines that cut.
//
// Precedence only ever keeps the file's own order for a pair: every pair it
// finds is (earlier, later) in the file, so the file's order always satisfies
// it and a walk that places a stroke once all its predecessors are placed can
// never get stuck. A pair is kept when (StrokeGeometry.h says how each is
// decided):
// - depth: their paths overlap and their depths differ;
// - repeated passes: they have the same depth and pass over the same path;
// - inside first: the later one is closed and the earlier one lies inside it.
// Only these direct pairs are listed; what follows from them follows from
// placing a stroke only after all its predecessors.
//
// Cost: the paths are cut into pieces no longer than a grid cell and put in
// a uniform grid, so only segments sharing a cell are compared; strokes'
// start points go into a second grid, so a closed stroke is compared only
// with the strokes that start within its bounding box. On typical drawings
// O(n log n) for n segments (the sorting); the pairs in one crowded cell are
// compared with each other.

#include <cstdint>
#include <utility>
#include <vector>

#include "core/ExtendedReal.h"
#include "gcode/order/Plan.h"

namespace vellicor::gcode {

struct Precedence {
  // Stroke i's predecessors are Preds[PredBegin[i]] .. Preds[PredBegin[i + 1] - 1],
  // its successors likewise in Succs; each list in ascending file order.
  std::vector<std::uint32_t> PredBegin, Preds, SuccBegin, Succs;

  // No pairs at all, for n strokes.
  static Precedence None(std::size_t n);
  // From (earlier, later) pairs in any order, with repeats.
  static Precedence FromPairs(std::size_t n,
                              std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs);

  std::size_t PredecessorCount(std::uint32_t stroke) const {
    return PredBegin[stroke + 1] - PredBegin[stroke];
  }
};

Precedence FindPrecedence(const std::vector<PlanStroke>& strokes, Extended tolerance);

}  // namespace vellicor::gcode
