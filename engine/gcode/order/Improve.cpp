#include "gcode/order/Improve.h"

#include <algorithm>
#include <optional>

namespace vellicor::gcode {

namespace {

// How far, in positions, a run is reversed or moved.
constexpr std::size_t kWindow = 32;
// The longest run Or-opt moves.
constexpr std::size_t kLongestRun = 3;

class Improver {
 public:
  Improver(const PlanGroup& group, const Precedence& precedence, bool reverse, std::uint64_t budget,
           StrokeOrder& order)
      : group_(group),
        prec_(precedence),
        reverse_(reverse),
        budget_(budget),
        order_(order),
        n_(order.Order.size()),
        pos_(n_) {
    for (std::size_t p = 0; p < n_; ++p) pos_[order_.Order[p]] = p;
  }

  std::uint64_t Run() {
    for (bool improved = true; improved && evaluated_ < budget_;) {
      improved = false;
      for (std::size_t i = 0; i < n_ && evaluated_ < budget_; ++i) {
        if (reverse_ && TryReverse(i)) improved = true;
        for (std::size_t k = 1; k <= kLongestRun && i + k <= n_; ++k) {
          if (TryMove(i, k)) improved = true;
        }
      }
    }
    return moves_;
  }

 private:
  const PlanStroke& StrokeAt(std::size_t p) const { return group_.Strokes[order_.Order[p]]; }
  PlanPoint Entry(std::size_t p) const { return EntryOf(StrokeAt(p), order_.Reversed[p]); }
  PlanPoint Exit(std::size_t p) const { return ExitOf(StrokeAt(p), order_.Reversed[p]); }
  // Where the tool is before gap g (between positions g - 1 and g) and where
  // it goes after it; nothing before the first stroke when Start is unknown,
  // nothing after the last when there is no Exit.
  std::optional<PlanPoint> Before(std::size_t g) const {
    return g == 0 ? group_.Start : std::optional<PlanPoint>(Exit(g - 1));
  }
  std::optional<PlanPoint> After(std::size_t g) const {
    return g == n_ ? group_.Exit : std::optional<PlanPoint>(Entry(g));
  }
  static Extended Leg(const std::optional<PlanPoint>& a, const std::optional<PlanPoint>& b) {
    return a && b ? LegLength(*a, *b) : 0.0L;
  }
  static bool Shorter(Extended added, Extended removed) {
    return added + removed * 1e-12L < removed;
  }
  bool MayReverse(std::size_t p) const { return StrokeAt(p).Reversible; }
  // Whether a predecessor of the stroke at p lies at a position in [from, p).
  bool WaitsWithin(std::size_t p, std::size_t from) const {
    const std::uint32_t s = order_.Order[p];
    for (std::uint32_t k = prec_.PredBegin[s]; k < prec_.PredBegin[s + 1]; ++k) {
      const std::size_t q = pos_[prec_.Preds[k]];
      if (q >= from && q < p) return true;
    }
    return false;
  }

  // Runs [i, j] in the opposite order, each stroke reversed.
  bool TryReverse(std::size_t i) {
    const std::size_t last = std::min(n_ - 1, i + kWindow);
    for (std::size_t j = i; j <= last && evaluated_ < budget_; ++j) {
      if (!MayReverse(j) || WaitsWithin(j, i)) return false;
      ++evaluated_;
      const auto before = Before(i), after = After(j + 1);
      const Extended removed = Leg(before, Entry(i)) + Leg(Exit(j), after);
      const Extended added = Leg(before, Exit(j)) + Leg(Entry(i), after);
      if (Shorter(added, removed)) {
        std::reverse(order_.Order.begin() + i, order_.Order.begin() + j + 1);
        for (std::size_t a = i, b = j; a < b; ++a, --b) {
          const bool t = order_.Reversed[a];
          order_.Reversed[a] = order_.Reversed[b];
          order_.Reversed[b] = t;
        }
        for (std::size_t p = i; p <= j; ++p) order_.Reversed[p] = !order_.Reversed[p];
        Renumber(i, j + 1);
        ++moves_;
        return true;
      }
    }
    return false;
  }

