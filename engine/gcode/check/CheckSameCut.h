#pragma once
// The independent check: does the output cut exactly what the input cut?
//
// It reads both programs with its own small interpreter (CheckLine,
// CheckReading), sharing nothing with the stages that find, order and write
// strokes, and compares for the tool rule the run used:
//   1. the order of the barriers (tool change, pause, program end, units or
//      distance mode, G92 G10 G28 G30 G53, work offsets, tool length and
//      cutter compensation, probing, M codes it does not know, "%" lines);
//   2. every line of the input that is not a pure motion line (comments,
//      M codes, dwells, ...) is in the output, as a multiset of exact texts;
//      a line the output adds must only restore state (motion, feed,
//      spindle or power, servo, plane, arc distance mode) or be a pure
//      motion line (travel);
//   3. the cutting moves, as a multiset: motion kind, start, end, arc
//      centre (or radius), plane, feed, spindle state and power, servo
//      value, depth, and the barriers they stand between. With reversal a
//      move may match its input drawn backwards (ends swapped, G2 and G3
//      swapped, same centre). A lift out of the cut at one XY is compared
//      without the height it ends at (above the rule's height it is travel,
//      and a reordering may end it elsewhere: the lift that opens the next
//      stroke of a classic file). With reversal a plunge or lift at one XY
//      is compared without its XY, since a reversed stroke plunges at its
//      other end, and the points where the tool goes down or comes up, with
//      their depths, are compared as a multiset of their own;
//   4. with a rule that uses Z: no tool-up move goes lower than the input's
//      tool-up moves went (moves that travel in XY against the input's
//      travel, vertical moves, by the height they go to, against any
//      tool-up move).
// Coordinates are compared exactly as read from the text ("X1.50" equals
// "X1.5"), except arc centres given by I J K: those are compared rounded to
// the input's finest decimal, so that an arc drawn backwards, whose offsets
// were written anew from its other end, matches; with the input's own number
// of decimals such offsets are exact, so the rounding only absorbs the last
// bit of the arithmetic. Blank lines carry nothing and are not compared.
//
// A rule with no condition at all tells nothing: the output is then the same
// only when it is the input, byte for byte.
//
// After it returns, Same is true exactly when no difference was found;
// otherwise Differences holds the first ones (at most MaxDifferences) in
// the order above, each with a line number on either side (0 where that
// side has none) and one line saying what differs. A program the check
// cannot follow (parameters, O-words, checksums, unreadable bytes, axis
// words with no motion mode) is a difference with the reason: the check
// never judges what it cannot read. Nothing is thrown for any content
// (std::bad_alloc only when memory runs out); the work grows as n log n in
// the number of lines.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gcode/ToolRule.h"

namespace vellicor::gcode::check {

struct CheckOptions {
  bool ReversalAllowed = false;    // the run may have drawn strokes backwards
  std::size_t MaxDifferences = 10;
};

struct CheckDifference {
  std::uint64_t InputLine = 0;   // 1-based; 0 when the input side has none
  std::uint64_t OutputLine = 0;  // likewise for the output
  std::string Description;       // one line
};

struct CheckResult {
  bool Same = false;
  std::vector<CheckDifference> Differences;
  std::uint64_t CuttingMovesCompared = 0;  // the input's cutting moves
  // The check cannot read the input or the output at all (the difference
  // says why): it has compared no cuts.
  bool Unreadable = false;
  // The tool-up XY travel of each, as the check reads them (see
  // CheckReading::TravelXY).
  Extended InputTravel = 0.0L, OutputTravel = 0.0L;
};

CheckResult CheckSameCut(std::string_view input, std::string_view output, const ToolRule& rule,
                         const CheckOptions& options);

struct CheckReading;

// The input read for the check ahead of the output: reading it is half the
// check's work and needs nothing of the output, so a caller may read it
// while the output is still being made (on another thread). The input's
// text must outlive it. Nothing is thrown for any content.
class CheckInput {
 public:
  CheckInput(std::string_view input, const ToolRule& rule, const CheckOptions& options);
  CheckInput(CheckInput&&) noexcept;
  CheckInput& operator=(CheckInput&&) noexcept;
  ~CheckInput();

 private:
  friend CheckResult CheckSameCut(CheckInput&& input, std::string_view output);
  std::string_view text_;
  ToolRule rule_;
  CheckOptions options_;
  std::unique_ptr<CheckReading> reading_;  // none where the rule tells nothing
};

// The same result as CheckSameCut(input, output, rule, options) above; the
// reading is used up.
CheckResult CheckSameCut(CheckInput&& input, std::string_view output);

}  // namespace vellicor::gcode::check
