#pragma once
// An exact index over points that each carry a key, so that the live point
// nearest to a position is found in O(log n) rather than by scanning them all.
//
// It answers exactly as a scan in key order that keeps the first live point
// and gives it up only for a strictly nearer one: the least rounded squared
// distance (core/NearestPoint.h), and among equal distances the lowest key.
// It is a static balanced k-d tree, built once over every point it will ever
// answer with. A point is live or dormant: dormant ones are indexed but never
// answered until Activate makes them live, and Retire takes a live one out for
// good. Each node keeps its bounding box (over all its points, live or not)
// and the lowest live key below it; retiring or activating a point updates
// those keys up to the root. Points may be paired (the two ends of a stroke
// that can be drawn either way): a pair is activated and retired together.
// The boxes never change, so every bound stays valid without a rebuild.
//
// Cost: O(n log n) to build, O(log n) to retire or activate a point, and a
// search that enters only the boxes that could still hold a better point. A
// greedy walk goes from each point found to the next nearest, so a search
// starts in the leaf of the point found or retired last and goes up from
// there, looking into the sibling of each node on the way.
//
// The comparisons are a template parameter so that the tests can build
// deliberately wrong variants and show that they notice them; the engine uses
// NearestIndex, with ExactSearchRules, only.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "core/ExtendedReal.h"
#include "core/NearestPoint.h"

namespace vellicor {

// A point to index: keys are distinct and below kNoKey; they need not be
// dense, but the index keeps a table as long as the range they span.
struct IndexedPoint {
  Extended X = 0.0L, Y = 0.0L;
  std::int32_t Key = 0;
  bool Live = true;  // false: dormant until Activate
  // The key of the point it is paired with, which must name this one back
  // and be as live; kNoKey when it stands alone.
  std::int32_t Partner = kNoKey;
};

struct PointBox {
  Extended MinX, MinY, MaxX, MaxY;
};

// The best point a search has met so far.
struct SearchBest {
  std::int32_t Key = kNoKey;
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

  // A box can hold a winner only if one of its points may be nearer than
  // the best, or as near and with a lower key. (When its lowest key is the
  // best's own, the others there have higher keys and cannot win.)
  static bool MayHoldBetter(Extended bound, std::int32_t lowestKey, const SearchBest& best) {
    return bound < best.Dist || (bound == best.Dist && lowestKey < best.Key);
  }

  // The scan keeps the first live key and gives it up only for a strictly
  // nearer one. The search meets keys out of order, so an equal distance
  // wins when its key is lower.
  static bool Beats(Extended dist, std::int32_t key, const SearchBest& best) {
    return dist < best.Dist || (dist == best.Dist && key < best.Key);
  }
};

template <class Rules>
class BasicNearestIndex {
 public:
  BasicNearestIndex() = default;
  explicit BasicNearestIndex(const std::vector<IndexedPoint>& points)
      : BasicNearestIndex(points.size(), [&](std::size_t i) { return points[i]; }) {}
  // Point i is pointAt(i), for i from 0 to count - 1, each asked for twice;
  // saves holding them all in a list first.
  template <class PointAt>
  BasicNearestIndex(std::size_t count, PointAt pointAt);

  // The live point nearest to (x, y); Key kNoKey when none is live.
  NearestPoint Nearest(Extended x, Extended y);

  // Takes the point that the last call of Nearest returned, and its partner,
  // out of every later search; the next search starts where the partner
  // lies, if it has one. Returns the partner (Dist 0), Key kNoKey when there
  // is none. Does nothing when that call found none.
  NearestPoint RetireFound();

  // The same for the live point with this key, which must be indexed.
  void Retire(std::int32_t key);

  // Makes the dormant point with this key, and its partner, live. The key
  // must be indexed.
  void Activate(std::int32_t key);

 private:
  // The ten bytes of an extended real, without the padding the type carries:
  // a point fills 32 bytes instead of 48, and a leaf fewer cache lines.
  struct PackedExtended {
    unsigned char Bytes[10];
    PackedExtended() = default;
    PackedExtended(Extended v) { std::memcpy(Bytes, &v, sizeof Bytes); }
    operator Extended() const {
      Extended v = 0.0L;
      std::memcpy(&v, Bytes, sizeof Bytes);
      return v;
    }
  };
  struct Point {
    PackedExtended X, Y;
    std::int32_t Key;
    std::uint32_t Leaf : 31;  // the leaf that holds it
    std::uint32_t Live : 1;
    std::uint32_t PartnerAt;  // its partner's position; kAlone when it has none
  };
  struct Node {
    PointBox Box;
    std::uint32_t Begin, End;  // its points in points_
    std::int32_t LowestKey;    // of the live points below; kNoKey when none
  };
  struct SplitKey {
    float X, Y;
    std::uint32_t Index;  // in the points the index was built from
  };
  struct SplitCell {
    float MinX, MinY, MaxX, MaxY;
  };
  struct Found {
    SearchBest Best;
    std::size_t Position = 0, Leaf = 0;
  };

