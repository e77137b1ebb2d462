// The model's geometry: travel length, arc sweeps and the bounds a picture
// fits, where an arc's bulge and degenerate drawings are the usual faults.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <ostream>
#include <stdexcept>

#include "picture/ArcGeometry.h"
#include "picture/Bounds.h"
#include "picture/Toolpath.h"

namespace vellicor::picture {
namespace {

// Held in Extended so the expected sweeps built from it carry the same precision as the code under
// test; the casts to double come only at the comparison.
constexpr Extended kPi = std::numbers::pi_v<Extended>;
constexpr MoveShape kCw = MoveShape::ArcClockwise;
constexpr MoveShape kCcw = MoveShape::ArcCounterclockwise;

// The kind is fixed to Travel because ArcSweep is checked on shape and points alone;
// SweepAndBounds adds the same arc to its toolpath again as a Cut.
Move Arc(MoveShape shape, Point from, Point to, Point centre) {
  return Move{MoveKind::Travel, shape, from, to, centre};
}

struct SweepRow {
  const char* name;
  Move arc;
  // Signed radians: counterclockwise is positive, clockwise negative, and a full circle is 2 pi
  // either way round, not 0.
  Extended sweep;
  // The expected bounds of the arc alone.
  Extended minX, minY, maxX, maxY;
  // Failures name the row instead of dumping its bytes.
  friend void PrintTo(const SweepRow& row, std::ostream* os) { *os << row.name; }
};

class ArcRows : public ::testing::TestWithParam<SweepRow> {};

// Checks each row by two routes: ArcSweep reads the Move directly, then DrawingBounds measures a
// toolpath holding just that arc, so nothing else can widen the box.
TEST_P(ArcRows, SweepAndBounds) {
  const SweepRow& row = GetParam();
  EXPECT_NEAR(static_cast<double>(ArcSweep(row.arc)), static_cast<double>(row.sweep), 1e-12);
  Toolpath toolpath;
  toolpath.AddArc(MoveKind::Cut, row.arc.Shape, row.arc.From, row.arc.To, row.arc.Centre);
  const Bounds bounds = DrawingBounds(toolpath);
  EXPECT_NEAR(static_cast<double>(bounds.MinX), static_cast<double>(row.minX), 1e-12);
  EXPECT_NEAR(static_cast<double>(bounds.MinY), static_cast<double>(row.minY), 1e-12);
  EXPECT_NEAR(static_cast<double>(bounds.MaxX), static_cast<double>(row.maxX), 1e-12);
  EXPECT_NEAR(static_cast<double>(bounds.MaxY), static_cast<double>(row.maxY), 1e-12);
}

// The ends alone give the wrong box whenever an arc passes an axis extreme. cwThreeQuarters has
// its ends in 0..1, but turning clockwise from (1, 0) it passes (0, -1) and (-1, 0), so the box is
// -1..1 both ways. Equal ends mean a whole turn: centre 10 and radius 2 give 8..12. cwSmallOffAxis
// meets no extreme, so its ends are its box.
INSTANTIATE_TEST_SUITE_P(
    Arcs, ArcRows,
    ::testing::Values(
        SweepRow{"ccwQuarter", Arc(kCcw, {1, 0}, {0, 1}, {0, 0}), kPi / 2, 0, 0, 1, 1},
        SweepRow{"cwThreeQuarters", Arc(kCw, {1, 0}, {0, 1}, {0, 0}), -3 * kPi / 2, -1, -1, 1, 1},
        SweepRow{"ccwUpperHalfBulgesUp", Arc(kCcw, {1, 0}, {-1, 0}, {0, 0}), kPi, -1, 0, 1, 1},
        SweepRow{"cwLowerHalfBulgesDown", Arc(kCw, {1, 0}, {-1, 0}, {0, 0}), -kPi, -1, -1, 1, 0},
        SweepRow{"ccwFullCircle", Arc(kCcw, {12, 10}, {12, 10}, {10, 10}), 2 * kPi, 8, 8, 12, 12},
        SweepRow{"cwFullCircle", Arc(kCw, {10, 12}, {10, 12}, {10, 10}), -2 * kPi, 8, 8, 12, 12},
        SweepRow{"ccwAcrossZeroAngle", Arc(kCcw, {0, -1}, {0, 1}, {0, 0}), kPi, 0, -1, 1, 1},
        SweepRow{"cwSmallOffAxis", Arc(kCw, {3, 4}, {4, 3}, {0, 0}),
                 std::atan2(3.0L, 4.0L) - std::atan2(4.0L, 3.0L), 3, 3, 4, 4}),
    [](const auto& info) { return std::string(info.param.name); });

// The cut's 100 is left out. The travel line spans 3 by 4, so 5; the quarter arc of radius 2 adds
// 2 * pi / 2 = pi, not its chord; the last line has no length and must add 0.
TEST(Toolpath, TravelLengthCountsTravelOnlyAndArcsAlongTheArc) {
  Toolpath toolpath;
  toolpath.AddLine(MoveKind::Cut, {0, 0}, {100, 0});  // a cut: not travel
  toolpath.AddLine(MoveKind::Travel, {100, 0}, {103, 4});
  toolpath.AddArc(MoveKind::Travel, kCcw, {103, 4}, {101, 6}, {101, 4});  // quarter, r = 2
  toolpath.AddLine(MoveKind::Travel, {101, 6}, {101, 6});
  // Doubles near 8.14 lie about 1.8e-15 apart, so this tolerance demands that both sides round to
  // the same double.
  EXPECT_NEAR(static_cast<double>(toolpath.TravelLength()), static_cast<double>(5 + kPi), 1e-15);
  EXPECT_EQ(Toolpath().TravelLength(), 0);
}

// One toolpath takes all the refused calls, so the final Empty() check also shows that none of
// them stored something before throwing.
TEST(Toolpath, RefusesCoordinatesThatAreNotNumbersAndAddsNothing) {
  const Extended nan = std::numeric_limits<Extended>::quiet_NaN();
  const Extended inf = std::numeric_limits<Extended>::infinity();
  Toolpath toolpath;
  EXPECT_THROW(toolpath.AddLine(MoveKind::Cut, {0, 0}, {nan, 1}), std::invalid_argument);
  EXPECT_THROW(toolpath.AddArc(MoveKind::Cut, kCw, {0, 0}, {1, 0}, {0, -inf}),
               std::invalid_argument);
  // All coordinates are finite here; the call is refused for its shape, since AddArc takes no
  // Line.
  EXPECT_THROW(toolpath.AddArc(MoveKind::Cut, MoveShape::Line, {0, 0}, {1, 0}, {0, 0}),
               std::invalid_argument);
  EXPECT_THROW(toolpath.AddStrokeStart({inf, 0}), std::invalid_argument);
  EXPECT_TRUE(toolpath.Empty());
}

TEST(Bounds, HoldStrokeStartsAndBothEndsOfEveryMove) {
  Toolpath toolpath;
  toolpath.AddStrokeStart({-5, 7});
  toolpath.AddLine(MoveKind::Travel, {-5, 7}, {20, -3});
  const Bounds bounds = DrawingBounds(toolpath);
  EXPECT_FALSE(bounds.Empty);
  EXPECT_EQ(bounds.MinX, -5);
  EXPECT_EQ(bounds.MaxX, 20);
  EXPECT_EQ(bounds.MinY, -3);
  EXPECT_EQ(bounds.MaxY, 7);
  // With nothing drawn the Empty flag is what callers must test, before reading any of the four
  // limits.
  EXPECT_TRUE(DrawingBounds(Toolpath()).Empty);
}

struct FitRow {
  const char* name;
  Bounds bounds;
  double width, height, margin;
  // Area units per drawing unit, the same for both axes.
  double scale;
  // Failures name the row instead of dumping its bytes.
  friend void PrintTo(const FitRow& row, std::ostream* os) { *os << row.name; }
};

class FitRows : public ::testing::TestWithParam<FitRow> {};

TEST_P(FitRows, ScaleFitsAndCentres) {
  const FitRow& row = GetParam();
  const Fit fit = FitToArea(row.bounds, row.width, row.height, row.margin);
  EXPECT_DOUBLE_EQ(fit.Scale, row.scale);
  // Empty bounds have no centre, so the origin stands in: an empty drawing must still map (0, 0)
  // to the middle of the area.
  const Extended centreX = row.bounds.Empty ? 0 : (row.bounds.MinX + row.bounds.MaxX) / 2;
  const Extended centreY = row.bounds.Empty ? 0 : (row.bounds.MinY + row.bounds.MaxY) / 2;
  EXPECT_DOUBLE_EQ(fit.AreaX(centreX), row.width / 2);
  EXPECT_DOUBLE_EQ(fit.AreaY(centreY), row.height / 2);
  // Margins can be kept only if they leave some width. areaSmallerThanMargins (10 against 2 * 20)
  // skips this block and is checked for scale and centring alone.
  if (!row.bounds.Empty && row.width > 2 * row.margin) {
    // y grows upwards on the machine, downwards on the area.
    EXPECT_GE(fit.AreaX(row.bounds.MinX), row.margin - 1e-9);
    EXPECT_LE(fit.AreaX(row.bounds.MaxX), row.width - row.margin + 1e-9);
    // Not strictly less, because horizontalLine has equal MinY and MaxY.
    EXPECT_LE(fit.AreaY(row.bounds.MaxY), fit.AreaY(row.bounds.MinY));
    EXPECT_GE(fit.AreaY(row.bounds.MaxY), row.margin - 1e-9);
    EXPECT_LE(fit.AreaY(row.bounds.MinY), row.height - row.margin + 1e-9);
  }
}

Bounds Box(Extended minX, Extended minY, Extended maxX, Extended maxY) {
  return Bounds{minX, minY, maxX, maxY, false};
}

// The tighter side sets the scale. wideByWidth allows (220 - 20) / 100 = 2 across and 200 / 50 = 4
// down, so 2. A side of zero length sets no limit: horizontalLine takes 100 / 50 = 2 from its
// width. With no extent at all, the scale is 1.
INSTANTIATE_TEST_SUITE_P(
    Fits, FitRows,
    ::testing::Values(FitRow{"wideByWidth", Box(0, 0, 100, 50), 220, 220, 10, 2},
                      FitRow{"tallByHeight", Box(-10, -40, 10, 0), 300, 100, 10, 2},
                      FitRow{"farFromOrigin", Box(1e6, 2e6, 1e6 + 4, 2e6 + 2), 44, 44, 2, 10},
                      FitRow{"horizontalLine", Box(0, 5, 50, 5), 120, 80, 10, 2},
                      FitRow{"verticalLine", Box(3, 0, 3, 30), 120, 80, 10, 2},
                      FitRow{"onePoint", Box(7, 7, 7, 7), 120, 80, 10, 1},
                      FitRow{"empty", Bounds{}, 120, 80, 10, 1},
                      FitRow{"areaSmallerThanMargins", Box(0, 0, 10, 10), 10, 10, 20, 0.1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vellicor::picture
