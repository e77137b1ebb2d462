#include "gcode/order/GreedyOrder.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/NearestIndex.h"

namespace vellicor::gcode {

namespace {

// Stroke i is entered at its start under key 2i and at its end under 2i + 1,
// so the index's lowest key on a tie is the stroke first in the file, drawn
// forwards.
std::int32_t KeyOf(std::uint32_t stroke, bool reversed) {
  return static_cast<std::int32_t>(2 * stroke + (reversed ? 1 : 0));
}

bool MayReverse(const PlanStroke& s, bool reverse) { return reverse && s.Reversible; }

// Also sums the travel (StrokeOrder.h) as it goes: each leg is the square
// root of the distance the index found, which is the leg's own rounded square
// distance, added in the same order as TravelOf adds them.
StrokeOrder Walk(const PlanGroup& group, const Precedence& precedence, bool reverse,
                 std::optional<std::pair<std::uint32_t, bool>> first, Extended& travel) {
  const auto& strokes = group.Strokes;
  const std::size_t n = strokes.size();
  std::vector<std::uint8_t> twoWays(n);
  std::vector<std::uint32_t> waiting(n);
  std::vector<std::int32_t> keys;
  keys.reserve(2 * n);
  for (std::uint32_t i = 0; i < n; ++i) {
    twoWays[i] = MayReverse(strokes[i], reverse);
    waiting[i] = static_cast<std::uint32_t>(precedence.PredecessorCount(i));
    keys.push_back(KeyOf(i, false));
    if (twoWays[i]) keys.push_back(KeyOf(i, true));
  }
  NearestIndex index(keys.size(), [&](std::size_t k) {
    const std::int32_t key = keys[k];
    const auto stroke = static_cast<std::uint32_t>(key / 2);
    const PlanPoint p = key % 2 == 0 ? strokes[stroke].Start : strokes[stroke].End;
    const std::int32_t partner = twoWays[stroke] ? (key ^ 1) : kNoKey;
    return IndexedPoint{p.X, p.Y, key, waiting[stroke] == 0, partner};
  });
  keys = {};

  StrokeOrder order;
  order.Order.reserve(n);
  order.Reversed.reserve(n);
  PlanPoint at = group.Start.value_or(PlanPoint{});
  const bool hasPrecedence = !precedence.Succs.empty();
  // The stroke's entries leave the index together; the next search starts
  // where the other one lies, at this stroke's exit.
  const auto place = [&](std::uint32_t stroke, bool reversed, const NearestPoint& other) {
    order.Order.push_back(stroke);
    order.Reversed.push_back(reversed);
    // The other entry is the exit, and at hand; a one-way stroke exits at
    // its End.
    at = other.Key != kNoKey ? PlanPoint{other.X, other.Y} : ExitOf(strokes[stroke], reversed);
    // Without precedence there is nothing to release, and the lookup into
    // SuccBegin at a stroke far from the last would be a cache miss each.
    if (!hasPrecedence) return;
    for (std::uint32_t k = precedence.SuccBegin[stroke]; k < precedence.SuccBegin[stroke + 1];
         ++k) {
      const std::uint32_t next = precedence.Succs[k];
      if (--waiting[next] == 0) index.Activate(KeyOf(next, false));
    }
  };
  if (first) {
    index.Retire(KeyOf(first->first, first->second));
    place(first->first, first->second, {});
  }
  travel = 0.0L;
  while (order.Order.size() < n) {
    const NearestPoint best = index.Nearest(at.X, at.Y);
    const NearestPoint other = index.RetireFound();
    // Without a Start the first stroke is always given, so every leg here
    // has a known beginning.
    travel += std::sqrt(best.Dist);
    place(static_cast<std::uint32_t>(best.Key / 2), best.Key % 2 == 1, other);
  }
  if (n > 0 && group.Exit) travel += LegLength(at, *group.Exit);
  return order;
}

}  // namespace

std::vector<std::pair<std::uint32_t, bool>> FirstStrokeCandidates(const PlanGroup& group,
                                                                  const Precedence& precedence,
                                                                  bool reverse) {
  std::vector<std::pair<std::uint32_t, bool>> candidates;
  const auto& strokes = group.Strokes;
  // The lowest key wins every tie, as in the walk.
  struct Extreme {
    Extended Value;
    std::int32_t Key = kNoKey;
  };
  constexpr int kDirections = 8;
  Extreme extremes[kDirections];
  for (std::uint32_t i = 0; i < strokes.size(); ++i) {
    if (precedence.PredecessorCount(i) != 0) continue;
    if (candidates.empty()) candidates.emplace_back(i, false);
    for (const bool reversed : {false, true}) {
      if (reversed && !MayReverse(strokes[i], reverse)) continue;
      const PlanPoint p = EntryOf(strokes[i], reversed);
      const Extended values[kDirections] = {p.X, -p.X, p.Y, -p.Y, p.X + p.Y, -(p.X + p.Y),
                                            p.X - p.Y, p.Y - p.X};
      for (int d = 0; d < kDirections; ++d) {
        if (extremes[d].Key == kNoKey || values[d] < extremes[d].Value) {
          extremes[d] = {values[d], KeyOf(i, reversed)};
        }
      }
    }
  }
  for (const Extreme& e : extremes) {
    if (e.Key == kNoKey) continue;
    const std::pair<std::uint32_t, bool> c{static_cast<std::uint32_t>(e.Key / 2), e.Key % 2 == 1};
    if (std::find(candidates.begin(), candidates.end(), c) == candidates.end()) {
      candidates.push_back(c);
    }
  }
  const std::size_t walks =
      std::max<std::size_t>(1, kCandidateStrokeSteps / std::max<std::size_t>(1, strokes.size()));
  if (candidates.size() > walks) candidates.resize(walks);
  return candidates;
}

StrokeOrder GreedyOrder(const PlanGroup& group, const Precedence& precedence, bool reverse,
                        Extended& travel) {
  if (group.Start || group.Strokes.empty()) {
    return Walk(group, precedence, reverse, std::nullopt, travel);
  }
  std::optional<StrokeOrder> best;
  for (const auto& first : FirstStrokeCandidates(group, precedence, reverse)) {
    Extended walked = 0.0L;
    StrokeOrder order = Walk(group, precedence, reverse, first, walked);
    if (!best || walked < travel) {
      best = std::move(order);
      travel = walked;
    }
  }
  return *best;
}

StrokeOrder GreedyOrder(const PlanGroup& group, const Precedence& precedence, bool reverse) {
  Extended travel = 0.0L;
  return GreedyOrder(group, precedence, reverse, travel);
}

}  // namespace vellicor::gcode
