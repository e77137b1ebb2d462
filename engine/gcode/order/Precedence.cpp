#include "gcode/order/Precedence.h"

#include <algorithm>
#include <cmath>
#include <limits>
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
  std::int64_t Columns = 1, Rows = 1;

  std::int64_t Column(double x) const { return Clamp((x - MinX) / Cell, Columns); }
  std::int64_t Row(double y) const { return Clamp((y - MinY) / Cell, Rows); }
  std::uint64_t Key(std::int64_t column, std::int64_t row) const {
    return static_cast<std::uint64_t>(row * Columns + column);
  }
  std::size_t Cells() const { return static_cast<std::size_t>(Columns * Rows); }

 private:
  static std::int64_t Clamp(double v, std::int64_t count) {
    if (!(v > 0)) return 0;
    return static_cast<std::int64_t>(std::min(std::floor(v), static_cast<double>(count - 1)));
  }
};

// A grid over the strokes' points, with cells no smaller than `least`, no
// more than kMostCellsASide a side and about `most` cells at most.
Grid GridOver(const std::vector<PlanStroke>& strokes, double least, double most) {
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
  const double width = maxX - minX, height = maxY - minY;
  const double extent = std::max(width, height);
  grid.Cell = std::max({least, extent / (kMostCellsASide - 2),
                        std::sqrt(width * height / std::max(most, 1.0)), 1e-300});
  if (!std::isfinite(grid.Cell)) grid.Cell = std::numeric_limits<double>::max();
  const auto count = [&](double size) {
    return static_cast<std::int64_t>(std::min(std::floor(size / grid.Cell), kMostCellsASide)) + 1;
  };
  grid.Columns = count(width);
  grid.Rows = count(height);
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

struct DoubleBox {
  double MinX, MinY, MaxX, MaxY;
};

DoubleBox DoubleBoxOf(PlanPoint a, PlanPoint b) {
  const double ax = static_cast<double>(a.X), ay = static_cast<double>(a.Y);
  const double bx = static_cast<double>(b.X), by = static_cast<double>(b.Y);
  return {std::min(ax, bx), std::min(ay, by), std::max(ax, bx), std::max(ay, by)};
}

// Whether two strokes' paths overlap (StrokeGeometry.h), as PathsOverlap
// answers, but quicker: boxes in double rule out segments that cannot come
// within the tolerance, and only the rest are measured exactly. The boxes are
// grown by the tolerance and by more than the rounding to double can move a
// point, and a box that is not finite in double rules out nothing.
class OverlapTest {
 public:
  OverlapTest(const std::vector<PlanStroke>& strokes, Extended tolerance)
      : strokes_(strokes), limit_(tolerance * tolerance) {
    double largest = 0;
    boxes_.reserve(strokes.size());
    for (const PlanStroke& s : strokes) {
      PlanPoint fallback[2];
      const auto path = PathOf(s, fallback);
      DoubleBox box = DoubleBoxOf(path[0], path[0]);
      for (const PlanPoint& p : path) {
        const DoubleBox b = DoubleBoxOf(p, p);
        box = {std::min(box.MinX, b.MinX), std::min(box.MinY, b.MinY),
               std::max(box.MaxX, b.MaxX), std::max(box.MaxY, b.MaxY)};
      }
      boxes_.push_back(box);
      for (const double v : {box.MinX, box.MinY, box.MaxX, box.MaxY}) {
        if (std::isfinite(v)) largest = std::max(largest, std::abs(v));
      }
    }
    grow_ = static_cast<double>(tolerance) * (1 + 1e-9) + largest * 1e-14 + 1e-300;
  }

  bool operator()(std::uint32_t s, std::uint32_t t) const {
    if (Apart(boxes_[s], boxes_[t])) return false;
    PlanPoint fs[2], ft[2];
    const auto ps = PathOf(strokes_[s], fs), pt = PathOf(strokes_[t], ft);
    // t's segments near s's box, by their least X, for a sweep along X.
    std::vector<Segment>& near = near_;
    near.clear();
    double widest = 0;
    for (std::size_t k = 0; k < Segments(pt); ++k) {
      const DoubleBox b = DoubleBoxOf(pt[k], pt[std::min(k + 1, pt.size() - 1)]);
      if (Apart(b, boxes_[s])) continue;
      near.push_back({b, k});
      widest = std::max(widest, b.MaxX - b.MinX);
    }
    if (near.empty()) return false;
    const bool sweep = std::isfinite(widest);
    if (sweep) {
      std::sort(near.begin(), near.end(), [](const Segment& x, const Segment& y) {
        return x.Box.MinX < y.Box.MinX || (x.Box.MinX == y.Box.MinX && x.Index < y.Index);
      });
    }
    for (std::size_t k = 0; k < Segments(ps); ++k) {
      const PlanPoint a0 = ps[k], a1 = ps[std::min(k + 1, ps.size() - 1)];
      const DoubleBox a = DoubleBoxOf(a0, a1);
      if (Apart(a, boxes_[t])) continue;
      auto it = near.begin();
      if (sweep && std::isfinite(a.MinX)) {
        const double from = a.MinX - grow_ - widest;
        it = std::lower_bound(near.begin(), near.end(), from,
                              [](const Segment& x, double v) { return x.Box.MinX < v; });
      }
      for (; it != near.end(); ++it) {
        if (sweep && it->Box.MinX > a.MaxX + grow_) break;
        if (Apart(a, it->Box)) continue;
        const std::size_t j = it->Index;
        if (SegmentSquaredDistance(a0, a1, pt[j], pt[std::min(j + 1, pt.size() - 1)]) <= limit_) {
          return true;
        }
      }
    }
    return false;
  }

 private:
  static std::size_t Segments(std::span<const PlanPoint> path) {
    return std::max<std::size_t>(path.size(), 2) - 1;
  }
  // Certainly further apart than the tolerance; NaN gaps rule out nothing.
  bool Apart(const DoubleBox& a, const DoubleBox& b) const {
    return a.MinX - b.MaxX > grow_ || b.MinX - a.MaxX > grow_ || a.MinY - b.MaxY > grow_ ||
           b.MinY - a.MaxY > grow_;
  }

  struct Segment {
    DoubleBox Box;
    std::size_t Index;
  };

  const std::vector<PlanStroke>& strokes_;
  const Extended limit_;
  mutable std::vector<Segment> near_;  // reused from pair to pair
  std::vector<DoubleBox> boxes_;
  double grow_ = 0;
};

// Whether two strokes of one depth pass over the same path, as SamePath
// answers, but quicker: the point counts and the ends, kept in double in a
// list of their own, rule out most pairs without fetching a path. The ends
// are compared with more than the rounding to double can move them.
class PassTest {
 public:
  PassTest(const std::vector<PlanStroke>& strokes, Extended tolerance)
      : strokes_(strokes), tolerance_(tolerance) {
    double largest = 0;
    ends_.reserve(strokes.size());
    for (const PlanStroke& s : strokes) {
      PlanPoint fallback[2];
      const auto path = PathOf(s, fallback);
      const Ends e{static_cast<double>(path.front().X), static_cast<double>(path.front().Y),
                   static_cast<double>(path.back().X), static_cast<double>(path.back().Y),
                   path.size()};
      for (const double v : {e.X0, e.Y0, e.X1, e.Y1}) {
        if (std::isfinite(v)) largest = std::max(largest, std::abs(v));
      }
      ends_.push_back(e);
    }
    near_ = static_cast<double>(tolerance) / 1000 * (1 + 1e-9) + largest * 1e-14 + 1e-300;
  }

  bool operator()(std::uint32_t s, std::uint32_t t) const {
    const Ends& a = ends_[s];
    const Ends& b = ends_[t];
    if (a.Count != b.Count) return false;
    const auto apart = [this](double p, double q) { return std::abs(p - q) > near_; };
    if ((apart(a.X0, b.X0) || apart(a.Y0, b.Y0) || apart(a.X1, b.X1) || apart(a.Y1, b.Y1)) &&
        (apart(a.X0, b.X1) || apart(a.Y0, b.Y1) || apart(a.X1, b.X0) || apart(a.Y1, b.Y0))) {
      return false;
    }
    return MayBeSamePath(strokes_[s], strokes_[t], tolerance_) &&
           SamePath(strokes_[s], strokes_[t], tolerance_);
  }

 private:
  struct Ends {
    double X0, Y0, X1, Y1;
    std::size_t Count;
  };
  const std::vector<PlanStroke>& strokes_;
  const Extended tolerance_;
  std::vector<Ends> ends_;
  double near_ = 0;
};

// Depth and repeated passes. Segments are cut into pieces no longer than the
// cell less the tolerance, and each piece is filed under the cell of its
// midpoint. Two segments within the tolerance of each other then have pieces
// whose midpoints lie at most a cell apart in X and in Y: a stroke need only
// look into the cells around its pieces. Each stroke looks at the strokes
// after it, each once.
void FindOverlaps(const std::vector<PlanStroke>& strokes, Extended tolerance, Pairs& pairs) {
  const double tol = static_cast<double>(tolerance);
  double length = 0;
  std::size_t segments = 0;
  for (const PlanStroke& s : strokes) {
    PlanPoint fallback[2];
    const auto path = PathOf(s, fallback);
    for (std::size_t k = 0; k + 1 < path.size(); ++k) {
      const double l = std::hypot(static_cast<double>(path[k + 1].X - path[k].X),
                                  static_cast<double>(path[k + 1].Y - path[k].Y));
      if (std::isfinite(l)) length += l;
    }
    segments += std::max<std::size_t>(path.size(), 2) - 1;
  }
  // Cells at least twice the tolerance, so pieces are at least the
  // tolerance long; about a mean segment plus the tolerance, so most
  // segments are one or two pieces; and no more cells than segments.
  const double mean = segments > 0 ? length / static_cast<double>(segments) : 0;
  const Grid grid =
      GridOver(strokes, std::max(2 * tol, mean + tol), static_cast<double>(segments));
  // A hair short of the cell less the tolerance, for the rounding to double.
  const double longest = (grid.Cell - tol) * 0.99;
  std::vector<std::uint32_t> pieceCell;  // pieces in stroke order
  pieceCell.reserve(segments + segments / 2);
  std::vector<std::uint32_t> firstPiece(strokes.size() + 1, 0);
  for (std::uint32_t s = 0; s < strokes.size(); ++s) {
    firstPiece[s] = static_cast<std::uint32_t>(pieceCell.size());
    PlanPoint fallback[2];
    const auto path = PathOf(strokes[s], fallback);
    const std::size_t count = std::max<std::size_t>(path.size(), 2) - 1;
    for (std::uint32_t k = 0; k < count; ++k) {
      const PlanPoint a = path[k], b = path[std::min<std::size_t>(k + 1, path.size() - 1)];
      const double ax = static_cast<double>(a.X), ay = static_cast<double>(a.Y);
      const double dx = static_cast<double>(b.X) - ax, dy = static_cast<double>(b.Y) - ay;
      const double l = std::hypot(dx, dy);
      const double parts = std::isfinite(l) && longest > 0 ? std::ceil(l / longest) : 1;
      const auto n = static_cast<std::int64_t>(std::clamp(parts, 1.0, kMostCellsASide * 2));
      for (std::int64_t p = 0; p < n; ++p) {
        const double t = (static_cast<double>(p) + 0.5) / static_cast<double>(n);
        const auto cell = static_cast<std::uint32_t>(
            grid.Key(grid.Column(ax + dx * t), grid.Row(ay + dy * t)));
        // A stroke needs filing in a cell once; most repeats are in a row.
        if (pieceCell.size() > firstPiece[s] && pieceCell.back() == cell) continue;
        pieceCell.push_back(cell);
      }
    }
  }
  firstPiece[strokes.size()] = static_cast<std::uint32_t>(pieceCell.size());

  // Depths by rank, so that a comparison need not fetch the stroke.
  std::vector<std::uint32_t> byDepth(strokes.size()), depthRank(strokes.size());
  for (std::uint32_t s = 0; s < strokes.size(); ++s) byDepth[s] = s;
  std::stable_sort(byDepth.begin(), byDepth.end(), [&](std::uint32_t x, std::uint32_t y) {
    return strokes[x].Depth < strokes[y].Depth;
  });
  for (std::size_t i = 0, rank = 0; i < byDepth.size(); ++i) {
    if (i > 0 && strokes[byDepth[i - 1]].Depth < strokes[byDepth[i]].Depth) ++rank;
    depthRank[byDepth[i]] = static_cast<std::uint32_t>(rank);
  }

  // The pieces filed by cell (a counting sort: each cell's pieces in stroke
  // order), as the stroke and its depth.
  struct Filed {
    std::uint32_t Stroke, DepthRank;
  };
  std::vector<std::uint32_t> cellStart(grid.Cells() + 1, 0);
  for (const std::uint32_t cell : pieceCell) ++cellStart[cell + 1];
  for (std::size_t c = 0; c < grid.Cells(); ++c) cellStart[c + 1] += cellStart[c];
  std::vector<Filed> filed(pieceCell.size());
  {
    std::vector<std::uint32_t> next(cellStart.begin(), cellStart.end() - 1);
    for (std::uint32_t s = 0; s < strokes.size(); ++s) {
      for (std::uint32_t i = firstPiece[s]; i < firstPiece[s + 1]; ++i) {
        filed[next[pieceCell[i]]++] = {s, depthRank[s]};
      }
    }
  }

  const OverlapTest overlaps(strokes, tolerance);
  const PassTest passes(strokes, tolerance);
  std::vector<std::uint32_t> seen(strokes.size(), 0);
  std::vector<std::uint32_t> around;
  for (std::uint32_t s = 0; s < strokes.size(); ++s) {
    // The cells around the stroke's pieces, each once.
    around.clear();
    for (std::uint32_t i = firstPiece[s]; i < firstPiece[s + 1]; ++i) {
      const auto column = static_cast<std::int64_t>(pieceCell[i] % grid.Columns);
      const auto row = static_cast<std::int64_t>(pieceCell[i] / grid.Columns);
      for (std::int64_t r = std::max<std::int64_t>(row - 1, 0);
           r <= std::min(row + 1, grid.Rows - 1); ++r) {
        for (std::int64_t c = std::max<std::int64_t>(column - 1, 0);
             c <= std::min(column + 1, grid.Columns - 1); ++c) {
          around.push_back(static_cast<std::uint32_t>(grid.Key(c, r)));
        }
      }
    }
    std::sort(around.begin(), around.end());
    around.erase(std::unique(around.begin(), around.end()), around.end());
    const std::uint32_t stamp = s + 1;
    for (const std::uint32_t cell : around) {
      // Each cell's pieces are in stroke order: only the later strokes.
      const auto later = std::upper_bound(
          filed.begin() + cellStart[cell], filed.begin() + cellStart[cell + 1], s,
          [](std::uint32_t stroke, const Filed& f) { return stroke < f.Stroke; });
      for (std::size_t i = later - filed.begin(); i < cellStart[cell + 1]; ++i) {
        const std::uint32_t t = filed[i].Stroke;
        if (seen[t] == stamp) continue;
        seen[t] = stamp;
        if (filed[i].DepthRank == depthRank[s]) {
          if (passes(s, t)) pairs.emplace_back(s, t);
        } else if (overlaps(s, t)) {
          pairs.emplace_back(s, t);
        }
      }
    }
  }
}

// Inside first: each closed stroke against the earlier strokes that start
// within its bounding box, found in a grid of start points about as many
// cells as strokes.
void FindInside(const std::vector<PlanStroke>& strokes, Extended tolerance, Pairs& pairs) {
  const std::size_t n = strokes.size();
  // Cells so that about one start falls in each.
  const Grid grid = GridOver(strokes, 0.0, static_cast<double>(n));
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

// By counting rather than sorting the whole list: each stroke's lists are
// short, so they are sorted and cleared of repeats one by one.
Precedence Precedence::FromPairs(std::size_t n, Pairs pairs) {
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
  {
    std::vector<std::uint32_t> nextSucc(p.SuccBegin.begin(), p.SuccBegin.end() - 1);
    std::vector<std::uint32_t> nextPred(p.PredBegin.begin(), p.PredBegin.end() - 1);
    for (const auto& [a, b] : pairs) {
      p.Succs[nextSucc[a]++] = b;
      p.Preds[nextPred[b]++] = a;
    }
  }
  pairs = {};
  const auto compact = [n](std::vector<std::uint32_t>& begin, std::vector<std::uint32_t>& list) {
    std::uint32_t kept = 0;
    for (std::size_t i = 0; i < n; ++i) {
      const auto first = list.begin() + begin[i], last = list.begin() + begin[i + 1];
      std::sort(first, last);
      const auto end = std::unique(first, last);
      begin[i] = kept;
      for (auto it = first; it != end; ++it) list[kept++] = *it;
    }
    begin[n] = kept;
    list.resize(kept);
  };
  compact(p.SuccBegin, p.Succs);
  compact(p.PredBegin, p.Preds);
  return p;
}

Precedence FindPrecedence(const std::vector<PlanStroke>& strokes, Extended tolerance) {
  Pairs pairs;
  FindOverlaps(strokes, tolerance, pairs);
  FindInside(strokes, tolerance, pairs);
  return Precedence::FromPairs(strokes.size(), std::move(pairs));
}

}  // namespace vellicor::gcode
