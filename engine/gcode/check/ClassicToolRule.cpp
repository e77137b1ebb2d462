#include "gcode/check/ClassicToolRule.h"

#include <cmath>
#include <limits>
#include <string>

#include "gcode/check/CheckLine.h"

namespace vellicor::gcode::check {

std::optional<ToolRule> ClassicToolRule(std::string_view zUpText) {
  // Read as the Z word of a line, with the check's own number reading.
  std::string asWord = "Z";
  for (const char c : zUpText) {
    asWord += c == ',' ? '.' : c;
  }
  CheckLine line;
  ReadCheckLine(asWord, line);
  if (line.Kind != CheckLineKind::Words || line.HasComment || line.Words.size() != 1) {
    return std::nullopt;
  }
  const Extended zUp = line.Words.front().Value;
  ToolRule rule;
  rule.ZDownAtOrBelow = std::nextafter(zUp, -std::numeric_limits<Extended>::infinity());
  rule.Reason = "down below the Z-up height " + std::string(zUpText);
  return rule;
}

}  // namespace vellicor::gcode::check
