#pragma once
// Every coordinate and distance is an 80-bit extended real. Which of two
// records at (mathematically) equal distance is emitted first depends on how
// rounding falls at this precision, so a narrower type would change the order.

#include <limits>

namespace vellicor {

using Extended = long double;

static_assert(std::numeric_limits<Extended>::digits == 64,
              "coordinates need the x87 extended format (64-bit significand)");
static_assert(std::numeric_limits<Extended>::max_exponent == 16384,
              "coordinates need the x87 extended format (15-bit exponent)");

}  // namespace vellicor
