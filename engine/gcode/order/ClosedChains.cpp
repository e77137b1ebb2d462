#include "gcode/order/ClosedChains.h"

#include <algorithm>
#include <tuple>

#include "gcode/order/StrokeGeometry.h"

namespace vellicor::gcode {

namespace {

// One end of an open stroke: where it is, whose, and which end.
struct End {
  Extended X, Y;
  std::uint32_t Stroke;
  bool Last;  // the stroke's end, not its start
};

bool SamePoint(const End& a, const End& b) { return a.X == b.X && a.Y == b.Y; }

}  // namespace

std::vector<ClosedChain> FindClosedChains(const std::vector<PlanStroke>& strokes,
                                          Extended tolerance) {
  const auto n = static_cast<std::uint32_t>(strokes.size());
  std::vector<End> ends;
  for (std::uint32_t s = 0; s < n; ++s) {
    PlanPoint fallback[2];
    const auto path = PathOf(strokes[s], fallback);
    const PlanPoint first = path.front(), last = path.back();
    if ((first.X == last.X && first.Y == last.Y) || IsClosed(strokes[s], tolerance)) continue;
    ends.push_back({first.X, first.Y, s, false});
    ends.push_back({last.X, last.Y, s, true});
  }
  std::sort(ends.begin(), ends.end(), [](const End& a, const End& b) {
    return std::tie(a.X, a.Y, a.Stroke, a.Last) < std::tie(b.X, b.Y, b.Stroke, b.Last);
  });
  // Each open stroke's ends: where in `ends` each lies, and the end that
  // meets it where exactly two meet.
  constexpr std::uint32_t kNone = 0xFFFFFFFFU;
  std::vector<std::uint32_t> partner(ends.size(), kNone);
  for (std::size_t i = 0; i < ends.size();) {
    std::size_t j = i + 1;
    while (j < ends.size() && SamePoint(ends[i], ends[j])) ++j;
    if (j - i == 2) {
      partner[i] = static_cast<std::uint32_t>(i + 1);
      partner[i + 1] = static_cast<std::uint32_t>(i);
    }
    i = j;
  }
  std::vector<std::uint32_t> at(2 * static_cast<std::size_t>(n), kNone);  // stroke, end -> index
  for (std::size_t i = 0; i < ends.size(); ++i) {
    at[2 * static_cast<std::size_t>(ends[i].Stroke) + (ends[i].Last ? 1 : 0)] =
        static_cast<std::uint32_t>(i);
  }

  std::vector<ClosedChain> chains;
  std::vector<bool> walked(n, false);
  for (std::uint32_t first = 0; first < n; ++first) {
    if (walked[first] || at[2 * static_cast<std::size_t>(first)] == kNone) continue;
    ClosedChain chain;
    std::uint32_t s = first;
    bool forwards = true;
    bool closed = false;
    while (!walked[s]) {
      walked[s] = true;
      chain.Strokes.push_back(s);
      PlanPoint fallback[2];
      const auto path = PathOf(strokes[s], fallback);
      const std::size_t from = chain.Path.empty() ? 0 : 1;  // the joint once
      for (std::size_t k = from; k < path.size(); ++k) {
        chain.Path.push_back(forwards ? path[k] : path[path.size() - 1 - k]);
      }
      const std::uint32_t leave = at[2 * static_cast<std::size_t>(s) + (forwards ? 1 : 0)];
      const std::uint32_t next = partner[leave];
      if (next == kNone) break;
      s = ends[next].Stroke;
      forwards = !ends[next].Last;
      if (s == first) {
        closed = forwards && chain.Strokes.size() >= 2;
        break;
      }
    }
    if (!closed) continue;
    std::sort(chain.Strokes.begin(), chain.Strokes.end());
    chains.push_back(std::move(chain));
  }
  return chains;
}

}  // namespace vellicor::gcode
