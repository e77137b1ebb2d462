#pragma once
// An index over the start points of the records of one flush, so that each
// record to emit is found in O(log n) rather than by scanning every slot.
//
// It answers exactly as ScanForNearest does, to the last tie: the least
// rounded squared distance, and among equal distances the lowest slot. It is
// a static balanced k-d tree, built once per flush. Each node keeps its
// bounding box and the lowest live slot below it; retiring an emitted record
// updates those slots up to the root. The boxes never shrink, so every bound
// stays valid without a rebuild.
//
// Cost: O(n log n) to build, O(log n) to retire a record, and a search that
// enters only the boxes that could still hold a better record.
//
// The comparisons are a template parameter so that the tests can build
// deliberately wrong variants and show that they notice them; the engine uses
// FlushIndex, with ExactSearchRules, only.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "ExtendedReal.h"
#include "NearestRecord.h"
#include "PathRecord.h"

namespace vellicor {

struct PointBox {
  Extended MinX, MinY, MaxX, MaxY;
};

// The best record a search has met so far.
struct SearchBest {
  static constexpr std::int32_t kNoSlot = std::numeric_limits<std::int32_t>::max();
  std::int32_t Slot = kNoSlot;
  Extended Dist = std::numeric_limits<Extended>::infinity();
};

struct ExactSearchRules {
  // Never more than the rounded squared distance from (x, y) to any point of
  // the box: the same rounded operations applied to the per-axis gap (0
  // inside). Rounding is monotone, so a smaller gap never gives a larger
  // square or sum.
  static Extended LowerBound(const PointBox& box, Extended x, Extended y) {
    const Extended gx = x < box.MinX ? box.MinX - x : (x > box.MaxX ? x - box.MaxX : 0.0L);
    const Extended gy = y < box.MinY ? box.MinY - y : (y > box.MaxY ? y - box.MaxY : 0.0L);
    return gx * gx + gy * gy;
  }

  // A box can hold a winner only if one of its records may be nearer than
  // the best, or as near and in a lower slot. (When its lowest slot is the
  // best's own, the others there are in higher slots and cannot win.)
  static bool MayHoldBetter(Extended bound, std::int32_t lowestSlot, const SearchBest& best) {
    return bound < best.Dist || (bound == best.Dist && lowestSlot < best.Slot);
  }

  // The scan keeps the first live slot and gives it up only for a strictly
  // nearer one. The search meets slots out of order, so an equal distance
  // wins when its slot is lower.
  static bool Beats(Extended dist, std::int32_t slot, const SearchBest& best) {
    return dist < best.Dist || (dist == best.Dist && slot < best.Slot);
  }
};

template <class Rules>
class BasicFlushIndex {
 public:
  // Indexes the live slots (Id not 0) from first to last of the store.
  BasicFlushIndex(const std::vector<TPathRecord>& records, std::int32_t first, std::int32_t last);

  // The live record nearest to (x, y); Slot 0 when none is left.
  NearestRecord Nearest(Extended x, Extended y) const;

  // Takes an emitted record out of every later search. The slot must be one
  // that Nearest returned and that has not been retired yet.
  void Retire(std::int32_t slot);

 private:
  struct Point {
    Extended X, Y;
    std::int32_t Slot;  // 0 once retired
  };
  struct Node {
    PointBox Box;
    std::int32_t LowestSlot;  // of the live records below; kNoSlot when none
  };

  // Leaves hold between half of this and this many points: small enough to
  // scan quickly, large enough to keep the tree shallow.
  static constexpr std::size_t kLeafSize = 16;
  static constexpr std::int32_t kNoSlot = SearchBest::kNoSlot;

  static std::size_t Middle(std::size_t begin, std::size_t end) { return begin + (end - begin) / 2; }
  PointBox BoxOf(std::size_t begin, std::size_t end) const;
  std::int32_t LowestLiveSlot(std::size_t begin, std::size_t end) const;
  void Build(std::size_t node, std::size_t begin, std::size_t end, int depth);
  void Search(std::size_t node, std::size_t begin, std::size_t end, int depth, Extended x,
              Extended y, SearchBest& best) const;

