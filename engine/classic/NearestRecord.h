#pragma once
// The record a flush emits next: of the live slots, the one whose start point
// lies nearest to the current position, by the rounded squared distance of
// core/NearestPoint.h. Among equal distances the lowest slot wins.

#include <cstdint>
#include <vector>

#include "classic/PathRecord.h"
#include "core/ExtendedReal.h"
#include "core/NearestPoint.h"

namespace vellicor {

// The slot no record has: what a search answers when no slot is live.
inline constexpr std::int32_t kNoSlot = kNoKey;

struct NearestRecord {
  std::int32_t Slot = kNoSlot;  // kNoSlot when no slot is live
  Extended Dist = 0.0L;         // its squared distance
  Extended X = 0.0L, Y = 0.0L;  // its start point
};

// The plain scan over slots first to last: the first live slot is taken
// unconditionally and a later one only when strictly nearer. O(n) per call,
// so O(n^2) for a whole flush; the reference the index must agree with.
NearestRecord ScanForNearest(const std::vector<TPathRecord>& records, std::int32_t first,
                             std::int32_t last, Extended x, Extended y);

}  // namespace vellicor
