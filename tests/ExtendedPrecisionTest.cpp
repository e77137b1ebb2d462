#include <gtest/gtest.h>

#include <stdexcept>

#include "core/ExtendedPrecision.h"
#include "core/ExtendedReal.h"

namespace vellicor {
namespace {

// Puts back the precision a test found, whatever the test leaves.
class X87Precision : public ::testing::Test {
 protected:
  void TearDown() override { SetX87PrecisionBits(found_); }

  // 1 + 2^-60 needs 61 significand bits: kept at 64, lost at 53 or 24.
  static bool KeepsSixtyFirstBit() {
    volatile Extended one = 1.0L;
    volatile Extended tiny = 0x1p-60L;
    volatile Extended sum = one + tiny;
    return sum != one;
  }

  const int found_ = X87PrecisionBits();
};

TEST_F(X87Precision, FullPrecisionIsInForceAtStartUp) {
  EXPECT_EQ(found_, 64);
  EXPECT_TRUE(KeepsSixtyFirstBit());
}

class X87PrecisionRestored : public X87Precision, public ::testing::WithParamInterface<int> {};

TEST_P(X87PrecisionRestored, FromNarrowerSetting) {
  SetX87PrecisionBits(GetParam());
  ASSERT_EQ(X87PrecisionBits(), GetParam());
  EXPECT_FALSE(KeepsSixtyFirstBit());

  EXPECT_TRUE(EnsureExtendedPrecision());
  EXPECT_EQ(X87PrecisionBits(), 64);
  EXPECT_TRUE(KeepsSixtyFirstBit());
  EXPECT_FALSE(EnsureExtendedPrecision());  // already in force: nothing to change
}

INSTANTIATE_TEST_SUITE_P(Narrower, X87PrecisionRestored, ::testing::Values(24, 53));

TEST_F(X87Precision, RejectsOtherWidths) {
  EXPECT_THROW(SetX87PrecisionBits(80), std::invalid_argument);
  EXPECT_EQ(X87PrecisionBits(), found_);
}

}  // namespace
}  // namespace vellicor
