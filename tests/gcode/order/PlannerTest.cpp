// The order stage's rules, one small group each: what the planner returns,
// exactly; and its promises on random groups (a permutation, precedence kept,
// reversal only where allowed, never longer, the travel it reports).

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "PlainPlanner.h"
#include "gcode/order/Planner.h"
#include "gcode/order/StrokeOrder.h"

namespace vellicor::gcode {
namespace {

PlanStroke Line(Extended x0, Extended y0, Extended x1, Extended y1, bool reversible = false,
                Extended depth = 0.0L) {
  PlanStroke s;
  s.Start = {x0, y0};
  s.End = {x1, y1};
  s.Path = {s.Start, s.End};
  s.Reversible = reversible;
  s.Depth = depth;
  return s;
}

PlanStroke Dot(Extended x, Extended y) { return Line(x, y, x, y); }

// A closed square from its lower left corner, counter-clockwise.
PlanStroke Square(Extended x, Extended y, Extended side, Extended depth = 0.0L) {
  PlanStroke s;
  s.Path = {{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}, {x, y}};
  s.Start = s.End = {x, y};
  s.Depth = depth;
  return s;
}

struct PlannerCase {
  std::string name;
  std::optional<PlanPoint> start, exit;
  std::vector<PlanStroke> strokes;
  PlanOptions options;
  std::vector<std::uint32_t> order;
  std::vector<bool> reversed;
  bool kept;
};

PlanOptions Options(bool precedence, bool reverse) {
  PlanOptions o;
  o.Precedence = precedence;
  o.Reverse = reverse;
  return o;
}

const PlanPoint kOrigin{0.0L, 0.0L};

std::vector<PlannerCase> PlannerCases() {
  return {
      {"nearest from each end", kOrigin, {},
       {Line(10, 0, 11, 0), Line(1, 0, 2, 0), Line(5, 0, 6, 0)}, Options(false, false),
       {1, 2, 0}, {false, false, false}, false},
      {"tie to the stroke first in the file", kOrigin, {},
       {Line(5, 5, 5, 6), Line(0, 1, 0, 2), Line(1, 0, 1, -1)}, Options(false, false),
       {1, 2, 0}, {false, false, false}, false},
      // Both ends of stroke 1 are 1 away; drawn forwards although reversed
      // would be shorter overall: the greedy rule, not a search.
      {"tie within a stroke goes forwards", kOrigin, {},
       {Line(20, 0, 21, 0), Line(1, 0, -1, 0, true)}, Options(false, true), {1, 0},
       {false, false}, false},
      {"reversal on", kOrigin, {}, {Line(5, 0, 1, 0, true), Line(6, 0, 7, 0)},
       Options(false, true), {0, 1}, {true, false}, false},
      {"reversal off keeps the file", kOrigin, {}, {Line(5, 0, 1, 0, true), Line(6, 0, 7, 0)},
       Options(false, false), {0, 1}, {false, false}, true},
      {"stroke not reversible", kOrigin, {}, {Line(5, 0, 1, 0, false), Line(6, 0, 7, 0)},
       Options(false, true), {0, 1}, {false, false}, true},
      // Greedy goes 1, 3, -1.5 (7.5); the file's -1.5, 1, 3 is 6.
      {"never longer than the file", kOrigin, {}, {Dot(-1.5L, 0), Dot(1, 0), Dot(3, 0)},
       Options(false, false), {0, 1, 2}, {false, false, false}, true},
      {"without exit the near stroke goes first", kOrigin, {}, {Dot(10, 0), Dot(1, 0)},
       Options(false, false), {1, 0}, {false, false}, false},
      // With the return to the origin counted both orders are 20 long.
      {"exit counted", kOrigin, kOrigin, {Dot(10, 0), Dot(1, 0)}, Options(false, false), {0, 1},
       {false, false}, true},
      // From the file's first stroke (x = 2) the walk is 6 long; from the
      // leftmost (x = 0) 4.
      {"unknown start chosen by what follows", {}, {},
       {Dot(2, 0), Dot(0, 0), Dot(4, 0), Dot(1, 0), Dot(3, 0)}, Options(false, false),
       {1, 3, 0, 4, 2}, {false, false, false, false, false}, false},
      {"unknown start, a reversed first stroke", {}, {},
       {Line(9, 0, 10, 0), Line(11, 0, 12, 0), Line(3, 0, 0, 0, true)}, Options(false, true),
       {2, 0, 1}, {true, false, false}, false},
      {"without precedence the outline goes first", kOrigin, {},
       {Square(8, 8, 4), Square(0, 0, 20)}, Options(false, false), {1, 0}, {false, false},
       false},
      {"inside first kept", kOrigin, {}, {Square(8, 8, 4), Square(0, 0, 20)},
       Options(true, false), {0, 1}, {false, false}, true},
      // The file cut the outline first: precedence does not impose the hole.
      {"inside first never imposed", {{8, 8}}, {}, {Square(0, 0, 20), Square(8, 8, 4)},
       Options(true, false), {1, 0}, {false, false}, false},
      {"depths on one path keep their order", kOrigin, {},
       {Line(20, 0, 10, 0, false, -1), Line(10, 0, 20, 0, false, -2)}, Options(true, false),
       {0, 1}, {false, false}, true},
      {"depths apart may swap", kOrigin, {},
       {Line(20, 0, 10, 0, false, -1), Line(10, 5, 20, 5, false, -2)}, Options(true, false),
       {1, 0}, {false, false}, false},
      {"repeated passes keep their order", kOrigin, {},
       {Line(20, 0, 10, 0, false, -1), Line(10, 0, 20, 0, false, -1)}, Options(true, false),
       {0, 1}, {false, false}, true},
      {"empty group", kOrigin, kOrigin, {}, Options(true, true), {}, {}, true},
  };
}

class Planner : public ::testing::TestWithParam<PlannerCase> {};

TEST_P(Planner, ReturnsTheOrderOfItsRules) {
  const PlannerCase& c = GetParam();
  PlanGroup group;
  group.Start = c.start;
  group.Exit = c.exit;
  group.Strokes = c.strokes;
  const PlanResult result = PlanGroupOrder(group, c.options);
  EXPECT_EQ(result.Order, c.order);
  EXPECT_EQ(result.Reversed, c.reversed);
  EXPECT_EQ(result.KeptFileOrder, c.kept);
  EXPECT_EQ(result.TravelBefore, TravelOf(group, StrokeOrder::FileOrder(c.strokes.size())));
  EXPECT_EQ(result.TravelAfter, TravelOf(group, {result.Order, result.Reversed}));
  if (c.kept) {
    EXPECT_EQ(result.TravelAfter, result.TravelBefore);
  } else {
    EXPECT_LT(result.TravelAfter, result.TravelBefore);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, Planner, ::testing::ValuesIn(PlannerCases()),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           const auto odd = [](char ch) {
                             return !std::isalnum(static_cast<unsigned char>(ch));
                           };
                           std::replace_if(name.begin(), name.end(), odd, '_');
                           return name;
                         });

// Mill-like groups: squares (closed) and short lines at a few depths,
// repeated passes, holes inside outlines, in a random file order.
PlanGroup RandomGroup(unsigned seed, std::size_t n, bool knownStart) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> where(0, 400), size(1, 60), depth(1, 3), kind(0, 9);
  PlanGroup group;
  if (knownStart) group.Start = PlanPoint{};
  if (seed % 2 == 0) group.Exit = PlanPoint{};
  while (group.Strokes.size() < n) {
    const Extended x = where(rng) / 4.0L, y = where(rng) / 4.0L, d = -depth(rng);
    const int k = kind(rng);
    if (k < 3) {
      group.Strokes.push_back(Square(x, y, size(rng) / 4.0L, d));
    } else if (k < 5 && !group.Strokes.empty()) {
      PlanStroke again = group.Strokes[static_cast<std::size_t>(where(rng)) %
                                       group.Strokes.size()];
      if (k == 4) again.Depth -= 1;
      group.Strokes.push_back(again);
    } else {
      group.Strokes.push_back(
          Line(x, y, x + size(rng) / 8.0L, y + (size(rng) - 30) / 8.0L, k % 2 == 0, d));
    }
  }
  return group;
}

// What every plan promises: a permutation, precedence kept, reversal only
// where allowed, the travel it reports, never longer than the file; with
// improvement, never longer than the greedy order, and the same twice.
void ExpectPromises(const PlanGroup& group, const PlanOptions& options) {
  const PlanResult result = PlanGroupOrder(group, options);
  const std::size_t n = group.Strokes.size();
  ASSERT_EQ(result.Order.size(), n);
  ASSERT_EQ(result.Reversed.size(), n);
  std::vector<std::size_t> position(n, n);
  for (std::size_t p = 0; p < n; ++p) {
    ASSERT_LT(result.Order[p], n);
    ASSERT_EQ(position[result.Order[p]], n) << "stroke placed twice";
    position[result.Order[p]] = p;
    if (result.Reversed[p]) {
      EXPECT_TRUE(options.Reverse && group.Strokes[result.Order[p]].Reversible);
    }
  }
  if (options.Precedence) {
    for (const auto& [a, b] : testing::PlainPrecedencePairs(group.Strokes, options.Tolerance)) {
      EXPECT_LT(position[a], position[b]) << "strokes " << a << " and " << b;
    }
  }
  EXPECT_EQ(result.TravelAfter, TravelOf(group, {result.Order, result.Reversed}));
  EXPECT_LE(result.TravelAfter, result.TravelBefore);
  EXPECT_EQ(result.KeptFileOrder, result.TravelAfter == result.TravelBefore);
  if (options.Improve > 0) {
    PlanOptions greedyOnly = options;
    greedyOnly.Improve = 0;
    EXPECT_LE(result.TravelAfter, PlanGroupOrder(group, greedyOnly).TravelAfter);
    const PlanResult again = PlanGroupOrder(group, options);
    EXPECT_EQ(again.Order, result.Order);
    EXPECT_EQ(again.Reversed, result.Reversed);
  }
}

class PlannerPromises : public ::testing::TestWithParam<int> {};

TEST_P(PlannerPromises, HoldOnRandomGroups) {
  for (unsigned seed = 1; seed <= 30; ++seed) {
    for (const bool precedence : {false, true}) {
      for (const bool reverse : {false, true}) {
        SCOPED_TRACE("seed " + std::to_string(seed) + (precedence ? " precedence" : "") +
                     (reverse ? " reverse" : ""));
        PlanOptions options = Options(precedence, reverse);
        options.Improve = GetParam();
        ExpectPromises(RandomGroup(seed, 20 + seed * 7, seed % 3 != 0), options);
      }
    }
  }
}

// Layouts that trouble a local search: every end on one spot, strokes on a
// line visited out and back, a hatch whose lines alternate direction, a pile
// of passes over one path among loose lines, and one long chain of depths.
std::vector<std::pair<std::string, PlanGroup>> AwkwardGroups() {
  std::vector<std::pair<std::string, PlanGroup>> groups;
  const auto add = [&](std::string name, bool knownStart, auto strokeAt, int n) {
    PlanGroup g;
    if (knownStart) g.Start = PlanPoint{};
    for (int i = 0; i < n; ++i) g.Strokes.push_back(strokeAt(i));
    groups.emplace_back(std::move(name), std::move(g));
  };
  add("one spot", true, [](int i) { return Line(3, 3, 3, 3, i % 2 == 0, -(i % 3)); }, 40);
  add("out and back", false,
      [](int i) { return Dot((i % 2 == 0 ? 1 : -1) * (1.0L + i * 1.3L), 0); }, 60);
  add("hatch", true,
      [](int i) {
        const Extended y = (i * 7) % 50;
        return i % 2 == 0 ? Line(0, y, 30, y, true) : Line(30, y, 0, y, true);
      },
      50);
  add("passes among lines", true,
      [](int i) {
        return i % 3 == 0 ? Line(10, 10, 20, 10, false, -(i % 2))
                          : Line((i * 13) % 40, (i * 17) % 40, (i * 13) % 40 + 2, 1, true);
      },
      90);
  add("chain of depths", false,
      [](int i) { return Line(i % 5, 0, i % 5 + 4, 0, false, -i); }, 30);
  return groups;
}

class PlannerOnAwkwardGroups : public ::testing::TestWithParam<int> {};

TEST_P(PlannerOnAwkwardGroups, KeepTheirPromises) {
  for (const auto& [name, group] : AwkwardGroups()) {
    for (const bool precedence : {false, true}) {
      for (const bool reverse : {false, true}) {
        SCOPED_TRACE(name + (precedence ? " precedence" : "") + (reverse ? " reverse" : ""));
        PlanOptions options = Options(precedence, reverse);
        options.Improve = GetParam();
        ExpectPromises(group, options);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Improve, PlannerOnAwkwardGroups, ::testing::Values(0, 1, 5));

INSTANTIATE_TEST_SUITE_P(Improve, PlannerPromises, ::testing::Values(0, 1));

// The improvement must find something the greedy order leaves: strokes
// along a line visited out and back.
TEST(PlannerImprovement, ShortensWhatTheGreedyLeaves) {
  PlanGroup group;
  group.Start = PlanPoint{};
  for (const Extended x : {1.0L, -1.1L, 2.3L, -3.6L, 4.9L, -6.2L, 7.5L}) {
    group.Strokes.push_back(Dot(x, 0));
  }
  PlanOptions options;
  const PlanResult greedy = PlanGroupOrder(group, options);
  options.Improve = 1;
  const PlanResult improved = PlanGroupOrder(group, options);
  EXPECT_GT(improved.ImprovementMoves, 0u);
  EXPECT_LT(improved.TravelAfter, greedy.TravelAfter);
}

// A greater effort keeps looking where a lesser one stopped: on groups of
// thousands of strokes the kicks allowed at effort 1 run out long before the
// order settles, so effort 5 must find a shorter order (and still keep every
// promise); on a small group both reach the same order.
struct EffortCase {
  std::string name;
  std::size_t n;
  bool pen;  // reversible strokes, no precedence; else a mill group with precedence
  bool greaterSavesMore;
};

class PlannerEffort : public ::testing::TestWithParam<EffortCase> {};

TEST_P(PlannerEffort, GreaterEffortSavesMoreOnLargeGroups) {
  const EffortCase& c = GetParam();
  PlanGroup group;
  PlanOptions options = Options(!c.pen, c.pen);
  if (c.pen) {
    std::mt19937 rng(static_cast<unsigned>(c.n));
    std::uniform_int_distribution<int> where(0, 40000), step(-200, 200);
    group.Start = PlanPoint{};
    for (std::size_t i = 0; i < c.n; ++i) {
      const Extended x = where(rng) / 100.0L, y = where(rng) / 100.0L;
      group.Strokes.push_back(Line(x, y, x + step(rng) / 100.0L, y + step(rng) / 100.0L, true));
    }
  } else {
    group = RandomGroup(static_cast<unsigned>(c.n), c.n, true);
  }
  options.Improve = 1;
  const PlanResult one = PlanGroupOrder(group, options);
  options.Improve = 5;
  const PlanResult five = PlanGroupOrder(group, options);
  ExpectPromises(group, options);
  if (c.greaterSavesMore) {
    EXPECT_LT(five.TravelAfter, one.TravelAfter);
  } else {
    EXPECT_EQ(five.TravelAfter, one.TravelAfter);
  }
}

INSTANTIATE_TEST_SUITE_P(Groups, PlannerEffort,
                         ::testing::Values(EffortCase{"pen_1500", 1500, true, true},
                                           EffortCase{"mill_1500", 1500, false, true},
                                           EffortCase{"pen_small", 6, true, false}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace vellicor::gcode
