#include "CutMoves.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

#include "gcode/read/Interpreter.h"
#include "gcode/read/Lines.h"
#include "gcode/read/ToolState.h"
#include "gcode/read/Words.h"

namespace vellicor::gcode::testing {

std::vector<CutMove> CutMovesOf(std::string_view text, const ToolRule& rule) {
  std::vector<CutMove> moves;
  const LineTable table = ScanLines(text);
  MachineState state;
  for (const SourceLine& line : table.Lines) {
    const Words words = ParseWords(LineText(text, line));
    if (words.Problem != nullptr || words.Form != LineForm::Words) continue;
    const LineMeaning m = Interpret(state, words);
    if (m.Refusal != nullptr) continue;
    const MachineState before = state;
    state = m.After;
    if (!m.Has(LineMeaning::kMoves) || !MoveIsDown(rule, before, state)) continue;
    const Modes& modes = state.Modal;
    CutMove c;
    c.Motion = static_cast<int>(modes.Motion);
    c.F = modes.Motion == MotionCode::G0 ? 0.0L : modes.F;
    c.S = modes.S;
    c.Servo = modes.Servo;
    c.Spindle = static_cast<int>(modes.Spindle);
    c.AZ = before.Z;
    c.BZ = state.Z;
    if (m.Has(LineMeaning::kMovesXY)) {
      c.AX = before.X;
      c.AY = before.Y;
      c.BX = state.X;
      c.BY = state.Y;
      if (IsArc(modes.Motion)) {
        c.CentreA = std::llround(m.CentreA * 1e9L);
        c.CentreB = std::llround(m.CentreB * 1e9L);
      }
      if (std::tie(c.BX, c.BY, c.BZ) < std::tie(c.AX, c.AY, c.AZ)) {
        std::swap(c.AX, c.BX);
        std::swap(c.AY, c.BY);
        std::swap(c.AZ, c.BZ);
        if (modes.Motion == MotionCode::G2) c.Motion = static_cast<int>(MotionCode::G3);
        else if (modes.Motion == MotionCode::G3) c.Motion = static_cast<int>(MotionCode::G2);
      }
    }
    moves.push_back(c);
  }
  std::sort(moves.begin(), moves.end());
  return moves;
}

}  // namespace vellicor::gcode::testing
