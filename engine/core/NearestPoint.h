#pragma once
// What a nearest-point search answers, and the distance it measures by.
//
// Nearness is the squared distance dx*dx + dy*dy with every operation rounded
// to an extended real, exactly as written here; no square root is taken.
// Among equal distances the lowest key wins. Distances can overflow to
// infinity for huge coordinates; infinities then tie like any equal values.

#include <cstdint>
#include <limits>

#include "core/ExtendedReal.h"

namespace vellicor {

// The key no point has: what a search answers when nothing is left, and the
// lowest key of a part of an index that holds no live point (it is above
// every real key, so the lowest of several parts is a plain minimum).
inline constexpr std::int32_t kNoKey = std::numeric_limits<std::int32_t>::max();

struct NearestPoint {
  std::int32_t Key = kNoKey;    // kNoKey when no point is live
  Extended Dist = 0.0L;         // its squared distance
  Extended X = 0.0L, Y = 0.0L;  // the point
};

// The rounded squared distance from (x, y) to the point (px, py).
inline Extended SquaredDistance(Extended px, Extended py, Extended x, Extended y) {
  const Extended dx = px - x;
  const Extended dy = py - y;
  return dx * dx + dy * dy;
}

}  // namespace vellicor
