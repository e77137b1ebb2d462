#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "EngineFixture.h"
#include "core/ExtendedPrecision.h"
#include "TieHeavyDrawing.h"

namespace vellicor {
namespace {

std::string OptimizeAt(int precisionBits, const std::string& drawing) {
  const int found = X87PrecisionBits();
  SetX87PrecisionBits(precisionBits);
  std::string output = testing::Optimized(drawing);
  SetX87PrecisionBits(found);
  return output;
}

// Comparing two builds on these drawings proves they round alike only if a
// build that rounds otherwise orders them otherwise: at 53 bits, the MSVC
// runtime's setting, most of them come out in another order.
TEST(TieHeavyDrawing, OrderFollowsExtendedRounding) {
  constexpr std::uint32_t kDrawings = 40;
  std::uint32_t reordered = 0;
  for (std::uint32_t seed = 1; seed <= kDrawings; ++seed) {
    const std::string drawing = testing::TieHeavyDrawing(seed);
    const std::string extended = OptimizeAt(64, drawing);
    EXPECT_EQ(extended.size(), drawing.size()) << "seed " << seed << ": every line stays";
    if (OptimizeAt(53, drawing) != extended) ++reordered;
  }
  EXPECT_GE(reordered, kDrawings / 2);
}

}  // namespace
}  // namespace vellicor
