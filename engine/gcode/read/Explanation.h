#pragma once
// What --explain tells the user about a Reading: the machine kind and tool
// rule and why, the units, the groups with their barriers and line numbers,
// strokes per group, the tool-up travel, and the refusal if any. The CLI
// renders it as text (RenderExplanation) or as JSON from the same fields.
// Line numbers here are 1-based, as editors show them. For a refused file
// only Refused is filled in (and the text shows only the refusal).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/ExtendedReal.h"
#include "gcode/read/Reading.h"

namespace vellicor::gcode {

struct ExplainedBarrier {
  std::uint32_t Line = 0;
  std::string Text;  // the line's bytes (a kept stroke: its first own line)
  std::string Kind;  // BarrierKindName
};

struct ExplainedGroup {
  std::uint32_t FirstLine = 0, LastLine = 0;
  std::uint32_t Strokes = 0;
  std::optional<ExplainedBarrier> Barrier;
  std::string Kept;  // why its stroke stays in place (a kept stroke's group); empty otherwise
};

struct ExplainedRefusal {
  std::uint32_t Line = 0;
  std::string Text;
  std::string Reason;
};

struct Explanation {
  std::string Machine;        // "pen", "laser", ...
  std::string MachineReason;
  std::string ToolRule;       // in the --tool option's form
  std::string ToolReason;
  std::string Units;          // "mm", "inch", or "not named"
  std::vector<ExplainedGroup> Groups;
  std::uint64_t Strokes = 0;
  Extended Travel = 0.0L;     // tool-up XY travel, file units
  std::vector<ExplainedBarrier> Barriers;  // every group's barrier, in order
  std::optional<ExplainedRefusal> Refused;
};

Explanation Explain(const Reading& reading, std::string_view text);
std::string RenderExplanation(const Explanation& explanation);

}  // namespace vellicor::gcode
