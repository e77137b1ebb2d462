#pragma once
// The record a flush emits next: of the live slots, the one whose start point
// lies nearest to the current position.
//
// Nearness is the squared distance dx*dx + dy*dy with every operation rounded
// to an extended real, exactly as written here; no square root is taken.
// Among equal distances the lowest slot wins. Distances can overflow to
// infinity for huge coordinates; infinities then tie like any equal values.

#include <cstdint>
#include <vector>

#include "core/ExtendedReal.h"
#include "classic/PathRecord.h"

namespace vellicor {

struct NearestRecord {
  std::int32_t Slot = 0;        // 0 when no slot is live
  Extended Dist = 0.0L;         // its squared distance
  Extended X = 0.0L, Y = 0.0L;  // its start point
};

// The rounded squared distance from (x, y) to the point (px, py).
inline Extended SquaredDistance(Extended px, Extended py, Extended x, Extended y) {
  const Extended dx = px - x;
  const Extended dy = py - y;
  return dx * dx + dy * dy;
}

// The plain scan over slots first to last: the first live slot is taken
// unconditionally and a later one only when strictly nearer. O(n) per call,
// so O(n^2) for a whole flush; the reference the index must agree with.
NearestRecord ScanForNearest(const std::vector<TPathRecord>& records, std::int32_t first,
                             std::int32_t last, Extended x, Extended y);

}  // namespace vellicor