  std::vector<Point> points_;  // in tree order: each node covers a contiguous range
  std::vector<Node> nodes_;    // node i has children 2i+1 and 2i+2
  std::vector<std::uint32_t> positionOf_;  // slot - first_ -> index in points_
  std::int32_t first_ = 0;
  int leafDepth_ = 0;  // every leaf is this deep; the tree is complete
};

template <class Rules>
BasicFlushIndex<Rules>::BasicFlushIndex(const std::vector<TPathRecord>& records,
                                        std::int32_t first, std::int32_t last)
    : first_(first) {
  if (last < first) return;
  for (std::int32_t k = first; k <= last; ++k) {
    if (records[k].Id != 0) points_.push_back({records[k].X, records[k].Y, k});
  }
  if (points_.empty()) return;
  while (points_.size() > (kLeafSize << leafDepth_)) ++leafDepth_;
  nodes_.resize((std::size_t{2} << leafDepth_) - 1);
  Build(0, 0, points_.size(), 0);
  positionOf_.assign(static_cast<std::size_t>(last - first) + 1, 0);
  for (std::size_t i = 0; i < points_.size(); ++i) {
    positionOf_[points_[i].Slot - first] = static_cast<std::uint32_t>(i);
  }
}

template <class Rules>
PointBox BasicFlushIndex<Rules>::BoxOf(std::size_t begin, std::size_t end) const {
  PointBox box{points_[begin].X, points_[begin].Y, points_[begin].X, points_[begin].Y};
  for (std::size_t i = begin + 1; i < end; ++i) {
    box.MinX = std::min(box.MinX, points_[i].X);
    box.MaxX = std::max(box.MaxX, points_[i].X);
    box.MinY = std::min(box.MinY, points_[i].Y);
    box.MaxY = std::max(box.MaxY, points_[i].Y);
  }
  return box;
}

template <class Rules>
std::int32_t BasicFlushIndex<Rules>::LowestLiveSlot(std::size_t begin, std::size_t end) const {
  std::int32_t lowest = kNoSlot;
  for (std::size_t i = begin; i < end; ++i) {
    if (points_[i].Slot != 0) lowest = std::min(lowest, points_[i].Slot);
  }
  return lowest;
}

template <class Rules>
void BasicFlushIndex<Rules>::Build(std::size_t node, std::size_t begin, std::size_t end,
                                   int depth) {
  Node& n = nodes_[node];
  n.Box = BoxOf(begin, end);
  if (depth == leafDepth_) {
    n.LowestSlot = LowestLiveSlot(begin, end);
    return;
  }
  // Split the wider side at the median, so that the tree stays balanced
  // whatever the shape of the drawing (a line, a cluster).
  const bool alongY = n.Box.MaxY - n.Box.MinY > n.Box.MaxX - n.Box.MinX;
  const std::size_t mid = Middle(begin, end);
  std::nth_element(points_.begin() + begin, points_.begin() + mid, points_.begin() + end,
                   [alongY](const Point& a, const Point& b) { return alongY ? a.Y < b.Y : a.X < b.X; });
  Build(2 * node + 1, begin, mid, depth + 1);
  Build(2 * node + 2, mid, end, depth + 1);
  n.LowestSlot = std::min(nodes_[2 * node + 1].LowestSlot, nodes_[2 * node + 2].LowestSlot);
}

template <class Rules>
NearestRecord BasicFlushIndex<Rules>::Nearest(Extended x, Extended y) const {
  if (nodes_.empty() || nodes_[0].LowestSlot == kNoSlot) return {};
  SearchBest best;
  Search(0, 0, points_.size(), 0, x, y, best);
  return {best.Slot, best.Dist};
}

template <class Rules>
void BasicFlushIndex<Rules>::Search(std::size_t node, std::size_t begin, std::size_t end,
                                    int depth, Extended x, Extended y, SearchBest& best) const {
  if (depth == leafDepth_) {
    for (std::size_t i = begin; i < end; ++i) {
      const Point& p = points_[i];
      if (p.Slot == 0) continue;
      const Extended d = SquaredDistance(p.X, p.Y, x, y);
      if (Rules::Beats(d, p.Slot, best)) best = {p.Slot, d};
    }
    return;
  }
  struct Child {
    std::size_t node, begin, end;
    std::int32_t lowest;
    Extended bound;
  };
  const std::size_t mid = Middle(begin, end);
  Child near{2 * node + 1, begin, mid, nodes_[2 * node + 1].LowestSlot, 0.0L};
  Child far{2 * node + 2, mid, end, nodes_[2 * node + 2].LowestSlot, 0.0L};
  for (Child* c : {&near, &far}) {
    c->bound = c->lowest == kNoSlot ? std::numeric_limits<Extended>::infinity()
                                    : Rules::LowerBound(nodes_[c->node].Box, x, y);
  }
  // The child more likely to hold the winner first, so that the best found
  // there prunes the other: the nearer box, and between equally near boxes
  // the one with the lower slot.
  if (far.bound < near.bound || (far.bound == near.bound && far.lowest < near.lowest)) {
    std::swap(near, far);
  }
  for (const Child* c : {&near, &far}) {
    if (c->lowest != kNoSlot && Rules::MayHoldBetter(c->bound, c->lowest, best)) {
      Search(c->node, c->begin, c->end, depth + 1, x, y, best);
    }
  }
}

template <class Rules>
void BasicFlushIndex<Rules>::Retire(std::int32_t slot) {
  const std::size_t pos = positionOf_[slot - first_];
  points_[pos].Slot = 0;
  std::size_t node = 0, begin = 0, end = points_.size();
  for (int depth = 0; depth < leafDepth_; ++depth) {
    const std::size_t mid = Middle(begin, end);
    if (pos < mid) {
      node = 2 * node + 1;
      end = mid;
    } else {
      node = 2 * node + 2;
      begin = mid;
    }
  }
  nodes_[node].LowestSlot = LowestLiveSlot(begin, end);
  // Above the first node whose lowest slot stays the same nothing changes.
  while (node != 0) {
    node = (node - 1) / 2;
    const std::int32_t lowest =
        std::min(nodes_[2 * node + 1].LowestSlot, nodes_[2 * node + 2].LowestSlot);
    if (lowest == nodes_[node].LowestSlot) break;
    nodes_[node].LowestSlot = lowest;
  }
}

extern template class BasicFlushIndex<ExactSearchRules>;
using FlushIndex = BasicFlushIndex<ExactSearchRules>;

}  // namespace vellicor
