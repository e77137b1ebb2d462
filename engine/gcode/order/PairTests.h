#pragma once
// Quick answers to the pair questions of StrokeGeometry.h, for Precedence.cpp:
// the same answers as PathsOverlap and SamePath, but most pairs are ruled out
// in double before a path is fetched or measured exactly. Everything they rule
// out is certainly out: the double boxes and ends are compared with a margin
// wider than the rounding to double can move a point, and a value that is not
// finite in double rules out nothing.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

#include "core/ExtendedReal.h"
#include "gcode/order/Plan.h"
#include "gcode/order/StrokeGeometry.h"

// Apart from the namespace the stages share: these are Precedence.cpp's own.
namespace vellicor::gcode::pair_tests {

// What SamePath needs, at the cost of a glance: as many points, and ends
// that meet the other's ends.
inline bool MayBeSamePath(const PlanStroke& a, const PlanStroke& b, Extended tolerance) {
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

inline DoubleBox DoubleBoxOf(PlanPoint a, PlanPoint b) {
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

}  // namespace vellicor::gcode::pair_tests
