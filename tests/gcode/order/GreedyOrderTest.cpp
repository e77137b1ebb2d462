// The indexed greedy order against its plain twin, to the last tie, on the
// layouts that break nearest-point searches, with reversal and precedence
// chains; and the same comparison against deliberately wrong plain rules, to
// show that it notices them.

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <sstream>
#include <string>
#include <tuple>

#include "PlainPlanner.h"
#include "StartPointSets.h"
#include "gcode/order/GreedyOrder.h"

namespace vellicor::gcode {
namespace {

using vellicor::testing::PointShape;

// Strokes whose starts are the shape's points and whose ends are other
// points of the same set, so that ends tie with starts; every third stroke
// may not be reversed.
PlanGroup MakeGroup(PointShape shape, std::size_t n, unsigned seed) {
  const auto points = vellicor::testing::MakePoints(shape, n, seed);
  PlanGroup group;
  for (std::size_t i = 0; i < n; ++i) {
    const auto& s = points[i];
    const auto& e = points[(i * 7 + 3) % n];
    PlanStroke stroke;
    stroke.Start = {s.X, s.Y};
    stroke.End = {e.X, e.Y};
    stroke.Reversible = i % 3 != 0;
    group.Strokes.push_back(stroke);
  }
  return group;
}

// Chains of strokes n/7 apart in the file, and every fifth stroke after the
// one before it: the walk must wait for strokes it has not placed yet.
Precedence MakeChains(std::size_t n) {
  std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs;
  const std::size_t step = std::max<std::size_t>(n / 7, 1);
  for (std::uint32_t i = 0; i + step < n; i += 3) pairs.emplace_back(i, i + step);
  for (std::uint32_t i = 5; i < n; i += 5) pairs.emplace_back(i - 1, i);
  return Precedence::FromPairs(n, std::move(pairs));
}

struct Case {
  std::string name;
  PlanGroup group;
  Precedence precedence;
  bool reverse;
};

constexpr PointShape kShapes[] = {PointShape::Uniform,      PointShape::Clustered,
                                  PointShape::Duplicated,   PointShape::IntegerGrid,
                                  PointShape::TenthLattice, PointShape::OnALine,
                                  PointShape::Rings,        PointShape::HugeOffsets,
                                  PointShape::Overflowing,  PointShape::Unmoved};
constexpr std::size_t kSizes[] = {1, 2, 3, 17, 40, 103, 600};

// Every combination of start (on a stroke, the origin, unknown), reversal and
// precedence (none, chains) for one layout.
std::vector<Case> CasesFor(PointShape shape, std::size_t n) {
  std::vector<Case> cases;
  const PlanGroup base = MakeGroup(shape, n, static_cast<unsigned>(shape) * 7919u + n);
  for (int start = 0; start < 3; ++start) {
    for (const bool reverse : {false, true}) {
      for (const bool chains : {false, true}) {
        Case c{"", base, chains ? MakeChains(n) : Precedence::None(n), reverse};
        if (start == 0) c.group.Start = base.Strokes[n / 2].End;
        if (start == 1) c.group.Start = PlanPoint{};
        std::ostringstream name;
        name << (start == 0 ? "on a stroke" : start == 1 ? "origin" : "unknown start")
             << (reverse ? ", reversal" : "") << (chains ? ", chains" : "");
        c.name = name.str();
        cases.push_back(std::move(c));
      }
    }
  }
  return cases;
}

// Empty when the orders agree, else the first step where they part.
std::string FirstDifference(const StrokeOrder& expected, const StrokeOrder& actual) {
  for (std::size_t i = 0; i < std::min(expected.Order.size(), actual.Order.size()); ++i) {
    if (expected.Order[i] != actual.Order[i] || expected.Reversed[i] != actual.Reversed[i]) {
      std::ostringstream out;
      out << "step " << i << ": expected stroke " << expected.Order[i]
          << (expected.Reversed[i] ? " reversed" : "") << ", got " << actual.Order[i]
          << (actual.Reversed[i] ? " reversed" : "");
      return out.str();
    }
  }
  if (expected.Order.size() != actual.Order.size()) return "lengths differ";
  return {};
}

class GreedyAgreesWithPlain
    : public ::testing::TestWithParam<std::tuple<PointShape, std::size_t>> {};

TEST_P(GreedyAgreesWithPlain, SameOrderToTheLastTie) {
  const auto [shape, n] = GetParam();
  for (const Case& c : CasesFor(shape, n)) {
    SCOPED_TRACE(c.name);
    const StrokeOrder expected = testing::PlainGreedyOrder(c.group, c.precedence, c.reverse);
    ASSERT_EQ(expected.Order.size(), n);
    Extended travel = -1.0L;
    const StrokeOrder actual = GreedyOrder(c.group, c.precedence, c.reverse, travel);
    EXPECT_EQ(FirstDifference(expected, actual), "");
    // The travel summed on the way is TravelOf's to the last bit (or both
    // not a number, where the squares overflow).
    const Extended measured = TravelOf(c.group, actual);
    EXPECT_TRUE(travel == measured || (std::isnan(travel) && std::isnan(measured)))
        << static_cast<double>(travel) << " against " << static_cast<double>(measured);
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, GreedyAgreesWithPlain,
                         ::testing::Combine(::testing::ValuesIn(kShapes),
                                            ::testing::ValuesIn(kSizes)),
                         [](const auto& info) {
                           return vellicor::testing::ShapeName(std::get<0>(info.param)) + "_" +
                                  std::to_string(std::get<1>(info.param));
                         });

class WrongWalk : public ::testing::TestWithParam<testing::WalkRules> {};

// The comparison above must disagree somewhere with each wrong rule.
TEST_P(WrongWalk, DisagreesWithIndexedOrder) {
  int runs = 0, caught = 0;
  for (const PointShape shape : kShapes) {
    for (const std::size_t n : kSizes) {
      for (const Case& c : CasesFor(shape, n)) {
        ++runs;
        const StrokeOrder wrong = testing::PlainGreedyOrder(c.group, c.precedence, c.reverse,
                                                            GetParam());
        if (!FirstDifference(wrong, GreedyOrder(c.group, c.precedence, c.reverse)).empty()) {
          ++caught;
        }
      }
    }
  }
  EXPECT_GT(caught, 0);
  std::cout << "caught on " << caught << " of " << runs << " runs\n";
}

INSTANTIATE_TEST_SUITE_P(Rules, WrongWalk,
                         ::testing::Values(testing::WalkRules::TiesToLastInFile,
                                           testing::WalkRules::ReversedFirst,
                                           testing::WalkRules::FromStrokeStart,
                                           testing::WalkRules::IgnorePrecedence));

// With the start unknown, a small group tries every candidate first stroke;
// a large one only as many as the budget of placed strokes allows, the
// file's first stroke always among them.
TEST(FirstStrokeCandidates, AsManyAsTheWalkBudgetAllows) {
  struct Row {
    std::size_t strokes;
    std::size_t candidates;
  };
  const Row rows[] = {{9, 9},
                      {kCandidateStrokeSteps / 9, 9},
                      {kCandidateStrokeSteps / 3, 3},
                      {kCandidateStrokeSteps / 2 + 1, 1}};
  for (const Row& row : rows) {
    // The file's first stroke at the origin, the next eight on a wide
    // octagon (each furthest out in one of the eight directions), the rest on
    // a narrow one inside it.
    PlanGroup group;
    group.Strokes.resize(row.strokes);
    for (std::size_t i = 1; i < row.strokes; ++i) {
      const double angle = 0.7853981633974483 * static_cast<double>((i - 1) % 8) + 0.1;
      const Extended radius = i <= 8 ? 100.0L : 10.0L;
      PlanStroke& s = group.Strokes[i];
      s.Start = s.End = {radius * std::cos(angle), radius * std::sin(angle)};
    }
    const auto candidates = FirstStrokeCandidates(group, Precedence::None(row.strokes), false);
    ASSERT_EQ(candidates.size(), std::min(row.candidates, row.strokes)) << row.strokes;
    EXPECT_EQ(candidates.front(), std::make_pair(std::uint32_t{0}, false)) << row.strokes;
  }
}

}  // namespace
}  // namespace vellicor::gcode
