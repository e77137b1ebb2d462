#pragma once
// A stroke written from its End to its Start, cutting exactly the same path.
//
// The stroke's lines fall in three parts: the lines before its first XY move
// (the plunge or power-on: kept first, byte for byte), its XY moves with the
// lines between them, and the lines after its last XY move (the lift or
// power-off: kept last, byte for byte, after the motion mode, feed and power
// they relied on are restored). The XY moves are written anew in reverse
// order, each to the point the original move started from: G2 and G3
// swapped, I and J recomputed from the new start in exact decimals (relative
// arc distance mode; absolute centres stay), R and K kept, G words of other
// groups that change nothing on that line left out, and the G word, F and S
// written wherever the machine would otherwise be in another motion mode,
// feed or power than the original move had. Z is written where the point
// differs in depth (a ramp or helix runs backwards). The lines between two
// moves (comments, settings, a lift and re-plunge on the spot) stay between
// the same two moves, in their own order.
//
// ReversalProblem says why a stroke cannot be written so; WriteReversed
// throws EWritePlan with that reason for such a stroke.

#include <cstdint>
#include <optional>
#include <vector>

#include "gcode/write/StrokeRun.h"
#include "gcode/write/WrittenProgram.h"

namespace vellicor::gcode {

struct ReversalProblem {
  std::uint32_t Line = 0;  // index into Reading::Table.Lines
  const char* Reason = nullptr;
};

std::optional<ReversalProblem> FindReversalProblem(const std::vector<RunLine>& run);

// The index in run of the first line that moves in XY (run.size() when none).
std::size_t FirstXYMove(const std::vector<RunLine>& run);

// out is at the stroke's End, at its ApproachZ, in the state its first line
// expects as far as the lines before its first XY move rely on it. After
// return, out is at the stroke's Start.
void WriteReversed(WrittenProgram& out, const std::vector<RunLine>& run);

}  // namespace vellicor::gcode
