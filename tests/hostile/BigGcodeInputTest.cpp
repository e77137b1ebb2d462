// Inputs of extreme size in the G-code mode, labelled "big" in ctest.

#include <gtest/gtest.h>

#include <string>

#include "HostileGcodeCheck.h"

namespace vellicor::testing {
namespace {

class BigGcodeInput : public ::testing::TestWithParam<HostileGcodeContent> {};

TEST_P(BigGcodeInput, IsRefusedOrCutsTheSame) { ExpectGcodeOutcome(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Contents, BigGcodeInput, ::testing::ValuesIn(kBigGcodeContents),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vellicor::testing
