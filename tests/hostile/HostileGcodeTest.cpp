// Hostile contents in the G-code mode: each is refused with its reason and
// nothing written, or optimized with the independent check the same.

#include <gtest/gtest.h>

#include <string>

#include "HostileGcodeCheck.h"

namespace vellicor::testing {
namespace {

class HostileGcode : public ::testing::TestWithParam<HostileGcodeContent> {};

TEST_P(HostileGcode, IsRefusedOrCutsTheSame) { ExpectGcodeOutcome(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Contents, HostileGcode, ::testing::ValuesIn(kHostileGcodeContents),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vellicor::testing
