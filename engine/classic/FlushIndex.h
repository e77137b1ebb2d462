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
// enters only the boxes that could still hold a better record. A flush walks
// from each record to the next nearest, so a search starts in the leaf of the
// record found last and goes up from there, looking into the sibling of each
// node on the way.
//
// The comparisons are a template parameter so that the tests can build
// deliberately wrong variants and show that they notice them; the engine uses
// FlushIndex, with ExactSearchRules, only.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "core/ExtendedReal.h"
#include "classic/NearestRecord.h"
#include "classic/PathRecord.h"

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
  NearestRecord Nearest(Extended x, Extended y);

  // Takes the record that the last call of Nearest returned out of every
  // later search. Does nothing when that call found none.
  void RetireFound();

 private:
  struct Point {
    Extended X, Y;
    std::int32_t Slot;  // 0 once retired
  };
  struct Node {
    PointBox Box;
    std::uint32_t Begin, End;  // its points in points_
    std::int32_t LowestSlot;   // of the live records below; kNoSlot when none
  };
  struct SplitKey {
    double X, Y;
    std::int32_t Slot;
  };
  struct SplitCell {
    double MinX, MinY, MaxX, MaxY;
  };
  struct Found {
    SearchBest Best;
    std::size_t Position = 0, Leaf = 0;
  };

  // Leaves hold between half of this and this many points: small enough to
  // scan quickly, large enough to keep the tree shallow.
  static constexpr std::size_t kLeafSize = 16;
  static constexpr std::int32_t kNoSlot = SearchBest::kNoSlot;
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  bool IsLeaf(std::size_t node) const { return node >= firstLeaf_; }
  PointBox BoxOf(std::size_t begin, std::size_t end) const;
  std::int32_t LowestLiveSlot(std::size_t begin, std::size_t end) const;
  void Split(std::vector<SplitKey>& keys, std::size_t node, std::size_t begin, std::size_t end,
             SplitCell cell);
  void SearchLeaf(std::size_t leaf, Extended x, Extended y, Found& found) const;
  void SearchBelow(std::size_t node, Extended x, Extended y, Found& found) const;
  void SearchIfUseful(std::size_t node, Extended x, Extended y, Found& found) const;

  std::unique_ptr<Point[]> points_;  // in tree order: each node covers a contiguous range
  std::vector<Node> nodes_;          // node i has children 2i+1 and 2i+2
  std::size_t firstLeaf_ = 0;        // the tree is complete: every node from here on is a leaf
  std::size_t lastFound_ = kNone, lastLeaf_ = kNone;  // where the last answer lies
};