  // The run [i, i + k) to another gap g, forwards or reversed.
  bool TryMove(std::size_t i, std::size_t k) {
    const std::size_t end = i + k;
    // The gaps the run may go to without passing a stroke that must stay on
    // its side: after no successor that follows it, before no predecessor
    // that precedes it.
    std::size_t latest = std::min(n_, end + kWindow);
    std::size_t earliest = i > kWindow ? i - kWindow : 0;
    bool reversible = reverse_;
    for (std::size_t p = i; p < end; ++p) {
      const std::uint32_t s = order_.Order[p];
      for (std::uint32_t e = prec_.SuccBegin[s]; e < prec_.SuccBegin[s + 1]; ++e) {
        const std::size_t q = pos_[prec_.Succs[e]];
        if (q >= end) latest = std::min(latest, q);
        if (q >= i && q < end) reversible = false;
      }
      for (std::uint32_t e = prec_.PredBegin[s]; e < prec_.PredBegin[s + 1]; ++e) {
        const std::size_t q = pos_[prec_.Preds[e]];
        if (q < i) earliest = std::max(earliest, q + 1);
      }
      reversible = reversible && MayReverse(p);
    }
    const auto before = Before(i), after = After(end);
    const Extended holeRemoved = Leg(before, Entry(i)) + Leg(Exit(end - 1), after);
    const Extended holeAdded = Leg(before, after);
    for (std::size_t g = earliest; g <= latest && evaluated_ < budget_; ++g) {
      if (g >= i && g <= end) continue;
      const auto left = Before(g), right = After(g);
      const Extended removed = holeRemoved + Leg(left, right);
      for (const bool reversed : {false, true}) {
        if (reversed && !reversible) continue;
        ++evaluated_;
        const PlanPoint in = reversed ? Exit(end - 1) : Entry(i);
        const PlanPoint out = reversed ? Entry(i) : Exit(end - 1);
        const Extended added = holeAdded + Leg(left, in) + Leg(out, right);
        if (Shorter(added, removed)) {
          Apply(i, k, g, reversed);
          return true;
        }
      }
    }
    return false;
  }

  void Apply(std::size_t i, std::size_t k, std::size_t g, bool reversed) {
    auto& o = order_.Order;
    auto& r = order_.Reversed;
    std::size_t from, to, runAt;
    if (g > i) {
      std::rotate(o.begin() + i, o.begin() + i + k, o.begin() + g);
      std::rotate(r.begin() + i, r.begin() + i + k, r.begin() + g);
      from = i;
      to = g;
      runAt = g - k;
    } else {
      std::rotate(o.begin() + g, o.begin() + i, o.begin() + i + k);
      std::rotate(r.begin() + g, r.begin() + i, r.begin() + i + k);
      from = g;
      to = i + k;
      runAt = g;
    }
    if (reversed) {
      std::reverse(o.begin() + runAt, o.begin() + runAt + k);
      std::reverse(r.begin() + runAt, r.begin() + runAt + k);
      for (std::size_t p = runAt; p < runAt + k; ++p) r[p] = !r[p];
    }
    Renumber(from, to);
    ++moves_;
  }

  void Renumber(std::size_t from, std::size_t to) {
    for (std::size_t p = from; p < to; ++p) pos_[order_.Order[p]] = p;
  }

  const PlanGroup& group_;
  const Precedence& prec_;
  const bool reverse_;
  const std::uint64_t budget_;
  StrokeOrder& order_;
  const std::size_t n_;
  std::vector<std::size_t> pos_;  // stroke -> its position in the order
  std::uint64_t evaluated_ = 0, moves_ = 0;
};

}  // namespace

std::uint64_t ImproveOrder(const PlanGroup& group, const Precedence& precedence, bool reverse,
                           int effort, StrokeOrder& order) {
  if (effort <= 0 || order.Order.size() < 2) return 0;
  const std::uint64_t budget = static_cast<std::uint64_t>(effort) * kEvaluationsPerEffort;
  return Improver(group, precedence, reverse, budget, order).Run();
}

}  // namespace vellicor::gcode
