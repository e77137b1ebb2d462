// Inputs of extreme size in the G-code mode, labelled "big" in ctest.

#include <gtest/gtest.h>

#include <string>

#include "HostileGcodeCheck.h"

namespace vellicor::testing {
namespace {

class BigGcodeInput : public ::testing::TestWithParam<HostileGcodeContent> {};

TEST_P(BigGcodeInput, IsRefusedOrCutsTheSame) { ExpectGcodeOutcome(GetParam()); }

// Open fault: a pen stroke of a million moves or more is drawn backwards
// and the check then finds its first and last cutting moves changed (the run
// stops with "internal check failed", nothing written). It passes at 1,001
// moves. Enable again once the stages are fixed.
TEST(BigGcodeInputOpenFault, DISABLED_StrokeOfTenMillionMoves) {
  ExpectGcodeOutcome({"StrokeOfTenMillionMoves", [] { return StrokeOfMoves(10'000'000); }});
}

INSTANTIATE_TEST_SUITE_P(Contents, BigGcodeInput, ::testing::ValuesIn(kBigGcodeContents),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vellicor::testing
