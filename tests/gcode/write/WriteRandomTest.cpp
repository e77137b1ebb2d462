// The writer on many made-up programs in random orders: whatever order and
// reversal the order stage may choose, the program written cuts the same
// moves as the input, and reads again without refusal.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "CutMoves.h"
#include "gcode/order/Plan.h"
#include "gcode/read/Reading.h"
#include "gcode/write/Write.h"

namespace vellicor::gcode {
namespace {

// A few conventions, each a way to put the tool down and up around moves.
enum class Convention { ZPen, LaserOnOff, ServoPen, SPower };

struct Program {
  std::string Text;
  std::mt19937& Random;
  std::uint32_t Pick(std::uint32_t n) { return static_cast<std::uint32_t>(Random() % n); }
  std::uint32_t X = 0, Y = 0;  // where the last move went, in tenths
  static std::string Tenths(std::uint32_t v) {
    return std::to_string(v / 10) + "." + std::to_string(v % 10);
  }
  std::string To(std::uint32_t x, std::uint32_t y) {
    X = x;
    Y = y;
    return "X" + Tenths(x) + " Y" + Tenths(y);
  }
  std::string Somewhere() { return To(Pick(2000), Pick(2000)); }
  void Line(const std::string& line) { Text += line + "\n"; }
};

std::string MadeUpProgram(Convention convention, std::mt19937& random) {
  Program p{{}, random};
  p.Line("G21");
  p.Line("G90");
  if (convention == Convention::ZPen) p.Line("G0 Z5");
  if (convention == Convention::ServoPen) p.Line("M280 P0 S30");
  if (convention == Convention::SPower) p.Line("M4 S1");
  const std::uint32_t strokes = 2 + p.Pick(6);
  for (std::uint32_t s = 0; s < strokes; ++s) {
    if (p.Pick(3) == 0) p.Line("(stroke " + std::to_string(s) + ")");
    p.Line("G0 " + p.Somewhere());
    const std::string feed = p.Pick(2) == 0 ? " F" + std::to_string(100 * (1 + p.Pick(9))) : "";
    switch (convention) {
      case Convention::ZPen: p.Line("G1 Z-" + std::to_string(1 + p.Pick(2)) + feed); break;
      case Convention::LaserOnOff: p.Line("M3 S800"); break;
      case Convention::ServoPen: p.Line("M280 P0 S90"); break;
      case Convention::SPower: p.Line("S" + std::to_string(50 + p.Pick(50))); break;
    }
    const std::uint32_t moves = 1 + p.Pick(4);
    bool lastWasLine = false;
    for (std::uint32_t m = 0; m < moves; ++m) {
      // A line without a G word, where the G1 before it still holds.
      const std::string move = m > 0 && lastWasLine && p.Pick(2) == 0 ? "" : "G1 ";
      const std::string f = m == 0 && convention != Convention::ZPen ? feed : "";
      const std::string arc = p.Pick(2) == 0 ? "G2 " : "G3 ";
      const std::uint32_t r = 1 + p.Pick(99);  // tenths
      switch (p.Pick(4)) {
        case 0: {
          // A half circle by its centre, relative to its start.
          const std::string centre = " I" + Program::Tenths(r) + " J0";
          p.Line(arc + p.To(p.X + 2 * r, p.Y) + centre + f);
          lastWasLine = false;
          break;
        }
        case 1:
          // A quarter circle by its radius.
          p.Line(arc + p.To(p.X + r, p.Y + r) + " R" + Program::Tenths(r) + f);
          lastWasLine = false;
          break;
        default:
          p.Line(move + p.Somewhere() + f);
          lastWasLine = true;
      }
    }
    switch (convention) {
      case Convention::ZPen: p.Line("G0 Z5"); break;
      case Convention::LaserOnOff: p.Line("M5"); break;
      case Convention::ServoPen: p.Line("M280 P0 S30"); break;
      case Convention::SPower: p.Line("S1"); break;
    }
  }
  p.Line("G0 X0 Y0");
  return p.Text;
}

std::vector<PlanResult> RandomPlans(const Reading& reading, std::mt19937& random) {
  std::vector<PlanResult> plans;
  for (const Group& group : reading.Groups) {
    PlanResult plan;
    for (std::uint32_t k = 0; k < group.StrokeCount; ++k) plan.Order.push_back(k);
    for (std::uint32_t k = group.StrokeCount; k > 1; --k) {
      std::swap(plan.Order[k - 1], plan.Order[random() % k]);
    }
    for (const std::uint32_t k : plan.Order) {
      const Stroke& stroke = reading.Strokes[group.FirstStroke + k];
      plan.Reversed.push_back(stroke.Reversible && stroke.Kept == KeptReason::Movable &&
                              random() % 2 == 0);
    }
    plans.push_back(plan);
  }
  return plans;
}

TEST(WriteRandom, EveryOrderCutsTheSame) {
  std::mt19937 random(20261214);
  int moved = 0, reversed = 0;
  for (int round = 0; round < 400; ++round) {
    const auto convention = static_cast<Convention>(round % 4);
    const std::string input = MadeUpProgram(convention, random);
    const Reading reading = Read(input);
    ASSERT_FALSE(reading.Refused) << reading.Refused->Reason;
    const auto plans = RandomPlans(reading, random);
    const std::string output = Write(input, reading, plans);
    SCOPED_TRACE(input + "----\n" + output);
    for (const PlanResult& plan : plans) {
      moved += KeepsFileOrder(plan) ? 0 : 1;
      for (const bool r : plan.Reversed) reversed += r ? 1 : 0;
    }
    ReadOptions same;
    same.Machine = reading.Machine;
    same.Tool = reading.Rule;
    const Reading again = Read(output, same);
    ASSERT_FALSE(again.Refused) << again.Refused->Reason;
    ASSERT_EQ(testing::CutMovesOf(output, reading.Rule), testing::CutMovesOf(input, reading.Rule));
  }
  // The programs exercised the writer, not only its copy of a kept order.
  EXPECT_GT(moved, 200);
  EXPECT_GT(reversed, 200);
}

}  // namespace
}  // namespace vellicor::gcode
