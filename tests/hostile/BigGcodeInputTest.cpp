// Inputs of extreme size in the G-code mode, labelled "big" in ctest.

#include <gtest/gtest.h>

#include <string>

#include "HostileGcodeCheck.h"

namespace vellicor::testing {
namespace {

class BigGcodeInput : public ::testing::TestWithParam<HostileGcodeContent> {};

TEST_P(BigGcodeInput, IsRefusedOrCutsTheSame) { ExpectGcodeOutcome(GetParam()); }

// A stroke of a million moves that ends far from where it starts, the
// other stroke near its start: it is drawn backwards, and the check still
// finds every move.
TEST(BigGcodeInputReversed, StrokeOfAMillionMovesDrawnBackwards) {
  OptimizeOptions options;
  options.mode = Mode::GCode;
  options.gcode.Reverse = true;
  const OptimizeResult result = Optimize(StrokeOfMoves(1'000'500, 1), options);
  ASSERT_FALSE(result.rejected) << result.rejected->message;
  ASSERT_TRUE(result.check && result.gcode);
  EXPECT_TRUE(result.check->result.Same);
  EXPECT_GT(result.check->result.CuttingMovesCompared, 1'000'500U);
  EXPECT_EQ(result.gcode->strokesReversed, 1U);
}

INSTANTIATE_TEST_SUITE_P(Contents, BigGcodeInput, ::testing::ValuesIn(kBigGcodeContents),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vellicor::testing
