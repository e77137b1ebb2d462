#include "gcode/write/NumberText.h"

#include <cmath>

#include "core/Errors.h"
#include "gcode/write/WriteMessages.h"
#include "gcode/write/WriteErrors.h"

namespace vellicor::gcode {

namespace {

// Powers of ten that the extended format holds exactly (5^27 < 2^64).
constexpr Extended kPow10[] = {1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,
                               1e7L,  1e8L,  1e9L,  1e10L, 1e11L, 1e12L, 1e13L,
                               1e14L, 1e15L, 1e16L, 1e17L, 1e18L};
constexpr std::int64_t kIntPow10[] = {1LL,
                                      10LL,
                                      100LL,
                                      1000LL,
                                      10000LL,
                                      100000LL,
                                      1000000LL,
                                      10000000LL,
                                      100000000LL,
                                      1000000000LL,
                                      10000000000LL,
                                      100000000000LL,
                                      1000000000000LL,
                                      10000000000000LL,
                                      100000000000000LL,
                                      1000000000000000LL,
                                      10000000000000000LL,
                                      100000000000000000LL,
                                      1000000000000000000LL};
// Below 10^18: every decimal of 18 digits fits, with room for a sum.
constexpr Extended kUnitsLimit = 1e18L;

// a * 10^k, when it fits.
std::optional<std::int64_t> Scaled(std::int64_t a, int k) {
  const std::int64_t p = kIntPow10[k];
  const std::int64_t limit = static_cast<std::int64_t>(kUnitsLimit) / p;
  if (a > limit || a < -limit) {
    return std::nullopt;
  }
  return a * p;
}

std::optional<ExactDecimal> Combine(ExactDecimal a, ExactDecimal b, bool subtract) {
  const int scale = a.Scale > b.Scale ? a.Scale : b.Scale;
  const auto ua = Scaled(a.Units, scale - a.Scale);
  const auto ub = Scaled(b.Units, scale - b.Scale);
  if (!ua || !ub) return std::nullopt;
  const std::int64_t units = subtract ? *ua - *ub : *ua + *ub;  // |each| <= 10^18: no overflow
  if (units >= static_cast<std::int64_t>(kUnitsLimit) ||
      units <= -static_cast<std::int64_t>(kUnitsLimit)) {
    return std::nullopt;
  }
  return ExactDecimal{units, static_cast<std::uint8_t>(scale)};
}

}  // namespace

Extended DecimalValue(ExactDecimal d) {
  const bool negative = d.Units < 0;
  const std::uint64_t magnitude =
      negative ? 0 - static_cast<std::uint64_t>(d.Units) : static_cast<std::uint64_t>(d.Units);
  const Extended value = static_cast<Extended>(magnitude) / kPow10[d.Scale];
  return negative ? -value : value;
}

std::optional<ExactDecimal> ShortestDecimal(Extended value, int minScale) {
  if (minScale < 0) minScale = 0;
  if (!(value < kUnitsLimit && value > -kUnitsLimit)) return std::nullopt;
  for (int scale = minScale; scale <= kMaxDecimalScale; ++scale) {
    const Extended scaled = value * kPow10[scale];
    if (!(scaled < kUnitsLimit && scaled > -kUnitsLimit)) return std::nullopt;
    // The product is rounded once; the decimal meant is the nearest whole
    // number or one of its neighbours.
    const std::int64_t nearest = std::llround(scaled);
    for (const std::int64_t units : {nearest, nearest - 1, nearest + 1}) {
      const ExactDecimal candidate{units, static_cast<std::uint8_t>(scale)};
      if (DecimalValue(candidate) == value) return candidate;
    }
  }
  return std::nullopt;
}

std::optional<ExactDecimal> DecimalSum(ExactDecimal a, ExactDecimal b) {
  return Combine(a, b, false);
}

std::optional<ExactDecimal> DecimalDifference(ExactDecimal a, ExactDecimal b) {
  return Combine(a, b, true);
}

std::string ExactDecimalText(ExactDecimal d) {
  const bool negative = d.Units < 0;
  const std::uint64_t magnitude =
      negative ? 0 - static_cast<std::uint64_t>(d.Units) : static_cast<std::uint64_t>(d.Units);
  const std::uint64_t scale = static_cast<std::uint64_t>(kIntPow10[d.Scale]);
  std::string text = negative ? "-" : "";
  text += std::to_string(magnitude / scale);
  if (d.Scale > 0) {
    std::string fraction = std::to_string(magnitude % scale + scale);
    fraction.erase(0, 1);  // the leading 1 that kept the zeros
    text += '.';
    text += fraction;
  }
  return text;
}

std::string ExactNumberText(Extended value, int minScale) {
  const auto decimal = ShortestDecimal(value, minScale);
  if (!decimal) throw EWriteNumber(messages::kNoExactText);
  return ExactDecimalText(*decimal);
}

}  // namespace vellicor::gcode
