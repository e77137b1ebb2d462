#include "gcode/read/LineMemo.h"

#include <cstring>

namespace vellicor::gcode {

namespace {

// The bytes of an extended real that hold its value (the rest is padding).
constexpr std::size_t kValueBytes = 10;

// Same value and same bits (0 and -0 compare equal but are written differently).
bool SameBits(const Extended& a, const Extended& b) {
  return std::memcmp(&a, &b, kValueBytes) == 0;
}

}  // namespace

LineMemo::LineMemo(std::size_t lines) { records_.reserve(lines); }

void LineMemo::AddBlock() {
  blocks_.push_back(std::make_unique_for_overwrite<Extended[]>(kBlock));
  used_ = 0;
}

void LineMemo::Keep(const MachineState& before, const Words& words, const LineMeaning& meaning) {
  const MachineState& after = meaning.After;
  const Modes& md = after.Modal;
  Record r;
  r.Effects = meaning.Effects;
  r.Barrier = meaning.Barrier;
  const LineWordFacts facts = WordFactsOf(words);
  r.WordBits = static_cast<std::uint8_t>((facts.Busy ? kBusy : 0) | (facts.HasF ? kHasF : 0));
  r.Known = after.Known;
  r.ModalKnown = md.Known;
  r.Motion = md.Motion;
  r.Spindle = md.Spindle;
  r.Plane = md.Plane;
  r.ArcDistance = md.ArcDistance;
  r.Units = md.Units;
  r.Distance = md.Distance;
  r.WorkOffset = md.WorkOffset;
  r.Compensation = md.Compensation;
  const Extended* const from[] = {&before.X,       &before.Y,       &before.Z,
                                   &before.Modal.F, &before.Modal.S, &before.Modal.Servo};
  const Extended* const to[] = {&after.X, &after.Y, &after.Z, &md.F, &md.S, &md.Servo};
  for (int k = 0; k < 6; ++k) {
    if (!SameBits(*from[k], *to[k])) {
      r.Changed = static_cast<std::uint8_t>(r.Changed | (1U << k));
      Push(*to[k]);
    }
  }
  records_.push_back(r);
}

void LineMemo::Replay(const MachineState& before, LineMeaning& meaning, LineWordFacts& facts) {
  const Record& r = records_[record_++];
  meaning.Effects = r.Effects;
  meaning.Barrier = r.Barrier;
  facts.Busy = (r.WordBits & kBusy) != 0;
  facts.HasF = (r.WordBits & kHasF) != 0;
  MachineState& after = meaning.After;
  after = before;
  Modes& md = after.Modal;
  after.Known = r.Known;
  md.Known = r.ModalKnown;
  md.Motion = r.Motion;
  md.Spindle = r.Spindle;
  md.Plane = r.Plane;
  md.ArcDistance = r.ArcDistance;
  md.Units = r.Units;
  md.Distance = r.Distance;
  md.WorkOffset = r.WorkOffset;
  md.Compensation = r.Compensation;
  if (r.Changed == 0) return;
  Extended* const to[] = {&after.X, &after.Y, &after.Z, &md.F, &md.S, &md.Servo};
  for (int k = 0; k < 6; ++k) {
    if (((r.Changed >> k) & 1U) == 0) continue;
    if (value_ == kBlock) {
      ++block_;
      value_ = 0;
    }
    *to[k] = blocks_[block_][value_++];
  }
}

}  // namespace vellicor::gcode
