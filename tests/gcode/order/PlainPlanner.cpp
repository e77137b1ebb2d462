#include "PlainPlanner.h"

#include <algorithm>
#include <optional>

#include "core/NearestPoint.h"
#include "gcode/order/ClosedChains.h"
#include "gcode/order/GreedyOrder.h"
#include "gcode/order/StrokeGeometry.h"

namespace vellicor::gcode::testing {

namespace {

struct Choice {
  std::uint32_t Stroke;
  bool Reversed;
  Extended Dist;
};

// Whether a is preferred to b at equal distance.
bool TieGoesTo(const Choice& a, const Choice& b, WalkRules rules) {
  if (a.Stroke != b.Stroke) {
    return rules == WalkRules::TiesToLastInFile ? a.Stroke > b.Stroke : a.Stroke < b.Stroke;
  }
  return rules == WalkRules::ReversedFirst ? a.Reversed && !b.Reversed
                                           : !a.Reversed && b.Reversed;
}

StrokeOrder PlainWalk(const PlanGroup& group, const Precedence& precedence, bool reverse,
                      WalkRules rules, std::optional<std::pair<std::uint32_t, bool>> first) {
  const std::size_t n = group.Strokes.size();
  std::vector<bool> placed(n, false);
  StrokeOrder order;
  PlanPoint at = group.Start.value_or(PlanPoint{});
  const auto place = [&](std::uint32_t s, bool reversed) {
    placed[s] = true;
    order.Order.push_back(s);
    order.Reversed.push_back(reversed);
    at = rules == WalkRules::FromStrokeStart ? EntryOf(group.Strokes[s], reversed)
                                             : ExitOf(group.Strokes[s], reversed);
  };
  if (first) place(first->first, first->second);
  while (order.Order.size() < n) {
    std::optional<Choice> best;
    for (std::uint32_t s = 0; s < n; ++s) {
      if (placed[s]) continue;
      bool ready = true;
      for (std::uint32_t k = precedence.PredBegin[s]; k < precedence.PredBegin[s + 1]; ++k) {
        ready = ready && placed[precedence.Preds[k]];
      }
      if (!ready && rules != WalkRules::IgnorePrecedence) continue;
      for (const bool reversed : {false, true}) {
        if (reversed && !(reverse && group.Strokes[s].Reversible)) continue;
        const PlanPoint p = EntryOf(group.Strokes[s], reversed);
        const Choice c{s, reversed, SquaredDistance(p.X, p.Y, at.X, at.Y)};
        if (!best || c.Dist < best->Dist || (c.Dist == best->Dist && TieGoesTo(c, *best, rules))) {
          best = c;
        }
      }
    }
    place(best->Stroke, best->Reversed);
  }
  return order;
}

}  // namespace

StrokeOrder PlainGreedyOrder(const PlanGroup& group, const Precedence& precedence, bool reverse,
                             WalkRules rules) {
  if (group.Start || group.Strokes.empty()) {
    return PlainWalk(group, precedence, reverse, rules, std::nullopt);
  }
  std::optional<StrokeOrder> best;
  Extended bestTravel = 0.0L;
  for (const auto& first : FirstStrokeCandidates(group, precedence, reverse)) {
    StrokeOrder order = PlainWalk(group, precedence, reverse, rules, first);
    const Extended travel = TravelOf(group, order);
    if (!best || travel < bestTravel) {
      best = std::move(order);
      bestTravel = travel;
    }
  }
  return *best;
}

std::vector<std::pair<std::uint32_t, std::uint32_t>> PlainPrecedencePairs(
    const std::vector<PlanStroke>& strokes, Extended tolerance) {
  std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs;
  for (std::uint32_t b = 0; b < strokes.size(); ++b) {
    const bool closed = IsClosed(strokes[b], tolerance);
    for (std::uint32_t a = 0; a < b; ++a) {
      const bool sameDepth = strokes[a].Depth == strokes[b].Depth;
      if ((!sameDepth && PathsOverlap(strokes[a], strokes[b], tolerance)) ||
          (sameDepth && SamePath(strokes[a], strokes[b], tolerance)) ||
          (closed && LiesInside(strokes[a], strokes[b]))) {
        pairs.emplace_back(a, b);
      }
    }
  }
  for (const ClosedChain& chain : FindClosedChains(strokes, tolerance)) {
    PlanStroke loop;
    loop.Path = chain.Path;
    loop.Start = chain.Path.front();
    loop.End = chain.Path.back();
    for (std::uint32_t a = 0; a < strokes.size(); ++a) {
      if (std::count(chain.Strokes.begin(), chain.Strokes.end(), a) > 0) continue;
      if (!LiesInside(strokes[a], loop)) continue;
      for (const std::uint32_t b : chain.Strokes) {
        if (b > a) pairs.emplace_back(a, b);
      }
    }
  }
  std::sort(pairs.begin(), pairs.end());
  pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
  return pairs;
}

}  // namespace vellicor::gcode::testing
