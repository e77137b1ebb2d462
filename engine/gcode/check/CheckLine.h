#pragma once
// The check's own reading of one G-code line into words. It shares nothing
// with the reader it checks, so that a fault in one is not repeated in the
// other.
//
// ReadCheckLine: after success, Kind says what the line is and, for a line
// of words, Words holds them in the order written (letters in upper case,
// blanks removed wherever they stand); HasComment tells whether a "( ... )" or
// "; ..." comment stands in it. A line the check cannot follow gives
// CheckLineKind::Unreadable with Reason naming the cause; nothing is thrown
// and no byte is beyond its reading.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/ExtendedReal.h"

namespace vellicor::gcode::check {

enum class CheckLineKind {
  Blank,       // nothing but blanks (and a block-delete slash)
  Words,       // words and comments
  Percent,     // a "%" line: the program's start or end mark
  Dollar,      // a grbl "$" line (settings, homing) or a firmware's named command
  Unreadable,  // see Reason
};

struct CheckWord {
  char Letter = 0;
  Extended Value = 0.0L;
  // G and M words: the code times ten plus its one decimal ("G38.2" -> 382,
  // "G01" -> 10); -1 when the number is no such code (G1.25, G-1).
  int Code = -1;
  int Decimals = 0;  // digits written after the decimal point
};

struct CheckLine {
  CheckLineKind Kind = CheckLineKind::Blank;
  std::vector<CheckWord> Words;
  bool HasComment = false;
  std::string Reason;  // for CheckLineKind::Unreadable
};

// Reads `text` (one line, without its line end) into `line`, reusing its
// storage.
void ReadCheckLine(std::string_view text, CheckLine& line);

}  // namespace vellicor::gcode::check
