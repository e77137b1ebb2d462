#pragma once
// The tool rule under which the check reads a classic-mode run. The classic
// engine opens a stroke at the fixed text "G00 Z<Z-up>", and a stroke cuts
// below that height: the tool is down while Z is below the Z-up height.
//
// ClassicToolRule: for a Z-up text that reads as a number ("2.5400", or
// with "," as the decimal mark, "2,5400"), the rule with ZDownAtOrBelow the
// largest extended value below that height, and a Reason naming it. For any
// other text, nullopt: there is no height to check against.

#include <optional>
#include <string_view>

#include "gcode/ToolRule.h"

namespace vellicor::gcode::check {

std::optional<ToolRule> ClassicToolRule(std::string_view zUpText);

}  // namespace vellicor::gcode::check
