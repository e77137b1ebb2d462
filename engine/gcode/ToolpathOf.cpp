#include "gcode/ToolpathOf.h"

#include <cmath>

#include "gcode/read/Interpreter.h"
#include "gcode/read/Lines.h"
#include "gcode/read/ToolState.h"
#include "gcode/read/Words.h"

namespace vellicor::gcode {
namespace {

bool Finite(Extended value) { return std::isfinite(value); }

picture::Point PointOf(const MachineState& state) { return {state.X, state.Y}; }

// Draws one executed move; a move the picture cannot place (unknown or
// non-finite XY) is left out rather than guessed.
void AddMove(picture::Toolpath& path, const MachineState& before, const LineMeaning& meaning,
             bool down) {
  const MachineState& after = meaning.After;
  if (!before.HasXY() || !after.HasXY()) return;
  if (!Finite(before.X) || !Finite(before.Y) || !Finite(after.X) || !Finite(after.Y)) return;
  const picture::MoveKind kind = down ? picture::MoveKind::Cut : picture::MoveKind::Travel;
  const MotionCode motion = after.Modal.Motion;
  const bool xyPlane =
      after.Modal.Plane == PlaneCode::XY || after.Modal.Plane == PlaneCode::Unset;
  if (IsArc(motion) && xyPlane && Finite(meaning.CentreA) && Finite(meaning.CentreB)) {
    path.AddArc(kind,
                motion == MotionCode::G2 ? picture::MoveShape::ArcClockwise
                                         : picture::MoveShape::ArcCounterclockwise,
                PointOf(before), PointOf(after), {meaning.CentreA, meaning.CentreB});
    return;
  }
  if (!meaning.Has(LineMeaning::kMovesXY)) return;
  path.AddLine(kind, PointOf(before), PointOf(after));
}

}  // namespace

picture::Units PictureUnits(UnitsCode units) {
  return units == UnitsCode::Inch ? picture::Units::Inches : picture::Units::Millimetres;
}

picture::Toolpath ToolpathOf(std::string_view text, const ToolRule& rule, picture::Units units) {
  picture::Toolpath path(units);
  const LineTable table = ScanLines(text);
  path.Reserve(table.Lines.size());  // about a move a line: growing would copy them again
  MachineState state;
  bool wasDown = false;
  for (const SourceLine& source : table.Lines) {
    const Words words = ParseWords(LineText(text, source));
    if (words.Problem != nullptr || words.Form != LineForm::Words) continue;
    const LineMeaning meaning = Interpret(state, words);
    if (meaning.Refusal != nullptr) continue;
    if (meaning.Has(LineMeaning::kMoves)) {
      const bool down = MoveIsDown(rule, state, meaning.After);
      const bool moved = meaning.Has(LineMeaning::kMovesXY) || meaning.Has(LineMeaning::kMovesZ) ||
                         IsArc(meaning.After.Modal.Motion);
      if (down && !wasDown && moved && state.HasXY() && Finite(state.X) && Finite(state.Y)) {
        path.AddStrokeStart(PointOf(state));
      }
      AddMove(path, state, meaning, down);
      if (moved) wasDown = down;
    } else if (!SwitchesDown(rule, meaning.After.Modal)) {
      // A switch turned off (M5, S0, servo up) lifts the tool without a move.
      wasDown = false;
    }
    state = meaning.After;
  }
  return path;
}

picture::Toolpath ToolpathOf(std::string_view text, const ReadOptions& options) {
  const Reading reading = Read(text, options);
  return ToolpathOf(text, reading.Rule, PictureUnits(reading.Units));
}

}  // namespace vellicor::gcode
