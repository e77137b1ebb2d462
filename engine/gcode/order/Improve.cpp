#include "gcode/order/Improve.h"

#include <algorithm>
#include <deque>
#include <optional>

#include "gcode/order/StrokeNeighbours.h"

namespace vellicor::gcode {

namespace {

// How many near strokes each stroke offers as places to go: more at a
// greater effort, so that more places are tried, up to a limit past which
// the lists only cost.
std::size_t NeighboursFor(int effort) {
  return static_cast<std::size_t>(std::min(8 + 2 * std::min(effort, 8), 24));
}
// The longest run Or-opt moves.
constexpr std::size_t kLongestRun = 3;
// The longest run a kick swaps.
constexpr std::size_t kKickRun = 8;

class Improver {
 public:
  Improver(const PlanGroup& group, const Precedence& precedence, bool reverse, int effort,
           StrokeOrder& order)
      : group_(group),
        prec_(precedence),
        reverse_(reverse),
        effort_(static_cast<std::uint64_t>(effort)),
        budget_(effort_ * kEvaluationsPerEffort),
        order_(order),
        n_(order.Order.size()),
        pos_(n_),
        near_(FindStrokeNeighbours(group.Strokes, NeighboursFor(effort))) {
    for (std::size_t p = 0; p < n_; ++p) pos_[order_.Order[p]] = p;
    // Finding the neighbours is work too.
    evaluated_ = n_ * near_.K;
  }

