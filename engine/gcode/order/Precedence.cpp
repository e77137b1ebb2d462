#include "gcode/order/Precedence.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "gcode/order/StrokeGeometry.h"

namespace vellicor::gcode {

namespace {

using Pairs = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

// Cells are numbered row by row over the drawing's extent; a grid never has
// more than this many cells a side, so long paths are cut into at most this
// many pieces per segment.
constexpr double kMostCellsASide = 10000.0;

struct Grid {
  double MinX = 0, MinY = 0, Cell = 1;
  std::int64_t Columns = 1;

  std::int64_t Column(double x) const { return Clamp((x - MinX) / Cell); }
  std::int64_t Row(double y) const { return Clamp((y - MinY) / Cell); }
  std::uint64_t Key(std::int64_t column, std::int64_t row) const {
    return static_cast<std::uint64_t>(row * Columns + column);
  }

 private:
  static std::int64_t Clamp(double v) {
    if (!(v > 0)) return 0;
    return static_cast<std::int64_t>(std::min(std::floor(v), kMostCellsASide));
  }
};

// A grid over the points, with cells no smaller than `least` and no more
// than kMostCellsASide a side.
Grid GridOver(const std::vector<PlanStroke>& strokes, double least) {
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
  bool any = false;
  for (const PlanStroke& s : strokes) {
    PlanPoint fallback[2];
    for (const PlanPoint& p : PathOf(s, fallback)) {
      const double x = static_cast<double>(p.X), y = static_cast<double>(p.Y);
      if (!std::isfinite(x) || !std::isfinite(y)) continue;
      if (!any) {
        minX = maxX = x;
        minY = maxY = y;
        any = true;
      }
      minX = std::min(minX, x);
      maxX = std::max(maxX, x);
      minY = std::min(minY, y);
      maxY = std::max(maxY, y);
    }
  }
  Grid grid;
  grid.MinX = minX;
  grid.MinY = minY;
  const double extent = std::max(maxX - minX, maxY - minY);
  grid.Cell = std::max({least, extent / (kMostCellsASide - 2), 1e-300});
  grid.Columns = static_cast<std::int64_t>(kMostCellsASide) + 1;
  return grid;
}

// What SamePath needs, at the cost of a glance: as many points, and ends
// that meet the other's ends.
bool MayBeSamePath(const PlanStroke& a, const PlanStroke& b, Extended tolerance) {
  PlanPoint fa[2], fb[2];
  const auto pa = PathOf(a, fa), pb = PathOf(b, fb);
  if (pa.size() != pb.size()) return false;
  const Extended near = tolerance / 1000.0L;
  const Extended limit = near * near;
  const auto meets = [&](PlanPoint p, PlanPoint q) {
    const Extended dx = p.X - q.X, dy = p.Y - q.Y;
    return dx * dx + dy * dy <= limit;
  };
  return (meets(pa.front(), pb.front()) && meets(pa.back(), pb.back())) ||
         (meets(pa.front(), pb.back()) && meets(pa.back(), pb.front()));
}

struct Entry {
  std::uint64_t Cell;
  std::uint32_t Stroke, Segment;
  auto operator<=>(const Entry&) const = default;
};

// Depth and repeated passes: segments that share a cell of a grid whose
// cells are at least the tolerance wide, each segment entered in every cell
// that its pieces, grown by half the tolerance, touch. Two segments within
// the tolerance then share a cell.
void FindOverlaps(const std::vector<PlanStroke>& strokes, Extended tolerance, Pairs& pairs) {
  const double tol = static_cast<double>(tolerance);
  const Grid grid = GridOver(strokes, tol);
  // Half the tolerance, and a hair for the rounding to double.
  const double grow = tol / 2 + grid.Cell * 1e-6;
  std::vector<Entry> entries;
  for (std::uint32_t s = 0; s < strokes.size(); ++s) {
    PlanPoint fallback[2];
    const auto path = PathOf(strokes[s], fallback);
    const std::size_t segments = std::max<std::size_t>(path.size(), 2) - 1;
    for (std::uint32_t k = 0; k < segments; ++k) {
      const PlanPoint a = path[k], b = path[std::min<std::size_t>(k + 1, path.size() - 1)];
      const double ax = static_cast<double>(a.X), ay = static_cast<double>(a.Y);
      const double bx = static_cast<double>(b.X), by = static_cast<double>(b.Y);
      const double length = std::hypot(bx - ax, by - ay);
      const double pieces = std::isfinite(length) ? std::max(1.0, std::ceil(length / grid.Cell)) : 1;
      const auto count = static_cast<std::int64_t>(std::min(pieces, kMostCellsASide * 2));
      for (std::int64_t p = 0; p < count; ++p) {
        const double t0 = static_cast<double>(p) / count, t1 = static_cast<double>(p + 1) / count;
        const double x0 = ax + (bx - ax) * t0, x1 = ax + (bx - ax) * t1;
        const double y0 = ay + (by - ay) * t0, y1 = ay + (by - ay) * t1;
        const std::int64_t c0 = grid.Column(std::min(x0, x1) - grow);
        const std::int64_t c1 = grid.Column(std::max(x0, x1) + grow);
        const std::int64_t r0 = grid.Row(std::min(y0, y1) - grow);
        const std::int64_t r1 = grid.Row(std::max(y0, y1) + grow);
        for (std::int64_t r = r0; r <= r1; ++r) {
          for (std::int64_t c = c0; c <= c1; ++c) entries.push_back({grid.Key(c, r), s, k});
        }
      }
    }
  }
  std::sort(entries.begin(), entries.end());
  entries.erase(std::unique(entries.begin(), entries.end()), entries.end());

  const Extended limit = tolerance * tolerance;
  Pairs passes;
  for (std::size_t begin = 0; begin < entries.size();) {
    std::size_t end = begin;
    while (end < entries.size() && entries[end].Cell == entries[begin].Cell) ++end;
    for (std::size_t i = begin; i < end; ++i) {
      const std::uint32_t si = entries[i].Stroke;
      PlanPoint fi[2];
      const auto pi = PathOf(strokes[si], fi);
      const std::size_t ki = entries[i].Segment;
      const PlanPoint a0 = pi[ki], a1 = pi[std::min(ki + 1, pi.size() - 1)];
      for (std::size_t j = i + 1; j < end; ++j) {
        const std::uint32_t sj = entries[j].Stroke;
        if (sj == si) continue;
        if (strokes[si].Depth == strokes[sj].Depth) {
          if (MayBeSamePath(strokes[si], strokes[sj], tolerance)) passes.emplace_back(si, sj);
          continue;
        }
        if (!pairs.empty() && pairs.back() == std::pair{si, sj}) continue;
        PlanPoint fj[2];
        const auto pj = PathOf(strokes[sj], fj);
        const std::size_t kj = entries[j].Segment;
        const PlanPoint b0 = pj[kj], b1 = pj[std::min(kj + 1, pj.size() - 1)];
        if (SegmentSquaredDistance(a0, a1, b0, b1) <= limit) pairs.emplace_back(si, sj);
      }
    }
    begin = end;
  }
  std::sort(passes.begin(), passes.end());
  passes.erase(std::unique(passes.begin(), passes.end()), passes.end());
  for (const auto& [a, b] : passes) {
    if (SamePath(strokes[a], strokes[b], tolerance)) pairs.emplace_back(a, b);
  }
}

// Inside first: each closed stroke against the earlier strokes that start
// within its bounding box, found in a grid of start points about as many
// cells as strokes.
void FindInside(const std::vector<PlanStroke>& strokes, Extended tolerance, Pairs& pairs) {
  const std::size_t n = strokes.size();
  const double side = std::ceil(std::sqrt(static_cast<double>(n)));
  Grid grid = GridOver(strokes, 0.0);
  {
    // Cells so that about one start falls in each.
    double maxX = grid.MinX, maxY = grid.MinY;
    for (const PlanStroke& s : strokes) {
      maxX = std::max(maxX, static_cast<double>(s.Start.X));
      maxY = std::max(maxY, static_cast<double>(s.Start.Y));
    }
    const double extent = std::max(maxX - grid.MinX, maxY - grid.MinY);
    grid.Cell = std::max({extent / std::max(side, 1.0), grid.Cell, 1e-300});
  }
  std::vector<std::pair<std::uint64_t, std::uint32_t>> starts;
  starts.reserve(n);
  for (std::uint32_t s = 0; s < n; ++s) {
    PlanPoint fallback[2];
    const PlanPoint p = PathOf(strokes[s], fallback)[0];
    starts.emplace_back(grid.Key(grid.Column(static_cast<double>(p.X)),
                                 grid.Row(static_cast<double>(p.Y))),
                        s);
  }
  std::sort(starts.begin(), starts.end());
  for (std::uint32_t c = 0; c < n; ++c) {
    if (!IsClosed(strokes[c], tolerance)) continue;
    PlanPoint fallback[2];
    const auto path = PathOf(strokes[c], fallback);
    double minX = static_cast<double>(path[0].X), maxX = minX;
    double minY = static_cast<double>(path[0].Y), maxY = minY;
    for (const PlanPoint& p : path) {
      minX = std::min(minX, static_cast<double>(p.X));
      maxX = std::max(maxX, static_cast<double>(p.X));
      minY = std::min(minY, static_cast<double>(p.Y));
      maxY = std::max(maxY, static_cast<double>(p.Y));
    }
    const std::int64_t c0 = grid.Column(minX), c1 = grid.Column(maxX);
    for (std::int64_t r = grid.Row(minY); r <= grid.Row(maxY); ++r) {
      auto it = std::lower_bound(starts.begin(), starts.end(), std::pair{grid.Key(c0, r), 0u});
      const std::uint64_t last = grid.Key(c1, r);
      for (; it != starts.end() && it->first <= last; ++it) {
        if (it->second < c && LiesInside(strokes[it->second], strokes[c])) {
          pairs.emplace_back(it->second, c);
        }
      }
    }
  }
}

}  // namespace

Precedence Precedence::None(std::size_t n) {
  Precedence p;
  p.PredBegin.assign(n + 1, 0);
  p.SuccBegin.assign(n + 1, 0);
  return p;
}

Precedence Precedence::FromPairs(std::size_t n, Pairs pairs) {
  std::sort(pairs.begin(), pairs.end());
  pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
  Precedence p = None(n);
  for (const auto& [a, b] : pairs) {
    ++p.SuccBegin[a + 1];
    ++p.PredBegin[b + 1];
  }
  for (std::size_t i = 0; i < n; ++i) {
    p.SuccBegin[i + 1] += p.SuccBegin[i];
    p.PredBegin[i + 1] += p.PredBegin[i];
  }
  p.Succs.resize(pairs.size());
  p.Preds.resize(pairs.size());
  std::vector<std::uint32_t> nextSucc(p.SuccBegin.begin(), p.SuccBegin.end() - 1);
  std::vector<std::uint32_t> nextPred(p.PredBegin.begin(), p.PredBegin.end() - 1);
  // Pairs are sorted by earlier, then later: both lists come out ascending.
  for (const auto& [a, b] : pairs) p.Succs[nextSucc[a]++] = b;
  std::stable_sort(pairs.begin(), pairs.end(),
                   [](const auto& x, const auto& y) { return x.second < y.second; });
  for (const auto& [a, b] : pairs) p.Preds[nextPred[b]++] = a;
  return p;
}

Precedence FindPrecedence(const std::vector<PlanStroke>& strokes, Extended tolerance) {
  Pairs pairs;
  FindOverlaps(strokes, tolerance, pairs);
  FindInside(strokes, tolerance, pairs);
  return Precedence::FromPairs(strokes.size(), std::move(pairs));
}

}  // namespace vellicor::gcode
