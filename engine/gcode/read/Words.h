#pragma once
// The second stage: one line's bytes to its words, as a controller reads
// them.
//
// Letters in either case; blanks (space, tab) may stand anywhere outside
// comments, also between a letter and its number and inside a number
// ("X 1 . 5" is X1.5). Comments "( ... )" and "; ..." are skipped; an
// unclosed "(" runs to the end of the line. An N number and a leading "/"
// (block delete: the line is taken as present) are read and otherwise
// ignored. A '%' line and a grbl '$' line are recognised as such.
//
// Numbers: an optional sign, digits with at most one '.', at least one
// digit; no exponent (E is a word of its own). The value is the extended
// real nearest to the decimal number, the same on every platform.
//
// ParseWords never throws. A line it cannot take (a word without a number,
// a letter twice, a character outside comments that is not part of a word,
// a number with more than 15 digits before the point (X, Y or Z without
// a number sets BareAxis instead: the interpreter decides), a parameter "#", an
// expression "[", an O word other than a program number alone on its line,
// a checksum "*") gets Problem set to the reason,
// and its words are then not to be used.

#include <array>
#include <cstdint>
#include <string_view>

#include "core/ExtendedReal.h"
#include "gcode/read/Lines.h"

namespace vellicor::gcode {

struct Words {
  LineForm Form = LineForm::Blank;
  bool BlockDelete = false;
  std::uint32_t Letters = 0;  // bit (letter - 'A') for every letter present except G and M
  // Value and Decimals hold only for the letters in Letters: the rest is left
  // unset, since clearing 26 extended values per line costs more than reading it.
  std::array<Extended, 26> Value;
  // Decimals written after the point, per letter (for the writer's style).
  std::array<std::uint8_t, 26> Decimals;
  std::uint32_t Points = 0;  // bit (letter - 'A'): its number has a decimal point
  // G and M words, ten times their number (G90.1 is 901, G0 is 0), in line order.
  std::array<std::uint16_t, 8> G{};
  std::array<std::uint16_t, 4> M{};
  std::uint8_t GCount = 0, MCount = 0;
  bool GTwoDigits = false;  // a G word written with a leading zero ("G00", "G01")
  bool LowerCase = false;   // a word letter written in lower case
  // X, Y or Z without a number: only a homing command (G28 X Y) may say so.
  bool BareAxis = false;
  bool HasComment = false;  // a "( ... )" or "; ..." comment stands on the line
  // "O1000" alone (with comments): the program's number, read as a comment.
  // The reader takes it only before the program's first words.
  bool ProgramNumber = false;
  // A grbl jog ("$J=G91 X-10 Y-10"): it may move from where the machine stands.
  bool Jog = false;
  // Nullptr when the line was read; else why it cannot be.
  const char* Problem = nullptr;

  bool Has(char letter) const { return (Letters >> (letter - 'A')) & 1U; }
  Extended Get(char letter) const { return Value[static_cast<std::size_t>(letter - 'A')]; }
};

Words ParseWords(std::string_view line);

// A decimal number in G-code's form (blanks allowed inside, as above), for
// tests and for the parser of user overrides. Returns false, leaving value
// unchanged, when the text is not one whole number.
bool ParseGcodeNumber(std::string_view text, Extended& value);

}  // namespace vellicor::gcode
