#include "gcode/order/StrokeNeighbours.h"

#include <algorithm>
#include <cmath>

#include "core/NearestPoint.h"

namespace vellicor::gcode {

namespace {

// Ends of one cell looked at, at most; see the header.
constexpr std::size_t kCrowd = 32;

struct End {
  Extended X, Y;
  std::uint32_t Stroke;
};

struct Candidate {
  Extended Dist;
  std::uint32_t Stroke;
  bool operator<(const Candidate& o) const {
    return Dist < o.Dist || (Dist == o.Dist && Stroke < o.Stroke);
  }
};

class EndGrid {
 public:
  explicit EndGrid(const std::vector<PlanStroke>& strokes) {
    ends_.reserve(2 * strokes.size());
    for (std::uint32_t s = 0; s < strokes.size(); ++s) {
      ends_.push_back({strokes[s].Start.X, strokes[s].Start.Y, s});
      ends_.push_back({strokes[s].End.X, strokes[s].End.Y, s});
    }
    minX_ = maxX_ = ends_[0].X;
    minY_ = maxY_ = ends_[0].Y;
    for (const End& e : ends_) {
      minX_ = std::min(minX_, e.X);
      maxX_ = std::max(maxX_, e.X);
      minY_ = std::min(minY_, e.Y);
      maxY_ = std::max(maxY_, e.Y);
    }
    const Extended w = maxX_ - minX_, h = maxY_ - minY_;
    const Extended area = std::max(w, h) * std::max(w, h);
    cell_ = std::sqrt(2.0L * area / static_cast<Extended>(ends_.size()));
    if (!(cell_ > 0.0L) || !std::isfinite(cell_)) cell_ = 1.0L;
    columns_ = CellOf(maxX_, minX_) + 1;
    rows_ = CellOf(maxY_, minY_) + 1;
    // Counting sort by cell keeps each cell's ends in file order.
    start_.assign(columns_ * rows_ + 1, 0);
    for (const End& e : ends_) ++start_[CellAt(e) + 1];
    for (std::size_t c = 1; c < start_.size(); ++c) start_[c] += start_[c - 1];
    sorted_.resize(ends_.size());
    std::vector<std::uint32_t> fill(start_.begin(), start_.end() - 1);
    for (std::uint32_t i = 0; i < ends_.size(); ++i) sorted_[fill[CellAt(ends_[i])]++] = i;
  }

  // The ends nearest to (x, y), of strokes other than self, into out, until
  // at least want of them are certainly among the nearest.
  void Near(Extended x, Extended y, std::uint32_t self, std::size_t want,
            std::vector<Candidate>& out) const {
    const std::int64_t cx = static_cast<std::int64_t>(CellOf(x, minX_));
    const std::int64_t cy = static_cast<std::int64_t>(CellOf(y, minY_));
    const std::int64_t rings = static_cast<std::int64_t>(std::max(columns_, rows_));
    for (std::int64_t r = 0; r <= rings; ++r) {
      for (std::int64_t gy = cy - r; gy <= cy + r; ++gy) {
        if (gy < 0 || gy >= static_cast<std::int64_t>(rows_)) continue;
        const bool edgeRow = gy == cy - r || gy == cy + r;
        for (std::int64_t gx = cx - r; gx <= cx + r; gx += edgeRow ? 1 : 2 * std::max<std::int64_t>(r, 1)) {
          if (gx < 0 || gx >= static_cast<std::int64_t>(columns_)) continue;
          const std::size_t c = static_cast<std::size_t>(gy) * columns_ + static_cast<std::size_t>(gx);
          const std::size_t last = std::min<std::size_t>(start_[c + 1], start_[c] + kCrowd);
          for (std::size_t i = start_[c]; i < last; ++i) {
            const End& e = ends_[sorted_[i]];
            if (e.Stroke == self) continue;
            out.push_back({SquaredDistance(e.X, e.Y, x, y), e.Stroke});
          }
        }
      }
      // Every end outside the rings looked at lies at least r cells away.
      if (out.size() >= want) {
        std::nth_element(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(want - 1),
                         out.end());
        const Extended reach = static_cast<Extended>(r) * cell_;
        if (out[want - 1].Dist <= reach * reach) return;
      }
    }
  }

 private:
  std::size_t CellOf(Extended v, Extended min) const {
    const Extended c = std::floor((v - min) / cell_);
    return c > 0.0L ? static_cast<std::size_t>(c) : 0;
  }
  std::size_t CellAt(const End& e) const {
    return std::min(CellOf(e.Y, minY_), rows_ - 1) * columns_ +
           std::min(CellOf(e.X, minX_), columns_ - 1);
  }

  std::vector<End> ends_;
  std::vector<std::uint32_t> sorted_, start_;
  Extended minX_, minY_, maxX_, maxY_, cell_;
  std::size_t columns_ = 1, rows_ = 1;
};

}  // namespace

StrokeNeighbours FindStrokeNeighbours(const std::vector<PlanStroke>& strokes, std::size_t k) {
  StrokeNeighbours result;
  result.K = k;
  result.Near.assign(strokes.size() * k, kNoNeighbour);
  if (strokes.size() < 2 || k == 0) return result;
  const EndGrid grid(strokes);
  std::vector<Candidate> found;
  for (std::uint32_t s = 0; s < strokes.size(); ++s) {
    found.clear();
    // Twice as many ends as wanted: a stroke may be near by both of them.
    const std::size_t want = std::min(2 * k, 2 * (strokes.size() - 1));
    grid.Near(strokes[s].Start.X, strokes[s].Start.Y, s, want, found);
    grid.Near(strokes[s].End.X, strokes[s].End.Y, s, want, found);
    std::sort(found.begin(), found.end());
    std::size_t taken = 0;
    for (const Candidate& c : found) {
      if (taken == k) break;
      std::uint32_t* near = result.Near.data() + s * k;
      if (std::find(near, near + taken, c.Stroke) != near + taken) continue;
      near[taken++] = c.Stroke;
    }
  }
  return result;
}

}  // namespace vellicor::gcode