template <class Rules>
BasicFlushIndex<Rules>::BasicFlushIndex(const std::vector<TPathRecord>& records, std::int32_t first,
                                        std::int32_t last) {
  std::vector<SplitKey> keys;
  keys.reserve(static_cast<std::size_t>(std::max(last - first + 1, 0)));
  for (std::int32_t k = first; k <= last; ++k) {
    if (records[k].Id != 0) {
      keys.push_back({static_cast<double>(records[k].X), static_cast<double>(records[k].Y), k});
    }
  }
  if (keys.empty()) return;
  std::size_t leaves = 1;
  while (keys.size() > kLeafSize * leaves) leaves *= 2;
  firstLeaf_ = leaves - 1;
  nodes_.resize(2 * leaves - 1);
  SplitCell root{keys[0].X, keys[0].Y, keys[0].X, keys[0].Y};
  for (const SplitKey& key : keys) {
    root = {std::min(root.MinX, key.X), std::min(root.MinY, key.Y), std::max(root.MaxX, key.X),
            std::max(root.MaxY, key.Y)};
  }
  Split(keys, 0, 0, keys.size(), root);

  // Into tree order by reading the store in slot order and writing each
  // point to its place: scattered writes overlap, scattered reads would stall.
  std::vector<std::uint32_t> placeOf(static_cast<std::size_t>(last - first) + 1);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    placeOf[keys[i].Slot - first] = static_cast<std::uint32_t>(i);
  }
  // Written once, below; not cleared first.
  points_ = std::make_unique_for_overwrite<Point[]>(keys.size());
  for (std::int32_t k = first; k <= last; ++k) {
    if (records[k].Id != 0) points_[placeOf[k - first]] = {records[k].X, records[k].Y, k};
  }
  // The boxes, exact, from the leaves up; children come after their parent.
  for (std::size_t node = nodes_.size(); node-- > 0;) {
    Node& n = nodes_[node];
    if (IsLeaf(node)) {
      n.Box = BoxOf(n.Begin, n.End);
      n.LowestSlot = LowestLiveSlot(n.Begin, n.End);
    } else {
      const Node& a = nodes_[2 * node + 1];
      const Node& b = nodes_[2 * node + 2];
      n.Box = {std::min(a.Box.MinX, b.Box.MinX), std::min(a.Box.MinY, b.Box.MinY),
               std::max(a.Box.MaxX, b.Box.MaxX), std::max(a.Box.MaxY, b.Box.MaxY)};
      n.LowestSlot = std::min(a.LowestSlot, b.LowestSlot);
    }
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

// Hands the node its range of keys and splits the range between its children.
// Any split gives right answers, since the boxes are computed exactly from the
// points afterwards; a good one keeps the boxes small. So the split works on
// double copies of the coordinates, which are quick to move and compare: the
// wider side of the node's cell, at the median.
template <class Rules>
void BasicFlushIndex<Rules>::Split(std::vector<SplitKey>& keys, std::size_t node, std::size_t begin,
                                   std::size_t end, SplitCell cell) {
  nodes_[node].Begin = static_cast<std::uint32_t>(begin);
  nodes_[node].End = static_cast<std::uint32_t>(end);
  if (IsLeaf(node)) return;
  const bool alongY = cell.MaxY - cell.MinY > cell.MaxX - cell.MinX;
  const std::size_t mid = begin + (end - begin) / 2;
  std::nth_element(
      keys.begin() + begin, keys.begin() + mid, keys.begin() + end,
      [alongY](const SplitKey& a, const SplitKey& b) { return alongY ? a.Y < b.Y : a.X < b.X; });
  SplitCell lower = cell, upper = cell;
  if (alongY) {
    lower.MaxY = upper.MinY = keys[mid].Y;
  } else {
    lower.MaxX = upper.MinX = keys[mid].X;
  }
  Split(keys, 2 * node + 1, begin, mid, lower);
  Split(keys, 2 * node + 2, mid, end, upper);
}

template <class Rules>
NearestRecord BasicFlushIndex<Rules>::Nearest(Extended x, Extended y) {
  lastFound_ = kNone;
  if (nodes_.empty() || nodes_[0].LowestSlot == kNoSlot) return {};
  Found found;
  if (lastLeaf_ == kNone) {
    SearchBelow(0, x, y, found);
  } else {
    // From the leaf of the last record emitted, which is usually where the
    // current position is: its records give a close best at once, and then
    // only the sibling of each node on the way up needs a look.
    if (nodes_[lastLeaf_].LowestSlot != kNoSlot) SearchLeaf(lastLeaf_, x, y, found);
    for (std::size_t node = lastLeaf_; node != 0; node = (node - 1) / 2) {
      SearchIfUseful(node % 2 == 1 ? node + 1 : node - 1, x, y, found);
    }
  }
  lastFound_ = found.Position;
  lastLeaf_ = found.Leaf;
  const Point& p = points_[found.Position];
  return {found.Best.Slot, found.Best.Dist, p.X, p.Y};
}

template <class Rules>
void BasicFlushIndex<Rules>::SearchLeaf(std::size_t leaf, Extended x, Extended y,
                                        Found& found) const {
  for (std::size_t i = nodes_[leaf].Begin; i < nodes_[leaf].End; ++i) {
    const Point& p = points_[i];
    if (p.Slot == 0) continue;
    const Extended d = SquaredDistance(p.X, p.Y, x, y);
    if (Rules::Beats(d, p.Slot, found.Best)) found = {{p.Slot, d}, i, leaf};
  }
}

template <class Rules>
void BasicFlushIndex<Rules>::SearchIfUseful(std::size_t node, Extended x, Extended y,
                                            Found& found) const {
  const Node& n = nodes_[node];
  if (n.LowestSlot == kNoSlot) return;
  if (!Rules::MayHoldBetter(Rules::LowerBound(n.Box, x, y), n.LowestSlot, found.Best)) return;
  SearchBelow(node, x, y, found);
}

template <class Rules>
void BasicFlushIndex<Rules>::SearchBelow(std::size_t node, Extended x, Extended y,
                                         Found& found) const {
  if (IsLeaf(node)) {
    SearchLeaf(node, x, y, found);
    return;
  }
  std::size_t first = 2 * node + 1, second = 2 * node + 2;
  const auto boundOf = [&](std::size_t child) {
    return nodes_[child].LowestSlot == kNoSlot ? std::numeric_limits<Extended>::infinity()
                                               : Rules::LowerBound(nodes_[child].Box, x, y);
  };
  Extended firstBound = boundOf(first), secondBound = boundOf(second);
  // The child more likely to hold the winner first, so that the best found
  // there prunes the other: the nearer box, and between equally near boxes
  // the one with the lower slot.
  if (secondBound < firstBound ||
      (secondBound == firstBound && nodes_[second].LowestSlot < nodes_[first].LowestSlot)) {
    std::swap(first, second);
    std::swap(firstBound, secondBound);
  }
  for (const auto& [child, bound] :
       {std::pair{first, firstBound}, std::pair{second, secondBound}}) {
    const std::int32_t lowest = nodes_[child].LowestSlot;
    if (lowest != kNoSlot && Rules::MayHoldBetter(bound, lowest, found.Best)) {
      SearchBelow(child, x, y, found);
    }
  }
}

template <class Rules>
void BasicFlushIndex<Rules>::RetireFound() {
  if (lastFound_ == kNone) return;
  points_[lastFound_].Slot = 0;
  lastFound_ = kNone;
  std::size_t node = lastLeaf_;
  nodes_[node].LowestSlot = LowestLiveSlot(nodes_[node].Begin, nodes_[node].End);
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
