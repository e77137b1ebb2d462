#pragma once
// A written program cut into pieces, one per stroke, for placing it stroke by
// stroke (the window's Step by step in the G-code mode).
//
// The program is read again under the given options (pass the machine kind
// and tool rule the run used, so that its strokes are found the same way).
// Piece k runs from stroke k's first line (its lead) to just before stroke
// k+1's; the first piece also holds the head before the first stroke, the
// last one the tail after the last stroke. The pieces are views into program
// and, joined in order, are exactly program, whatever it holds: a program
// with no stroke, or one the reader refuses, is one piece (an empty program:
// none). Throws only what Read throws (std::length_error, std::bad_alloc).

#include <string_view>
#include <vector>

#include "gcode/read/Reading.h"

namespace vellicor::gcode {

std::vector<std::string_view> StrokePieces(std::string_view program, const ReadOptions& options);

}  // namespace vellicor::gcode
