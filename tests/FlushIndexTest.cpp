// The indexed flush against the plain scan. The two must emit the same
// records in the same order, to the last tie, flush after flush. The same
// comparison is run on deliberately wrong indexes to show that it notices
// the faults such an index is prone to.

#include <gtest/gtest.h>

#include <cstdint>
#include <iostream>
#include <limits>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "classic/FlushIndex.h"
#include "classic/NearestRecord.h"
#include "StartPointSets.h"
#include "classic/Workspace.h"

namespace vellicor {
namespace {

using testing::PointShape;

// A record store as a file leaves it: slot k holds point k - 1, and the
// slots are flushed in groups, one after the other.
struct Flushes {
  std::vector<TPathRecord> records;                           // slot 0 unused
  std::vector<std::pair<std::int32_t, std::int32_t>> groups;  // first and last slot
};

Flushes MakeFlushes(const std::vector<testing::StartPoint>& points) {
  Flushes f;
  f.records.resize(points.size() + 1);
  for (std::size_t i = 0; i < points.size(); ++i) {
    f.records[i + 1] = {static_cast<std::int32_t>(i + 1), points[i].X, points[i].Y, {}};
  }
  // A big first flush, then smaller ones that start where it ended.
  const auto n = static_cast<std::int32_t>(points.size());
  const std::int32_t bounds[] = {0, n * 5 / 8, n * 7 / 8, n};
  for (int g = 0; g < 3; ++g) f.groups.emplace_back(bounds[g] + 1, bounds[g + 1]);
  return f;
}

struct Emitted {
  std::int32_t slot;
  Extended dist;
  bool operator==(const Emitted&) const = default;
};
using Order = std::vector<Emitted>;

struct Position {
  std::string name;
  Extended x, y;
};

// Where the first flush starts: exactly on a record, the origin, where
// records without a start move sit, and so far away that every distance
// overflows. The largest sets, where the scan is slow, start from the first
// only.
std::vector<Position> StartPositions(const Flushes& f) {
  std::vector<Position> starts;
  if (f.records.size() > 1) {
    const TPathRecord& middle = f.records[f.records.size() / 2];
    starts.push_back({"on a record", middle.X, middle.Y});
  }
  if (f.records.size() > 5000) return starts;
  starts.push_back({"origin", 0.0L, 0.0L});
  starts.push_back({"unmoved", 10000.0L, 10000.0L});
  starts.push_back({"far", 1.0e4931L, -1.0e4931L});
  return starts;
}

Order ScanOrder(Flushes f, Extended x, Extended y) {
  Order order;
  for (const auto& [first, last] : f.groups) {
    for (;;) {
      const NearestRecord best = ScanForNearest(f.records, first, last, x, y);
      if (best.Slot == kNoSlot) break;
      order.push_back({best.Slot, best.Dist});
      f.records[best.Slot].Id = 0;
      x = f.records[best.Slot].X;
      y = f.records[best.Slot].Y;
    }
  }
  return order;
}

template <class Rules>
Order IndexOrder(const Flushes& f, Extended x, Extended y) {
  Order order;
  for (const auto& [first, last] : f.groups) {
    BasicFlushIndex<Rules> index(f.records, first, last);
    for (;;) {
      const NearestRecord best = index.Nearest(x, y);
      // A wrong index may prune every box and come back with no slot.
      if (best.Slot == kNoSlot) break;
      order.push_back({best.Slot, best.Dist});
      index.RetireFound();
      x = f.records[best.Slot].X;
      y = f.records[best.Slot].Y;
    }
  }
  return order;
}

// The slots a workspace emits when its records are collected and flushed
// group by group: each record's text is its slot number.
std::vector<std::int32_t> WorkspaceOrder(const Flushes& f, Extended x, Extended y) {
  Workspace ws;
  ws.ResetWorkspace();
  ws.CurX = x;
  ws.CurY = y;
  for (const auto& [first, last] : f.groups) {
    for (std::int32_t k = first; k <= last; ++k) {
      ws.OpenSlot();
      ws.Records[k].X = f.records[k].X;
      ws.Records[k].Y = f.records[k].Y;
      ws.Records[k].Text = std::to_string(k) + "\r\n";
    }
    ws.vez = 1;
    ws.FlushRecords();
    EXPECT_EQ(ws.ActiveCount, std::max(0, last - first + 1));
    EXPECT_EQ(ws.BestId, 0);
    EXPECT_EQ(ws.BestDist, 0.0L);
    EXPECT_EQ(ws.vez, 0);
  }
  std::vector<std::int32_t> slots;
  std::istringstream lines{std::string(ws.memo4.Text())};
  for (std::string line; std::getline(lines, line);) {
    if (line != "\r") slots.push_back(std::stoi(line));
  }
  if (!slots.empty()) {
    EXPECT_EQ(ws.CurX, f.records[slots.back()].X);
    EXPECT_EQ(ws.CurY, f.records[slots.back()].Y);
  }
  return slots;
}

// Empty when the orders agree, else where they part: a 20,000-record order
// printed whole would bury the one step that matters.
std::string FirstDifference(const Order& expected, const Order& actual) {
  for (std::size_t i = 0; i < std::min(expected.size(), actual.size()); ++i) {
    if (!(expected[i] == actual[i])) {
      std::ostringstream out;
      out.precision(21);
      out << "step " << i << ": expected slot " << expected[i].slot << " at " << expected[i].dist
          << ", got slot " << actual[i].slot << " at " << actual[i].dist;
      return out.str();
    }
  }
  if (expected.size() != actual.size()) {
    return "expected " + std::to_string(expected.size()) + " records, got " +
           std::to_string(actual.size());
  }
  return {};
}

std::vector<std::int32_t> Slots(const Order& order) {
  std::vector<std::int32_t> slots;
  for (const Emitted& e : order) slots.push_back(e.slot);
  return slots;
}

constexpr PointShape kShapes[] = {PointShape::Uniform,      PointShape::Clustered,
                                  PointShape::Duplicated,   PointShape::IntegerGrid,
                                  PointShape::TenthLattice, PointShape::OnALine,
                                  PointShape::Rings,        PointShape::HugeOffsets,
                                  PointShape::Overflowing,  PointShape::Unmoved};

// Sizes around the leaf size and the point where the flush switches from
// the scan to the index, then larger ones.
constexpr std::size_t kSizes[] = {0, 1, 2, 3, 16, 17, 40, 103, 300, 1000, 4000, 20000};

unsigned SeedFor(PointShape shape, std::size_t n) {
  return static_cast<unsigned>(shape) * 100'003u + static_cast<unsigned>(n);
}

class IndexAgreesWithScan : public ::testing::TestWithParam<std::tuple<PointShape, std::size_t>> {};

TEST_P(IndexAgreesWithScan, SameOrderFlushAfterFlush) {
  const auto [shape, n] = GetParam();
  const Flushes f = MakeFlushes(testing::MakePoints(shape, n, SeedFor(shape, n)));
  for (const Position& start : StartPositions(f)) {
    SCOPED_TRACE("from " + start.name);
    const Order expected = ScanOrder(f, start.x, start.y);
    ASSERT_EQ(expected.size(), n);
    EXPECT_EQ(FirstDifference(expected, IndexOrder<ExactSearchRules>(f, start.x, start.y)), "");
    EXPECT_EQ(WorkspaceOrder(f, start.x, start.y), Slots(expected));
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, IndexAgreesWithScan,
                         ::testing::Combine(::testing::ValuesIn(kShapes),
                                            ::testing::ValuesIn(kSizes)),
                         [](const auto& info) {
                           return testing::ShapeName(std::get<0>(info.param)) + "_" +
                                  std::to_string(std::get<1>(info.param));
                         });

// Wrong indexes that look right: each passes the simple cases.

// Skips a box as soon as its bound reaches the best distance, losing a
// record as near as the best but in a lower slot.
struct PrunesOnEqualBound : ExactSearchRules {
  static bool MayHoldBetter(Extended bound, std::int32_t, const SearchBest& best) {
    return bound < best.Dist;
  }
};

// Keeps the first record found among equal distances, as the scan does, but
// the search does not meet the records in slot order.
struct TiesToFirstFound : ExactSearchRules {
  static bool Beats(Extended dist, std::int32_t, const SearchBest& best) {
    return best.Key == kNoKey || dist < best.Dist;
  }
};

// Bounds in double can round above the extended distance they bound.
struct BoundsInDouble : ExactSearchRules {
  static Extended LowerBound(const PointBox& box, Extended x, Extended y) {
    const auto gap = [](double q, double lo, double hi) {
      return q < lo ? lo - q : (q > hi ? q - hi : 0.0);
    };
    const double gx =
        gap(static_cast<double>(x), static_cast<double>(box.MinX), static_cast<double>(box.MaxX));
    const double gy =
        gap(static_cast<double>(y), static_cast<double>(box.MinY), static_cast<double>(box.MaxY));
    return gx * gx + gy * gy;
  }
};

template <class Rules>
class WrongIndex : public ::testing::Test {};
using WrongRules = ::testing::Types<PrunesOnEqualBound, TiesToFirstFound, BoundsInDouble>;
TYPED_TEST_SUITE(WrongIndex, WrongRules);

// The comparison above, over the same sets up to 4,000 records: a wrong index
// must disagree with the scan somewhere.
TYPED_TEST(WrongIndex, DisagreesWithScan) {
  int runs = 0, caught = 0;
  for (const PointShape shape : kShapes) {
    for (const std::size_t n : kSizes) {
      if (n > 4000) continue;
      const Flushes f = MakeFlushes(testing::MakePoints(shape, n, SeedFor(shape, n)));
      for (const Position& start : StartPositions(f)) {
        ++runs;
        if (!FirstDifference(ScanOrder(f, start.x, start.y),
                             IndexOrder<TypeParam>(f, start.x, start.y))
                 .empty()) {
          ++caught;
        }
      }
    }
  }
  EXPECT_GT(caught, 0);
  std::cout << "caught on " << caught << " of " << runs << " runs\n";
}

}  // namespace
}  // namespace vellicor
