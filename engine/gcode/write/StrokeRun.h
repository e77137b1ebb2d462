#pragma once
// A stroke's own lines as the input ran them: each line's words, the state
// before it and what it did, replayed from the state the stroke expects at
// its first own line (Stroke::Expected, at its Start and ApproachZ).

#include <string_view>
#include <vector>

#include "gcode/read/Interpreter.h"
#include "gcode/read/Reading.h"
#include "gcode/read/Words.h"

namespace vellicor::gcode {

struct RunLine {
  std::uint32_t Index = 0;  // into Reading::Table.Lines
  std::string_view Bytes;
  LineEnd End = LineEnd::None;
  Words Said;
  MachineState Before;
  LineMeaning Meaning;  // Meaning.After is the state after the line
};

// The state the stroke's first own line starts from in the input.
MachineState EntryState(const Reading& reading, const Stroke& stroke);

// Into `run`, whose old lines are dropped: the caller keeps one vector for
// all strokes, since a line takes most of a kilobyte.
void FollowStroke(std::string_view text, const Reading& reading, const Stroke& stroke,
                  std::vector<RunLine>& run);

// The meanings of lines [first, last) of a run, for ReliedOn.
std::vector<LineMeaning> MeaningsOf(const std::vector<RunLine>& run, std::size_t first,
                                    std::size_t last);

}  // namespace vellicor::gcode
