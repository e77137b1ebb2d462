// The engine tests start as every front end does: with the x87 unit rounding
// to the full extended significand.

#include <gmock/gmock.h>

#include "core/ExtendedPrecision.h"

int main(int argc, char** argv) {
  vellicor::EnsureExtendedPrecision();
  ::testing::InitGoogleMock(&argc, argv);
  return RUN_ALL_TESTS();
}
