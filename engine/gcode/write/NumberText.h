#pragma once
// The numbers the writer adds, as decimal text that reads back as exactly
// the value meant.
//
// Every coordinate the reader holds came from a decimal in the file, read as
// the extended real nearest to it. ShortestDecimal finds the decimal with the
// fewest digits after the point (but at least minScale) that reads back as
// the same extended real, so a coordinate is written back exactly as the file
// had it, padded to the file's own decimals. Sums and differences of such
// decimals (arc centres seen from another point) are computed on the decimals
// themselves, never on their binary values, so no rounding creeps in.
//
// Reading back means: the extended real nearest to the decimal, as the words
// stage reads it (digits / 10^scale, one correctly rounded division).

#include <cstdint>
#include <optional>
#include <string>

#include "core/ExtendedReal.h"

namespace vellicor::gcode {

// Units / 10^Scale, exactly.
struct ExactDecimal {
  std::int64_t Units = 0;
  std::uint8_t Scale = 0;
  bool operator==(const ExactDecimal&) const = default;
};

inline constexpr int kMaxDecimalScale = 18;

// The decimal with the fewest digits after the point, at least minScale and
// at most kMaxDecimalScale, whose value reads back as value; nullopt when
// there is none within 18 significant digits (a value no file wrote).
std::optional<ExactDecimal> ShortestDecimal(Extended value, int minScale);

// The extended real nearest to the decimal, as the words stage reads it.
Extended DecimalValue(ExactDecimal d);

// a + b and a - b, exactly; nullopt when the result does not fit.
std::optional<ExactDecimal> DecimalSum(ExactDecimal a, ExactDecimal b);
std::optional<ExactDecimal> DecimalDifference(ExactDecimal a, ExactDecimal b);

// The decimal's text: a '-' when negative (never for zero), the integer
// digits (at least "0"), then '.' and Scale digits when Scale > 0.
std::string ExactDecimalText(ExactDecimal d);

// ShortestDecimal's text. Throws EWriteNumber when value has no exact text
// within 18 significant digits.
std::string ExactNumberText(Extended value, int minScale);

}  // namespace vellicor::gcode
