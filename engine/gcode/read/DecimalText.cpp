#include "gcode/read/DecimalText.h"

#include <cmath>
#include <cstdint>

namespace vellicor::gcode {

std::string DecimalText(Extended value, int decimals) {
  if (decimals < 0) decimals = 0;
  if (decimals > 6) decimals = 6;
  if (!(value < 9e12L && value > -9e12L)) return value < 0 ? "-huge" : "huge";
  std::int64_t scale = 1;
  for (int k = 0; k < decimals; ++k) scale *= 10;
  const std::int64_t scaled = std::llround(value * static_cast<Extended>(scale));
  const bool negative = scaled < 0;
  const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(scaled)
                                           : static_cast<std::uint64_t>(scaled);
  std::string text = std::to_string(magnitude / static_cast<std::uint64_t>(scale));
  std::string fraction = std::to_string(magnitude % static_cast<std::uint64_t>(scale) + scale);
  fraction.erase(0, 1);  // the leading 1 that kept the zeros
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  if (!fraction.empty()) {
    text += '.';
    text += fraction;
  }
  return negative ? std::string(1, '-') + text : text;
}

}  // namespace vellicor::gcode
