#pragma once
// For each stroke of a group, the few strokes whose ends lie nearest to its
// own: the places the improvement (Improve.h) looks at, so that each pass
// costs O(n) rather than O(n^2).
//
// A stroke's distance to another is the least rounded squared distance
// (core/NearestPoint.h) between an end of one (Start or End) and an end of
// the other; ties go to the stroke first in the file. The ends are put in a
// uniform grid of about two per cell and looked for ring by ring around each
// end, so the lists are the true nearest except where a cell is crowded: only
// the first kCrowd ends of a cell, in file order, are looked at, which keeps
// a pile of coincident ends from costing O(n^2). Every step is in extended
// reals and file order, so the lists are the same on every platform.
//
// After return, Near[s * K .. s * K + K) holds stroke s's neighbours, nearest
// first, padded with kNoNeighbour when the group has fewer than K + 1 strokes.

#include <cstdint>
#include <vector>

#include "gcode/order/Plan.h"

namespace vellicor::gcode {

inline constexpr std::uint32_t kNoNeighbour = static_cast<std::uint32_t>(-1);

struct StrokeNeighbours {
  std::size_t K = 0;
  std::vector<std::uint32_t> Near;

  const std::uint32_t* Of(std::uint32_t stroke) const { return Near.data() + stroke * K; }
};

StrokeNeighbours FindStrokeNeighbours(const std::vector<PlanStroke>& strokes, std::size_t k);

}  // namespace vellicor::gcode