  std::uint64_t Run() {
    for (std::size_t p = 0; p < n_; ++p) Push(p);
    Settle();
    if (!Left()) return moves_;
    // Then kicks, while work is left: two neighbouring runs of the order
    // swapped, the places around them settled again, and the result kept
    // only when shorter than the best so far; otherwise the part of the
    // order that changed is put back.
    std::vector<std::uint32_t> bestOrder = order_.Order;
    std::vector<bool> bestReversed = order_.Reversed;
    Extended bestDelta = delta_;
    const Extended start = TravelOf(group_, order_);
    evaluated_ += n_;
    // A group that many kicks in a row have not shortened is taken as done,
    // so that small groups do not spend the whole effort; the kicks' work is
    // bounded by the group's size as well. Both grow with the effort, so a
    // greater effort keeps looking where a lesser one gave up.
    const std::uint64_t size = static_cast<std::uint64_t>(n_);
    const std::uint64_t stalled = effort_ * (size + 50);
    budget_ = std::min(budget_, evaluated_ + effort_ * (200 * size + 20'000));
    for (std::uint64_t sinceBetter = 0; Left() && sinceBetter < stalled; ++sinceBetter) {
      lo_ = n_;
      hi_ = 0;
      if (!Kick()) continue;
      Settle();
      evaluated_ += hi_ - lo_;
      if (Saves(start + delta_, start + bestDelta)) {
        bestDelta = delta_;
        sinceBetter = 0;
        for (std::size_t p = lo_; p < hi_; ++p) {
          bestOrder[p] = order_.Order[p];
          bestReversed[p] = order_.Reversed[p];
        }
      } else {
        delta_ = bestDelta;
        for (std::size_t p = lo_; p < hi_; ++p) {
          order_.Order[p] = bestOrder[p];
          order_.Reversed[p] = bestReversed[p];
        }
        Renumber(lo_, hi_);
      }
    }
    return moves_;
  }

 private:
  // Strokes are looked at again when an edge next to them changed, in the
  // order they were queued, until none is left or the work is spent.
  void Push(std::size_t p) {
    if (p >= n_) return;
    const std::uint32_t s = order_.Order[p];
    if (queued_[s]) return;
    queued_[s] = 1;
    queue_.push_back(s);
  }

  void Settle() {
    while (!queue_.empty() && Left()) {
      const std::uint32_t s = queue_.front();
      queue_.pop_front();
      queued_[s] = 0;
      const std::size_t i = pos_[s];
      bool moved = false;
      for (std::size_t k = 1; k <= kLongestRun && !moved; ++k) {
        // The runs that start at the stroke and those that end at it.
        moved = (i + k <= n_ && TryMove(i, k)) || (k > 1 && i + 1 >= k && TryMove(i + 1 - k, k));
      }
      if (!moved && reverse_) TryReverse(i);
    }
  }

  // Swaps the runs [i, i + a) and [i + a, i + a + b) for a position and
  // lengths drawn from a fixed sequence; false when the second run holds a
  // successor of the first.
  bool Kick() {
    const std::size_t i = Draw(n_), a = 1 + Draw(kKickRun), b = 1 + Draw(kKickRun);
    ++evaluated_;
    const std::size_t mid = i + a, end = mid + b;
    if (end > n_) return false;
    for (std::size_t p = mid; p < end; ++p) {
      const std::uint32_t s = order_.Order[p];
      for (std::uint32_t e = prec_.PredBegin[s]; e < prec_.PredBegin[s + 1]; ++e) {
        ++evaluated_;
        const std::size_t q = pos_[prec_.Preds[e]];
        if (q >= i && q < mid) return false;
      }
    }
    const auto before = Before(i), after = After(end);
    const Extended removed =
        Leg(before, Entry(i)) + Leg(Exit(mid - 1), Entry(mid)) + Leg(Exit(end - 1), after);
    const Extended added =
        Leg(before, Entry(mid)) + Leg(Exit(end - 1), Entry(i)) + Leg(Exit(mid - 1), after);
    const auto at = [](auto& v, std::size_t p) { return v.begin() + static_cast<std::ptrdiff_t>(p); };
    std::rotate(at(order_.Order, i), at(order_.Order, mid), at(order_.Order, end));
    std::rotate(at(order_.Reversed, i), at(order_.Reversed, mid), at(order_.Reversed, end));
    Renumber(i, end);
    evaluated_ += end - i;
    delta_ += added - removed;
    for (const std::size_t p : {i, i + b, end}) {
      if (p > 0) Push(p - 1);
      Push(p);
    }
    return true;
  }

  // A fixed sequence (a 64-bit linear congruential one), the same on every
  // platform; the high bits, which are the random ones.
  std::size_t Draw(std::size_t below) {
    rng_ = rng_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<std::size_t>((rng_ >> 33) % below);
  }

  // A candidate move and the travel it saves; the first one met wins a tie.
  struct Best {
    Extended Gain = 0.0L;
    std::size_t A = 0, B = 0;
    bool Reversed = false;
    bool Found = false;
  };

  bool Left() const { return evaluated_ < budget_; }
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
  // A move is made only when it saves more than rounding noise, so that no
  // pair of moves can undo each other for ever.
  static bool Saves(Extended added, Extended removed) {
    return added + removed * 1e-12L < removed;
  }
  static void Offer(Best& best, Extended added, Extended removed, std::size_t a, std::size_t b,
                    bool reversed) {
    if (!Saves(added, removed)) return;
    const Extended gain = removed - added;
    if (!best.Found || gain > best.Gain) best = {gain, a, b, reversed, true};
  }
  bool MayReverse(std::size_t p) const { return StrokeAt(p).Reversible; }

  // Whether positions [i, j] may be drawn in the opposite order, each
  // reversed: every stroke may be, and no precedence joins two of them.
  // O(j - i + the precedences of those strokes), counted as work.
  bool MayReverseRun(std::size_t i, std::size_t j) {
    for (std::size_t p = i; p <= j; ++p) {
      ++evaluated_;
      if (!MayReverse(p)) return false;
      const std::uint32_t s = order_.Order[p];
      for (std::uint32_t e = prec_.SuccBegin[s]; e < prec_.SuccBegin[s + 1]; ++e) {
        const std::size_t q = pos_[prec_.Succs[e]];
        if (q > p && q <= j) return false;
      }
    }
    return true;
  }

  // 2-opt: the run [i, j] in the opposite order, each stroke reversed, so
  // that two nearby ends meet. Tried for the runs that start at i and end
  // just before a neighbour of the stroke at i - 1, or end at a neighbour of
  // the stroke at i, in either case joining ends that lie near each other.
  bool TryReverse(std::size_t i) {
    Best best;
    const auto consider = [&](std::size_t a, std::size_t b) {
      if (a > b || b >= n_) return;
      ++evaluated_;
      const auto before = Before(a), after = After(b + 1);
      const Extended removed = Leg(before, Entry(a)) + Leg(Exit(b), after);
      const Extended added = Leg(before, Exit(b)) + Leg(Entry(a), after);
      // Only a run that may be reversed is worth its check, and only when
      // it would be the best so far.
      if (Saves(added, removed) && (!best.Found || removed - added > best.Gain) &&
          MayReverseRun(a, b)) {
        best = {removed - added, a, b, true, true};
      }
    };
    const std::uint32_t* near = near_.Of(order_.Order[i]);
    for (std::size_t m = 0; m < near_.K && near[m] != kNoNeighbour; ++m) {
      const std::size_t q = pos_[near[m]];
      if (q > i) {
        consider(i + 1, q);  // i's exit meets q's far end
        consider(i, q - 1);  // i's entry side meets q's entry
      } else {
        consider(q + 1, i);
        consider(q, i - 1);
      }
    }
    consider(i, i);
    if (!best.Found) return false;
    ReverseRun(best.A, best.B);
    delta_ -= best.Gain;
    for (const std::size_t p : {best.A, best.B + 1}) {
      if (p > 0) Push(p - 1);
      Push(p);
    }
    ++moves_;
    return true;
  }

  void ReverseRun(std::size_t i, std::size_t j) {
    evaluated_ += j - i + 1;
    std::reverse(order_.Order.begin() + static_cast<std::ptrdiff_t>(i),
                 order_.Order.begin() + static_cast<std::ptrdiff_t>(j + 1));
    for (std::size_t a = i, b = j; a < b; ++a, --b) {
      const bool t = order_.Reversed[a];
      order_.Reversed[a] = order_.Reversed[b];
      order_.Reversed[b] = t;
    }
    for (std::size_t p = i; p <= j; ++p) order_.Reversed[p] = !order_.Reversed[p];
    Renumber(i, j + 1);
  }

  // Or-opt: the run [i, i + k) to a gap next to a neighbour of its first or
  // last stroke, forwards or (where every stroke of it may be, and none
  // depends on another) reversed, as long as no stroke it passes must stay
  // on its side.
  bool TryMove(std::size_t i, std::size_t k) {
    const std::size_t end = i + k;
    // The gaps the run may go to: after no successor that follows it, before
    // no predecessor that precedes it. O(the precedences of the run).
    std::size_t latest = n_, earliest = 0;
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
    const PlanPoint first = Entry(i), last = Exit(end - 1);
    const Extended holeRemoved = Leg(before, first) + Leg(last, after);
    const Extended holeAdded = Leg(before, after);
    Best best;
    const auto consider = [&](std::size_t g) {
      if (g < earliest || g > latest || (g >= i && g <= end)) return;
      const auto left = Before(g), right = After(g);
      const Extended removed = holeRemoved + Leg(left, right);
      for (const bool reversed : {false, true}) {
        if (reversed && !reversible) continue;
        ++evaluated_;
        const PlanPoint in = reversed ? last : first;
        const PlanPoint out = reversed ? first : last;
        Offer(best, holeAdded + Leg(left, in) + Leg(out, right), removed, g, 0, reversed);
      }
    };
    for (const std::size_t p : {i, end - 1}) {
      const std::uint32_t* near = near_.Of(order_.Order[p]);
      for (std::size_t m = 0; m < near_.K && near[m] != kNoNeighbour; ++m) {
        const std::size_t q = pos_[near[m]];
        consider(q);
        consider(q + 1);
      }
    }
    consider(0);
    consider(n_);
    if (!best.Found) return false;
    Apply(i, k, best.A, best.Reversed);
    delta_ -= best.Gain;
    return true;
  }

  void Apply(std::size_t i, std::size_t k, std::size_t g, bool reversed) {
    auto& o = order_.Order;
    auto& r = order_.Reversed;
    const auto at = [](auto& v, std::size_t p) { return v.begin() + static_cast<std::ptrdiff_t>(p); };
    std::size_t from, to, runAt;
    if (g > i) {
      std::rotate(at(o, i), at(o, i + k), at(o, g));
      std::rotate(at(r, i), at(r, i + k), at(r, g));
      from = i;
      to = g;
      runAt = g - k;
    } else {
      std::rotate(at(o, g), at(o, i), at(o, i + k));
      std::rotate(at(r, g), at(r, i), at(r, i + k));
      from = g;
      to = i + k;
      runAt = g;
    }
    if (reversed) {
      std::reverse(at(o, runAt), at(o, runAt + k));
      std::reverse(at(r, runAt), at(r, runAt + k));
      for (std::size_t p = runAt; p < runAt + k; ++p) r[p] = !r[p];
    }
    // Shifting the strokes between is work, counted so that a far move on a
    // long order is paid for.
    evaluated_ += to - from;
    Renumber(from, to);
    // The strokes on each side of every edge that changed.
    for (const std::size_t p : {runAt, runAt + k, g > i ? i : i + k}) {
      if (p > 0) Push(p - 1);
      Push(p);
    }
    ++moves_;
  }

  void Renumber(std::size_t from, std::size_t to) {
    lo_ = std::min(lo_, from);
    hi_ = std::max(hi_, to);
    for (std::size_t p = from; p < to; ++p) pos_[order_.Order[p]] = p;
  }

  const PlanGroup& group_;
  const Precedence& prec_;
  const bool reverse_;
  const std::uint64_t effort_;
  std::uint64_t budget_;
  StrokeOrder& order_;
  const std::size_t n_;
  std::vector<std::size_t> pos_;  // stroke -> its position in the order
  const StrokeNeighbours near_;
  std::uint64_t evaluated_ = 0, moves_ = 0;
  std::deque<std::uint32_t> queue_;
  std::vector<std::uint8_t> queued_ = std::vector<std::uint8_t>(n_);
  Extended delta_ = 0.0L;            // the travel the moves made since the start saved, negated
  std::size_t lo_ = 0, hi_ = 0;      // the positions changed since the last kick
  std::uint64_t rng_ = 0x5eed;
};

}  // namespace

std::uint64_t ImproveOrder(const PlanGroup& group, const Precedence& precedence, bool reverse,
                           int effort, StrokeOrder& order) {
  if (effort <= 0 || order.Order.size() < 2) return 0;
  // Each move saves more than rounding noise as its legs are summed; the
  // whole order's travel, summed in order, must be shorter too, or the
  // order given is kept.
  const StrokeOrder given = order;
  const std::uint64_t moves = Improver(group, precedence, reverse, effort, order).Run();
  if (!(TravelOf(group, order) < TravelOf(group, given))) order = given;
  return moves;
}

}  // namespace vellicor::gcode
