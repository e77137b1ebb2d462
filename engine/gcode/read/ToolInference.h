#pragma once
// The tool rule and machine kind of a file, inferred from what it does.
//
// The reader shows every line to a FileFacts (in order, with the state
// before and after it), then asks InferTool. The rule is tried in this
// order, and what applies is combined with AND:
//   1. servo pen: M280 P.. S.. or M300 S.., or M3 S.. with exactly two S
//      values and no M5; down is the value a nearby comment calls down, else
//      the value in force during most XY moves;
//   2. on/off: M3/M4 with S > 0 is on, M5 or S0 off; only when the machine
//      moves in XY while off between two on periods (not counting a period
//      with a tool change);
//   3. power by S: S set without an M code, at two values or more, with XY
//      moves at the lowest and at others; the lowest is off;
//   4. Z: down at or below 0 when Z crosses 0 and some rapid XY moves
//      happen above 0 (a G0 at Z0 then draws); else down below the lowest height of the rapid XY moves (or
//      below the highest Z when there are none);
//   5. G0 is travel, only when nothing above applies.
// Every choice comes with its Reason, for --explain.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "gcode/ToolRule.h"
#include "gcode/read/Interpreter.h"
#include "gcode/read/MachineState.h"
#include "gcode/read/Words.h"

namespace vellicor::gcode {

// The servo values in force on rapid and on feed XY moves: a pen that
// travels with G0 at one value and draws with G1/G2/G3 at another is down
// at the second, however many moves each has (a hatch fill, a stipple).
struct ValuesByMotion {
  std::optional<Extended> Rapid, Feed;
  bool RapidMixed = false, FeedMixed = false;

  void Note(Extended value, bool rapid) {
    std::optional<Extended>& one = rapid ? Rapid : Feed;
    bool& mixed = rapid ? RapidMixed : FeedMixed;
    if (!one) {
      one = value;
    } else if (*one != value) {
      mixed = true;
    }
  }
  // The one value of every feed move, where every rapid move has another.
  std::optional<Extended> FeedOnly() const {
    if (RapidMixed || FeedMixed || !Rapid || !Feed || *Rapid == *Feed) return std::nullopt;
    return Feed;
  }
};

struct FileFacts {
  void Observe(const MachineState& before, const Words& words, const LineMeaning& meaning,
               std::string_view text, std::string_view previousComment);

  // Servo commands, and XY moves per servo value in force (weighted: see
  // ToolInference.cpp).
  std::uint64_t ServoCommands = 0;
  std::map<Extended, std::uint64_t> ServoMoves;
  ValuesByMotion ServoByMotion;
  std::optional<Extended> ServoNamedDown, ServoNamedUp;
  // M3 lines and their S values; M5 lines.
  std::uint64_t M3Lines = 0, M5Lines = 0;
  // An M5 after an M3, and an M3 after that: M5 between M3s switches a
  // spindle or laser off; one only at the end of a file that toggles M3 S..
  // without tool changes stops a servo's PWM.
  bool M5AfterM3 = false, M5BetweenM3s = false;
  std::uint64_t ToolChanges = 0;
  std::set<Extended> M3Values;
  std::map<Extended, std::uint64_t> M3ServoMoves;
  ValuesByMotion M3ByMotion;
  std::optional<Extended> M3NamedDown, M3NamedUp;
  // On/off periods.
  bool SawOn = false, OffMoved = false, OffToolChange = false;
  std::uint64_t OffPeriodsWithMoves = 0;
  // S set without an M code: XY moves per value in force.
  std::map<Extended, std::uint64_t> PowerMoves;
  bool PowerStandalone = false;
  // Z.
  bool AnyZ = false;
  Extended MinZ = 0.0L, MaxZ = 0.0L;
  std::optional<Extended> MinRapidZ, MaxRapidZ;
  // Of the feed moves in XY wholly above Z0, the lowest top (a facing pass
  // over stock above the zero, a bed-zero file's cuts, a height-mapped
  // board's traces).
  std::optional<Extended> LowestFeedXYAboveZero;
  std::set<Extended> ZValues;
  bool ZValuesOverflow = false;
  // The Z of the last move, already counted in ZValues (or in the overflow):
  // most moves keep the height, and a set look-up per line is costly.
  std::optional<Extended> LastZ;
  // Plunges into the work (feed moves down in Z alone, to half a millimetre
  // below 0 or deeper) slower than the feed move in XY that follows them,
  // and the others: a cutter plunges slower than it cuts, a pen need not.
  std::uint64_t SlowPlunges = 0, OtherPlunges = 0;
  std::optional<Extended> PlungeFeed;  // of the last plunge, until that XY move
  // Motion words of the XY moves.
  std::uint64_t RapidXY = 0, FeedXY = 0;
  bool Spindle = false;
  std::uint64_t CannedCycles = 0;
  // A comment says "knife", "blade" or "vinyl" (a drag knife cuts like a pen draws).
  bool KnifeNamed = false;
  // XY moves that follow a line that is not one: about two per stroke, a
  // hint for reserving room.
  std::uint64_t XYRuns = 0;
  bool LastMovedXY = false;
};

struct ToolChoice {
  MachineKind Machine = MachineKind::Pen;
  std::string MachineReason;
  ToolRule Rule;
};

ToolChoice InferTool(const FileFacts& facts);

// The machine kind of a rule the user named, where the kind is left to infer.
MachineKind MachineForRule(const ToolRule& rule, const FileFacts& facts, std::string& reason);

}  // namespace vellicor::gcode
