#pragma once
// The machine kind and tool rule of a file: inferred from what it does, or
// named by the user.
//
// The user's texts are the CLI's own option values, passed through as typed:
//   machine: auto | pen | laser | plasma | mill | knife
//   tool:    auto | z:VALUE | onoff | power:OFFVALUE | servo:DOWNVALUE | g0
// "auto" parses to nullopt. Any other text throws EToolOption whose message
// names the text and the accepted forms.

#include <optional>
#include <string_view>

#include "core/Errors.h"
#include "gcode/ToolRule.h"

namespace vellicor::gcode {

class EToolOption : public Exception {
 public:
  using Exception::Exception;
};

std::optional<MachineKind> ParseMachineOption(std::string_view text);
std::optional<ToolRule> ParseToolOption(std::string_view text);

std::string_view MachineKindName(MachineKind kind);  // "pen", "laser", ...
// The rule in the option's own form ("z:0", "onoff", "servo:30", "g0"; several
// joined by " and ").
std::string ToolRuleText(const ToolRule& rule);

}  // namespace vellicor::gcode
