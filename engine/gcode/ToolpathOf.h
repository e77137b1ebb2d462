#pragma once
// A G-code program as the picture draws it (picture/Toolpath.h): every XY
// move in program order, cut or travel by a tool rule, lines and arcs, and
// the points where the tool goes down.
//
// The program is followed line by line with the read stage's words and
// interpreter, the same replay the writer uses for a moved stroke, so the
// picture shows what the machine does: a move is a cut when MoveIsDown holds
// for it under the rule (gcode/read/ToolState.h), else travel. A stroke
// starts at the first down move (an XY move or a plunge) after an up one, at
// that move's XY. Arcs in the XY plane are drawn as arcs about their centre;
// an arc in another plane and a canned cycle are drawn by their XY chord.
// Moves from or to an unknown XY (before the first XY, after homing) are not
// drawn, nor are lines the reader cannot take: a picture shows what is
// known, it does not guess.
//
// ToolpathOf(text, options) reads the program first (gcode::Read) for its
// units and its tool rule (options.Tool when given, as the classic mode's
// ClassicToolRule, else the inferred one). To draw the output of a run
// under the rule the input was read by, pass that rule to the second form.
// Neither throws for any content; std::bad_alloc and the read stage's
// std::length_error pass through.

#include <string_view>

#include "gcode/ToolRule.h"
#include "gcode/read/Reading.h"
#include "picture/Toolpath.h"

namespace vellicor::gcode {

picture::Toolpath ToolpathOf(std::string_view text, const ToolRule& rule, picture::Units units);

picture::Toolpath ToolpathOf(std::string_view text, const ReadOptions& options = {});

// The picture's units for a reading's units (millimetres when the file names none).
picture::Units PictureUnits(UnitsCode units);

}  // namespace vellicor::gcode