  // Leaves hold between half of this and this many points: small enough to
  // scan quickly, large enough to keep the tree shallow.
  static constexpr std::size_t kLeafSize = 16;
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  static constexpr std::uint32_t kAlone = static_cast<std::uint32_t>(-1);

  bool IsLeaf(std::size_t node) const { return node >= firstLeaf_; }
  PointBox BoxOf(std::size_t begin, std::size_t end) const;
  std::int32_t LowestLiveKey(std::size_t begin, std::size_t end) const;
  void UpdateFrom(std::size_t leaf);
  void RetireAt(std::size_t position);
  void ActivateAt(std::size_t position);
  void Split(std::vector<SplitKey>& keys, std::size_t node, std::size_t begin, std::size_t end,
             SplitCell cell);
  void SearchLeaf(std::size_t leaf, Extended x, Extended y, Found& found) const;
  void SearchBelow(std::size_t node, Extended x, Extended y, Found& found) const;
  void SearchIfUseful(std::size_t node, Extended x, Extended y, Found& found) const;

  std::unique_ptr<Point[]> points_;  // in tree order: each node covers a contiguous range
  std::vector<Node> nodes_;          // node i has children 2i+1 and 2i+2
  std::vector<std::uint32_t> placeOf_;  // key - lowestKey_ -> position in points_
  std::int32_t lowestKey_ = 0;
  std::size_t firstLeaf_ = 0;  // the tree is complete: every node from here on is a leaf
  std::size_t lastFound_ = kNone, lastLeaf_ = kNone;  // where the last answer lies
};

template <class Rules>
template <class PointAt>
BasicNearestIndex<Rules>::BasicNearestIndex(std::size_t count, PointAt pointAt) {
  if (count == 0) return;
  std::vector<SplitKey> keys(count);
  std::int32_t highestKey = pointAt(0).Key;
  lowestKey_ = highestKey;
  for (std::size_t i = 0; i < count; ++i) {
    const IndexedPoint p = pointAt(i);
    keys[i] = {static_cast<float>(p.X), static_cast<float>(p.Y), static_cast<std::uint32_t>(i)};
    lowestKey_ = std::min(lowestKey_, p.Key);
    highestKey = std::max(highestKey, p.Key);
  }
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

  // Into tree order by reading the points in their own order and writing
  // each to its place: scattered writes overlap, scattered reads would stall.
  placeOf_.resize(static_cast<std::size_t>(highestKey - lowestKey_) + 1);
  std::vector<std::uint32_t> placeOfIndex(count);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    placeOfIndex[keys[i].Index] = static_cast<std::uint32_t>(i);
  }
  // Written once, below; not cleared first.
  points_ = std::make_unique_for_overwrite<Point[]>(keys.size());
  // Each point holds its partner's key until every place is known, so the
  // points are written in one scattered pass, and then turned into places in
  // a pass in tree order.
  for (std::size_t i = 0; i < count; ++i) {
    const IndexedPoint p = pointAt(i);
    points_[placeOfIndex[i]] = {p.X, p.Y, p.Key, 0, p.Live, static_cast<std::uint32_t>(p.Partner)};
    placeOf_[static_cast<std::size_t>(p.Key - lowestKey_)] = placeOfIndex[i];
  }
  for (std::size_t i = 0; i < count; ++i) {
    Point& p = points_[i];
    const auto partner = static_cast<std::int32_t>(p.PartnerAt);
    p.PartnerAt =
        partner == kNoKey ? kAlone : placeOf_[static_cast<std::size_t>(partner - lowestKey_)];
  }
  // The boxes, exact, from the leaves up; children come after their parent.
  for (std::size_t node = nodes_.size(); node-- > 0;) {
    Node& n = nodes_[node];
    if (IsLeaf(node)) {
      for (std::size_t i = n.Begin; i < n.End; ++i) {
        points_[i].Leaf = static_cast<std::uint32_t>(node);
      }
      n.Box = BoxOf(n.Begin, n.End);
      n.LowestKey = LowestLiveKey(n.Begin, n.End);
    } else {
      const Node& a = nodes_[2 * node + 1];
      const Node& b = nodes_[2 * node + 2];
      n.Box = {std::min(a.Box.MinX, b.Box.MinX), std::min(a.Box.MinY, b.Box.MinY),
               std::max(a.Box.MaxX, b.Box.MaxX), std::max(a.Box.MaxY, b.Box.MaxY)};
      n.LowestKey = std::min(a.LowestKey, b.LowestKey);
    }
  }
}

