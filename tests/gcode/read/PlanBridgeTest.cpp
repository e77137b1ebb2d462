#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "ReadTestFiles.h"
#include "gcode/read/PlanBridge.h"

namespace vellicor::gcode {
namespace {

Extended Distance(PlanPoint a, PlanPoint b) {
  return std::sqrt((a.X - b.X) * (a.X - b.X) + (a.Y - b.Y) * (a.Y - b.Y));
}

TEST(PlanBridge, OneGroupPerGroupWithItsStrokesInFileOrder) {
  const std::string text = testing::Example("laser-onoff.gcode");
  const Reading r = Read(text);
  const auto groups = ToPlanGroups(r, text);
  ASSERT_EQ(groups.size(), r.Groups.size());
  ASSERT_EQ(groups[0].Strokes.size(), 4U);
  EXPECT_FALSE(groups[0].Start);  // nothing before the first travel says where the machine is
  ASSERT_TRUE(groups[0].Exit);
  EXPECT_EQ(groups[0].Exit->X, 0.0L);
  const PlanStroke& square = groups[0].Strokes[0];
  EXPECT_EQ(square.Start.X, 10.0L);
  EXPECT_EQ(square.End.X, 10.0L);
  ASSERT_EQ(square.Path.size(), 5U);  // the start and four sides
  EXPECT_EQ(square.Path[2].X, 20.0L);
  EXPECT_EQ(square.Path[2].Y, 20.0L);
  // Closed: drawn backwards it would start and end where it does.
  EXPECT_TRUE(r.Strokes[r.Groups[0].FirstStroke].Reversible);
  EXPECT_FALSE(square.Reversible);
  EXPECT_EQ(square.Depth, 0.0L);
}

TEST(PlanBridge, ArcsBecomeChordsOnTheCircle) {
  const std::string text = testing::Example("router-arcs.gcode");
  const Reading r = Read(text);
  const auto groups = ToPlanGroups(r, text);
  // The stroke with the G3 quarter circle about (80,90), radius 10.
  const PlanStroke* arc = nullptr;
  for (const PlanGroup& g : groups) {
    for (const PlanStroke& s : g.Strokes) {
      if (s.Start.X == 80.0L && s.Start.Y == 80.0L) arc = &s;
    }
  }
  ASSERT_NE(arc, nullptr);
  EXPECT_EQ(arc->Depth, -1.5L);
  ASSERT_GE(arc->Path.size(), 10U);
  const PlanPoint centre{80.0L, 90.0L};
  std::size_t onArc = 0;
  for (const PlanPoint& p : arc->Path) {
    if (p.X <= 90.0L && p.Y < 90.0L + 1e-12L) {
      EXPECT_NEAR(static_cast<double>(Distance(p, centre)), 10.0, 1e-12);
      ++onArc;
    }
  }
  EXPECT_GE(onArc, 9U);
  for (std::size_t k = 1; k < arc->Path.size(); ++k) {
    EXPECT_LE(Distance(arc->Path[k - 1], arc->Path[k]), 10.0L + 1e-12L);  // the G1 X100 leg
  }
  EXPECT_EQ(arc->Path.back().X, 100.0L);
  EXPECT_EQ(arc->Path.back().Y, 90.0L);
}

TEST(PlanBridge, AFullCircleGoesAllTheWayRound) {
  const std::string text = "G21\nG90\nG0 Z1\nG0 X10 Y0\nG1 Z-1 F100\nG2 X10 Y0 I-10 J0 F300\nG0 Z1\n";
  const Reading r = Read(text);
  const auto groups = ToPlanGroups(r, text);
  ASSERT_EQ(groups.size(), 1U);
  ASSERT_EQ(groups[0].Strokes.size(), 1U);
  const auto& path = groups[0].Strokes[0].Path;
  Extended minX = 10.0L, minY = 0.0L, maxY = 0.0L;
  for (const PlanPoint& p : path) {
    EXPECT_NEAR(static_cast<double>(Distance(p, PlanPoint{0.0L, 0.0L})), 10.0, 1e-12);
    minX = std::min(minX, p.X);
    minY = std::min(minY, p.Y);
    maxY = std::max(maxY, p.Y);
  }
  EXPECT_EQ(minX, -10.0L);
  EXPECT_EQ(minY, -10.0L);  // clockwise from (10,0): down first
  EXPECT_EQ(maxY, 10.0L);
  EXPECT_GE(path.size(), 60U);  // chords no longer than a tenth of the radius
  EXPECT_LE(path.size(), 1025U);
}

TEST(PlanBridge, KeptStrokesAreNotReversible) {
  const std::string text = testing::Fixture("tool-down-at-end.gcode");
  const auto groups = ToPlanGroups(Read(text), text);
  ASSERT_EQ(groups.size(), 2U);
  EXPECT_TRUE(groups[0].Strokes[0].Reversible);
  EXPECT_FALSE(groups[1].Strokes[0].Reversible);
  ASSERT_TRUE(groups[1].Start);  // where the stroke before it ended
  EXPECT_EQ(groups[1].Start->X, 5.0L);
}

// Distance from p to the segment a-b.
Extended ToSegment(PlanPoint p, PlanPoint a, PlanPoint b) {
  const Extended vx = b.X - a.X, vy = b.Y - a.Y;
  const Extended len2 = vx * vx + vy * vy;
  Extended t = len2 == 0.0L ? 0.0L : ((p.X - a.X) * vx + (p.Y - a.Y) * vy) / len2;
  t = t < 0.0L ? 0.0L : (t > 1.0L ? 1.0L : t);
  return Distance(p, PlanPoint{a.X + t * vx, a.Y + t * vy});
}

TEST(PlanBridge, ThinnedPathsStayWithinTheMarginOfEveryRealVertex) {
  // A dense spiral (steps of about 0.016) and a full circle by arc.
  std::string text = "G21\nG90\nG0 Z5\nG0 X50 Y50\nG1 Z-1 F100\n";
  for (int k = 1; k <= 600; ++k) {
    const double a = k * 0.003, r = 5.0 + k * 0.001;
    char line[64];
    std::snprintf(line, sizeof line, "G1 X%.4f Y%.4f\n", 50.0 + r * std::cos(a) - 5.0,
                  50.0 + r * std::sin(a));
    text += line;
  }
  text += "G2 X51 Y50 I10 J0\nG0 Z5\n";
  const Reading r = Read(text);
  const auto full = ToPlanGroups(r, text);
  const Extended margin = ThinningMargin(2.5L);
  EXPECT_EQ(margin, 2.5L / 64);
  const auto thin = ToPlanGroups(r, text, margin);
  ASSERT_EQ(full.size(), 1U);
  ASSERT_EQ(full[0].Strokes.size(), 1U);
  const auto& real = full[0].Strokes[0].Path;
  const auto& kept = thin[0].Strokes[0].Path;
  EXPECT_LT(kept.size() * 2, real.size());
  EXPECT_EQ(kept.front().X, real.front().X);
  EXPECT_EQ(kept.back().X, real.back().X);
  EXPECT_EQ(kept.back().Y, real.back().Y);
  for (const PlanPoint& p : real) {
    Extended nearest = Distance(p, kept.front());
    for (std::size_t k = 1; k < kept.size(); ++k) {
      nearest = std::min(nearest, ToSegment(p, kept[k - 1], kept[k]));
    }
    EXPECT_LE(nearest, margin) << p.X << ' ' << p.Y;
  }
}

// Without paths, every other figure of every group and stroke is the same.
TEST(PlanBridge, WithoutPathsOnlyThePathsAreLeftOut) {
  for (const char* name : {"laser-onoff.gcode", "router-arcs.gcode", "servo-pen.gcode",
                           "drill-toolchange.gcode", "drawing.gcode"}) {
    const std::string text = testing::Example(name);
    const Reading r = Read(text);
    const auto full = ToPlanGroups(r, text);
    const auto bare = ToPlanGroupsWithoutPaths(r);
    ASSERT_EQ(bare.size(), full.size()) << name;
    for (std::size_t g = 0; g < full.size(); ++g) {
      EXPECT_EQ(bare[g].Start.has_value(), full[g].Start.has_value()) << name;
      if (full[g].Start) {
        EXPECT_EQ(bare[g].Start->X, full[g].Start->X) << name;
      }
      EXPECT_EQ(bare[g].Exit.has_value(), full[g].Exit.has_value()) << name;
      ASSERT_EQ(bare[g].Strokes.size(), full[g].Strokes.size()) << name;
      for (std::size_t k = 0; k < full[g].Strokes.size(); ++k) {
        const PlanStroke &a = full[g].Strokes[k], &b = bare[g].Strokes[k];
        EXPECT_TRUE(b.Path.empty());
        EXPECT_TRUE(a.Start.X == b.Start.X && a.Start.Y == b.Start.Y && a.End.X == b.End.X &&
                    a.End.Y == b.End.Y && a.Depth == b.Depth && a.Reversible == b.Reversible)
            << name << " stroke " << k;
      }
    }
  }
}

TEST(PlanBridge, ARefusedReadingHasNoGroups) {
  const std::string text = testing::Fixture("parameters.gcode");
  EXPECT_TRUE(ToPlanGroups(Read(text), text).empty());
}

}  // namespace
}  // namespace vellicor::gcode
