#pragma once
// The exact nearest-point index (core/NearestIndex.h) over the start points
// of the records of one flush, keyed by slot, so that each record to emit is
// found in O(log n) rather than by scanning every slot. It answers exactly as
// ScanForNearest does, to the last tie: the least rounded squared distance,
// and among equal distances the lowest slot.

#include <cstdint>
#include <vector>

#include "classic/NearestRecord.h"
#include "classic/PathRecord.h"
#include "core/NearestIndex.h"

namespace vellicor {

template <class Rules>
class BasicFlushIndex {
 public:
  // Indexes the live slots (Id not 0) from first to last of the store.
  BasicFlushIndex(const std::vector<TPathRecord>& records, std::int32_t first, std::int32_t last)
      : index_(LivePoints(records, first, last)) {}

  // The live record nearest to (x, y); Slot kNoSlot when none is left.
  NearestRecord Nearest(Extended x, Extended y) {
    const NearestPoint p = index_.Nearest(x, y);
    return {p.Key, p.Dist, p.X, p.Y};
  }

  // Takes the record that the last call of Nearest returned out of every
  // later search. Does nothing when that call found none.
  void RetireFound() { index_.RetireFound(); }

 private:
  static std::vector<IndexedPoint> LivePoints(const std::vector<TPathRecord>& records,
                                              std::int32_t first, std::int32_t last) {
    std::vector<IndexedPoint> points;
    if (last >= first) points.reserve(static_cast<std::size_t>(last - first) + 1);
    for (std::int32_t k = first; k <= last; ++k) {
      if (records[k].Id != 0) points.push_back({records[k].X, records[k].Y, k, true});
    }
    return points;
  }

  BasicNearestIndex<Rules> index_;
};

using FlushIndex = BasicFlushIndex<ExactSearchRules>;

}  // namespace vellicor