template <class Rules>
PointBox BasicNearestIndex<Rules>::BoxOf(std::size_t begin, std::size_t end) const {
  const Extended x = points_[begin].X, y = points_[begin].Y;
  PointBox box{x, y, x, y};
  for (std::size_t i = begin + 1; i < end; ++i) {
    const Extended px = points_[i].X, py = points_[i].Y;
    box.MinX = std::min(box.MinX, px);
    box.MaxX = std::max(box.MaxX, px);
    box.MinY = std::min(box.MinY, py);
    box.MaxY = std::max(box.MaxY, py);
  }
  return box;
}

template <class Rules>
std::int32_t BasicNearestIndex<Rules>::LowestLiveKey(std::size_t begin, std::size_t end) const {
  std::int32_t lowest = kNoKey;
  for (std::size_t i = begin; i < end; ++i) {
    if (points_[i].Live) lowest = std::min(lowest, points_[i].Key);
  }
  return lowest;
}

// Hands the node its range of keys and splits the range between its children.
// Any split gives right answers, since the boxes are computed exactly from the
// points afterwards; a good one keeps the boxes small. So the split works on
// float copies of the coordinates, which are quick to move and compare: the
// wider side of the node's cell, at the median.
template <class Rules>
void BasicNearestIndex<Rules>::Split(std::vector<SplitKey>& keys, std::size_t node,
                                     std::size_t begin, std::size_t end, SplitCell cell) {
  nodes_[node].Begin = static_cast<std::uint32_t>(begin);
  nodes_[node].End = static_cast<std::uint32_t>(end);
  if (IsLeaf(node)) return;
  const bool alongY = cell.MaxY - cell.MinY > cell.MaxX - cell.MinX;
  const std::size_t mid = begin + (end - begin) / 2;
  // One comparison per axis, so that the choice is not made again on every
  // comparison.
  const auto first = keys.begin() + static_cast<std::ptrdiff_t>(begin);
  const auto middle = keys.begin() + static_cast<std::ptrdiff_t>(mid);
  const auto last = keys.begin() + static_cast<std::ptrdiff_t>(end);
  if (alongY) {
    std::nth_element(first, middle, last,
                     [](const SplitKey& a, const SplitKey& b) { return a.Y < b.Y; });
  } else {
    std::nth_element(first, middle, last,
                     [](const SplitKey& a, const SplitKey& b) { return a.X < b.X; });
  }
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
NearestPoint BasicNearestIndex<Rules>::Nearest(Extended x, Extended y) {
  lastFound_ = kNone;
  if (nodes_.empty() || nodes_[0].LowestKey == kNoKey) return {};
  Found found;
  if (lastLeaf_ == kNone) {
    SearchBelow(0, x, y, found);
  } else {
    // From the leaf of the last point found or retired, which is usually
    // where the current position is: its points give a close best at once,
    // and then only the sibling of each node on the way up needs a look.
    if (nodes_[lastLeaf_].LowestKey != kNoKey) SearchLeaf(lastLeaf_, x, y, found);
    for (std::size_t node = lastLeaf_; node != 0; node = (node - 1) / 2) {
      SearchIfUseful(node % 2 == 1 ? node + 1 : node - 1, x, y, found);
    }
  }
  lastFound_ = found.Position;
  lastLeaf_ = found.Leaf;
  const Point& p = points_[found.Position];
  return {found.Best.Key, found.Best.Dist, p.X, p.Y};
}

template <class Rules>
void BasicNearestIndex<Rules>::SearchLeaf(std::size_t leaf, Extended x, Extended y,
                                          Found& found) const {
  for (std::size_t i = nodes_[leaf].Begin; i < nodes_[leaf].End; ++i) {
    const Point& p = points_[i];
    if (!p.Live) continue;
    const Extended d = SquaredDistance(Extended(p.X), Extended(p.Y), x, y);
    if (Rules::Beats(d, p.Key, found.Best)) found = {{p.Key, d}, i, leaf};
  }
}

template <class Rules>
void BasicNearestIndex<Rules>::SearchIfUseful(std::size_t node, Extended x, Extended y,
                                              Found& found) const {
  const Node& n = nodes_[node];
  if (n.LowestKey == kNoKey) return;
  if (!Rules::MayHoldBetter(Rules::LowerBound(n.Box, x, y), n.LowestKey, found.Best)) return;
  SearchBelow(node, x, y, found);
}

template <class Rules>
void BasicNearestIndex<Rules>::SearchBelow(std::size_t node, Extended x, Extended y,
                                           Found& found) const {
  if (IsLeaf(node)) {
    SearchLeaf(node, x, y, found);
    return;
  }
  std::size_t first = 2 * node + 1, second = 2 * node + 2;
  const auto boundOf = [&](std::size_t child) {
    return nodes_[child].LowestKey == kNoKey ? std::numeric_limits<Extended>::infinity()
                                             : Rules::LowerBound(nodes_[child].Box, x, y);
  };
  Extended firstBound = boundOf(first), secondBound = boundOf(second);
  // The child more likely to hold the winner first, so that the best found
  // there prunes the other: the nearer box, and between equally near boxes
  // the one with the lower key.
  if (secondBound < firstBound ||
      (secondBound == firstBound && nodes_[second].LowestKey < nodes_[first].LowestKey)) {
    std::swap(first, second);
    std::swap(firstBound, secondBound);
  }
  for (const auto& [child, bound] :
       {std::pair{first, firstBound}, std::pair{second, secondBound}}) {
    const std::int32_t lowest = nodes_[child].LowestKey;
    if (lowest != kNoKey && Rules::MayHoldBetter(bound, lowest, found.Best)) {
      SearchBelow(child, x, y, found);
    }
  }
}

// The leaf's lowest key from its points, then its ancestors' from their
// children; above the first node whose lowest key stays the same nothing
// changes.
template <class Rules>
void BasicNearestIndex<Rules>::UpdateFrom(std::size_t leaf) {
  std::size_t node = leaf;
  nodes_[node].LowestKey = LowestLiveKey(nodes_[node].Begin, nodes_[node].End);
  while (node != 0) {
    node = (node - 1) / 2;
    const std::int32_t lowest =
        std::min(nodes_[2 * node + 1].LowestKey, nodes_[2 * node + 2].LowestKey);
    if (lowest == nodes_[node].LowestKey) break;
    nodes_[node].LowestKey = lowest;
  }
}

// Only the retiring of a leaf's lowest key changes any lowest key.
template <class Rules>
void BasicNearestIndex<Rules>::RetireAt(std::size_t position) {
  Point& p = points_[position];
  p.Live = false;
  if (lastFound_ == position) lastFound_ = kNone;
  lastLeaf_ = p.Leaf;
  if (nodes_[lastLeaf_].LowestKey == p.Key) UpdateFrom(lastLeaf_);
}

template <class Rules>
void BasicNearestIndex<Rules>::ActivateAt(std::size_t position) {
  Point& p = points_[position];
  p.Live = true;
  for (std::size_t node = p.Leaf;; node = (node - 1) / 2) {
    if (nodes_[node].LowestKey <= p.Key) break;
    nodes_[node].LowestKey = p.Key;
    if (node == 0) break;
  }
}

template <class Rules>
NearestPoint BasicNearestIndex<Rules>::RetireFound() {
  if (lastFound_ == kNone) return {};
  const std::size_t position = lastFound_;
  RetireAt(position);
  const std::uint32_t partnerAt = points_[position].PartnerAt;
  if (partnerAt == kAlone) return {};
  RetireAt(partnerAt);
  const Point& partner = points_[partnerAt];
  return {partner.Key, 0.0L, partner.X, partner.Y};
}

template <class Rules>
void BasicNearestIndex<Rules>::Retire(std::int32_t key) {
  const std::size_t position = placeOf_[static_cast<std::size_t>(key - lowestKey_)];
  RetireAt(position);
  if (points_[position].PartnerAt != kAlone) RetireAt(points_[position].PartnerAt);
}

template <class Rules>
void BasicNearestIndex<Rules>::Activate(std::int32_t key) {
  const std::size_t position = placeOf_[static_cast<std::size_t>(key - lowestKey_)];
  ActivateAt(position);
  if (points_[position].PartnerAt != kAlone) ActivateAt(points_[position].PartnerAt);
}

extern template class BasicNearestIndex<ExactSearchRules>;
using NearestIndex = BasicNearestIndex<ExactSearchRules>;

}  // namespace vellicor
