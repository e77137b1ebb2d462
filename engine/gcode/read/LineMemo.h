#pragma once
// What the reader's first round learned of each line that its second round
// visits (every line that is not a comment or blank), so that the second
// round replays the interpreter's results instead of reading the words and
// interpreting them again: the line's effects and barrier, the two facts of
// its words the stroke builder asks for, and the machine state after it,
// kept as its change from the state before.
//
// Add lines in order with Keep, then Replay them in the same order from the
// same starting state: each Replay gives back exactly (bit for bit) the
// state and meaning Interpret gave for that line. Nothing here fails except
// for std::bad_alloc.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/ExtendedReal.h"
#include "gcode/read/Interpreter.h"
#include "gcode/read/MachineState.h"
#include "gcode/read/StrokeBuilder.h"
#include "gcode/read/Words.h"

namespace vellicor::gcode {

class LineMemo {
 public:
  // Room for `lines` records (an upper bound: no page is touched before use).
  explicit LineMemo(std::size_t lines);

  void Keep(const MachineState& before, const Words& words, const LineMeaning& meaning);

  // Sets meaning's Effects, Barrier and After (from `before`) as kept for the
  // next line, and the words' facts the stroke builder uses.
  void Replay(const MachineState& before, LineMeaning& meaning, LineWordFacts& facts);

 private:
  // 16 bytes a line; the values that changed are in values_.
  struct Record {
    std::uint16_t Effects = 0;
    BarrierKind Barrier = BarrierKind::None;
    std::uint8_t WordBits = 0;  // kBusy, kHasF
    std::uint8_t Changed = 0;   // a bit per value in kValues order: stored in values_
    std::uint8_t Known = 0, ModalKnown = 0;
    MotionCode Motion = MotionCode::Unset;
    SpindleState Spindle = SpindleState::Unset;
    PlaneCode Plane = PlaneCode::Unset;
    ArcDistanceMode ArcDistance = ArcDistanceMode::Unset;
    UnitsCode Units = UnitsCode::Unset;
    DistanceMode Distance = DistanceMode::Unset;
    std::uint8_t WorkOffset = 0;
    bool Compensation = false;
  };
  static constexpr std::uint8_t kBusy = 1, kHasF = 2;
  // Values live in blocks of fixed size: a growing vector would copy them
  // all at every doubling and touch twice the memory.
  static constexpr std::size_t kBlock = 8192;

  void Push(const Extended& value) {
    if (used_ == kBlock) AddBlock();
    blocks_.back()[used_++] = value;
  }
  void AddBlock();

  std::vector<Record> records_;
  std::vector<std::unique_ptr<Extended[]>> blocks_;
  std::size_t used_ = kBlock;  // values in the last block
  std::size_t record_ = 0, block_ = 0, value_ = 0;  // where Replay is
};

}  // namespace vellicor::gcode
