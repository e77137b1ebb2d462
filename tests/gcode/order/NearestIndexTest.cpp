// The nearest-point index with what the order stage asks of it beyond the
// classic flush (dormant points made live later, paired points leaving
// together, retiring by key) against a plain scan over the same points, on
// the layouts that break nearest-point searches.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "StartPointSets.h"
#include "core/NearestIndex.h"

namespace vellicor {
namespace {

using testing::PointShape;

enum class State { Dormant, Live, Retired };

// Keys 0 .. n-1; keys 2i and 2i+1 are paired unless i is a multiple of 3,
// and a quarter of the pairs start dormant.
struct Layout {
  std::vector<IndexedPoint> points;
  std::vector<State> state;
};

Layout MakeLayout(PointShape shape, std::size_t n, unsigned seed) {
  const auto made = testing::MakePoints(shape, n, seed);
  Layout layout;
  for (std::size_t k = 0; k < n; ++k) {
    const std::size_t pair = k / 2;
    const bool paired = pair % 3 != 0 && (k ^ 1) < n;
    const bool live = pair % 4 != 0;
    const auto key = static_cast<std::int32_t>(k);
    layout.points.push_back({made[k].X, made[k].Y, key, live, paired ? (key ^ 1) : kNoKey});
    layout.state.push_back(live ? State::Live : State::Dormant);
  }
  return layout;
}

NearestPoint Scan(const Layout& layout, Extended x, Extended y) {
  NearestPoint best;
  for (const IndexedPoint& p : layout.points) {
    if (layout.state[static_cast<std::size_t>(p.Key)] != State::Live) continue;
    const Extended d = SquaredDistance(p.X, p.Y, x, y);
    if (best.Key == kNoKey || d < best.Dist) best = {p.Key, d, p.X, p.Y};
  }
  return best;
}

void SetBoth(Layout& layout, std::int32_t key, State state) {
  layout.state[static_cast<std::size_t>(key)] = state;
  const std::int32_t partner = layout.points[static_cast<std::size_t>(key)].Partner;
  if (partner != kNoKey) layout.state[static_cast<std::size_t>(partner)] = state;
}

class IndexAgreesWithScanAsPointsComeAndGo
    : public ::testing::TestWithParam<std::tuple<PointShape, std::size_t>> {};

TEST_P(IndexAgreesWithScanAsPointsComeAndGo, SameAnswers) {
  const auto [shape, n] = GetParam();
  Layout layout = MakeLayout(shape, n, static_cast<unsigned>(shape) * 31u + n);
  NearestIndex index(layout.points);
  std::mt19937 rng(static_cast<unsigned>(n));
  Extended x = 0.0L, y = 0.0L;
  for (int step = 0;; ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    const auto key = static_cast<std::int32_t>(rng() % n);
    const State state = layout.state[static_cast<std::size_t>(key)];
    if (rng() % 4 == 0 && state == State::Dormant) {
      index.Activate(key);
      SetBoth(layout, key, State::Live);
      continue;
    }
    if (rng() % 8 == 0 && state == State::Live) {
      index.Retire(key);
      SetBoth(layout, key, State::Retired);
      continue;
    }
    const NearestPoint expected = Scan(layout, x, y);
    const NearestPoint found = index.Nearest(x, y);
    ASSERT_EQ(found.Key, expected.Key);
    if (expected.Key == kNoKey) {
      // Nothing live: wake the dormant points, if any are left.
      bool woke = false;
      for (std::size_t k = 0; k < n; ++k) {
        if (layout.state[k] == State::Dormant) {
          index.Activate(static_cast<std::int32_t>(k));
          SetBoth(layout, static_cast<std::int32_t>(k), State::Live);
          woke = true;
        }
      }
      if (!woke) break;
      continue;
    }
    ASSERT_EQ(found.Dist, expected.Dist);
    const NearestPoint partner = index.RetireFound();
    ASSERT_EQ(partner.Key, layout.points[static_cast<std::size_t>(found.Key)].Partner);
    SetBoth(layout, found.Key, State::Retired);
    x = partner.Key == kNoKey ? found.X : partner.X;
    y = partner.Key == kNoKey ? found.Y : partner.Y;
  }
  for (const State s : layout.state) EXPECT_EQ(s, State::Retired);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, IndexAgreesWithScanAsPointsComeAndGo,
    ::testing::Combine(::testing::Values(PointShape::Uniform, PointShape::Duplicated,
                                         PointShape::IntegerGrid, PointShape::TenthLattice,
                                         PointShape::Rings, PointShape::Overflowing),
                       ::testing::Values(1, 2, 17, 40, 300, 2000)),
    [](const auto& info) {
      return testing::ShapeName(std::get<0>(info.param)) + "_" +
             std::to_string(std::get<1>(info.param));
    });

}  // namespace
}  // namespace vellicor
