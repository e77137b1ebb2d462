#pragma once
// The rapid travel of a G-code program in the XY plane: the sum of the XY
// distances of its rapid moves, as the machine makes them. Reordering the
// strokes exists to make this shorter, so the front ends and the benchmarks
// measure it before and after.
//
// How lines are read. This only measures, so it never fails: a line it
// cannot read is left out and changes nothing.
// - Comments are dropped: from "(" to the next ")" on the line, and from ";"
//   to the line's end.
// - Bytes outside 0x21..0x7E are dropped, as the line step drops them, so
//   "G 0 0 X 1 . 5" reads as G00X1.5.
// - What is left must be a row of words: a letter (either case) followed by
//   a number, which is an optional sign, then digits with an optional "."
//   and more digits (at least one digit in all). Anything else ("%", a
//   letter without a number, "," as a decimal mark, a G, X or Y number
//   beyond the extended range) leaves the whole line out.
// - G0 (G00) makes the motion mode rapid; G1, G2 and G3 (G01..G03) make it
//   a feed. The mode lasts until another of them; at the start it is
//   neither, so X and Y words before any motion code move without counting.
// - X and Y are absolute and modal: a line sets the coordinates it names and
//   keeps the other. The position starts at (0, 0). A line with an X or Y
//   word in rapid mode adds the distance from the old position to the new.
// - A line with G4, G10, G28, G30, G53 or G92 is left out: their X and Y are
//   not a target in the program's coordinates.
// - Not interpreted: incremental mode (G91), units (the result is in the
//   program's own units), work offsets, and the path of an arc (only its end
//   point moves the position, and an arc is never rapid).
// The result therefore reads what the machine would do, not what the
// optimizer keys on: "G0 X1 Y1" counts as a rapid although the optimizer
// passes it through, and "G00 X1 Y2 X3" ends at X3.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/ExtendedReal.h"

namespace vellicor {

class RapidTravel {
 public:
  // One line, without its line break, in program order.
  void AddLine(std::string_view line);

  Extended Length() const { return length_; }

 private:
  enum class Motion { None, Rapid, Feed };

  // A coordinate as read. Most lines are feed moves, whose coordinates only
  // become where the next rapid move starts, so a plain decimal is kept as
  // its digits and converted only when a rapid move measures from or to it.
  struct Coordinate {
    Extended value = 0.0L;
    std::uint64_t digits = 0;
    int decimals = 0;
    bool negative = false;
    bool converted = true;  // value holds it; else digits, decimals and negative do

    Extended Value();
  };

  Motion mode_ = Motion::None;
  Coordinate x_, y_;
  Extended length_ = 0.0L;
  // Kept from line to line to spare an allocation each: the line's
  // characters that count, and a number too long to hold as digits.
  std::string counted_;
  std::string number_;
};

// The rapid travel of a whole text whose lines end with CR LF, LF or CR:
// a file's bytes as well as the output pane's text.
Extended MeasureRapidTravel(std::string_view text);

}  // namespace vellicor
