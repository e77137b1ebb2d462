#pragma once
// Contents no program should have, given to the G-code mode, with the one
// outcome each must have: refused (nothing written) with the reason, or
// optimized with the independent check the same. The classic table's
// contents come first, read in the G-code mode; then what only a reader
// that follows every word can meet. Shared by the ordinary and the big runs.

#include <optional>
#include <ostream>
#include <string>

#include "HostileContents.h"

namespace vellicor::testing {

struct HostileGcodeContent {
  const char* name;
  std::string (*bytes)();
  // Set: the file is refused at this line (from 1), the reason containing
  // this text. Unset: optimized, the check the same, travel not longer.
  const char* refusedBecause = nullptr;
  std::size_t refusedLine = 0;
  bool unchanged = false;  // optimized, and the output is the input byte for byte
};

inline std::string ClassicBytes(const char* name) {
  for (const HostileContent& c : kHostileContents) {
    if (std::string(c.name) == name) return c.bytes();
  }
  return {};
}

// strokes: that many short pen strokes in one group, in a zigzag the order
// can shorten.
inline std::string PenStrokes(int strokes) {
  std::string text = "G21\nG90\nG0 Z5\n";
  for (int i = 0; i < strokes; ++i) {
    const int x = (i * 7919) % 1000, y = (i * 104729) % 1000;
    text += "G0 X" + std::to_string(x) + " Y" + std::to_string(y) + "\nG1 Z-1 F300\nG1 X" +
            std::to_string(x + 1) + " Y" + std::to_string(y) + " F1000\nG0 Z5\n";
  }
  return text + "M2\n";
}

// One pen stroke of `moves` moves along rows of a thousand points, the i-th
// to point i from point `first` on; then a short stroke near the start.
// From 0 its first move names the point the pen already stands at.
inline std::string StrokeOfMoves(int moves, int first = 0) {
  std::string text = "G21\nG90\nG0 Z5\nG0 X0 Y0\nG1 Z-1 F300\n";
  text.reserve(moves * 16u);
  for (int i = first; i < first + moves; ++i) {
    text += "G1 X" + std::to_string(i % 1000) + " Y" + std::to_string(i / 1000 % 1000) + "\n";
  }
  return text + "G0 Z5\nG0 X5 Y5\nG1 Z-1\nG1 X6 Y6\nG0 Z5\nM2\n";
}

inline std::string TwoStrokesAt(const std::string& far) {
  return "G21\nG90\nG0 Z5\nG0 X" + far + " Y0\nG1 Z-1 F300\nG1 X1 Y1 F1000\nG0 Z5\n"
         "G0 X2 Y2\nG1 Z-1\nG1 X3 Y3\nG0 Z5\nG0 X0 Y0\nG1 Z-1\nG1 X0 Y1\nG0 Z5\nM2\n";
}

inline std::string RepeatedWords() {
  std::string line = "G1";
  for (int i = 0; i < 100'000; ++i) line += " G1 X1 Y2 F1000";
  return "G21\nG90\nG0 Z5\nG0 X1 Y1\nG1 Z-1 F300\n" + line + "\nG0 Z5\nG0 X9 Y9\nG1 Z-1\n" +
         "G1 X8 Y8\nG0 Z5\nM2\n";
}

inline std::string UnitsAndDistanceEveryLine() {
  std::string text = "G0 Z5\n";
  for (int i = 0; i < 200; ++i) {
    text += (i % 2 == 0 ? "G21 G90 G0 X" : "G20 G90 G0 X") + std::to_string(i % 10) + " Y1\n";
    text += "G1 Z-1 F300\nG1 X" + std::to_string(i % 10 + 1) + " Y2 F1000\nG0 Z5\n";
  }
  return text + "M2\n";
}

inline constexpr const char* kNotAWord = "a character that is not part of a word";
inline constexpr const char* kExtruder = "extruder (E) moves";

inline const HostileGcodeContent kHostileGcodeContents[] = {
    {"EmptyFile", [] { return ClassicBytes("EmptyFile"); }, nullptr, 0, true},
    {"NulBytes", [] { return ClassicBytes("NulBytes"); }, kNotAWord, 1},
    {"EveryByteValue", [] { return ClassicBytes("EveryByteValue"); }, kNotAWord, 1},
    {"MillionCharacterLineInAStroke", [] { return ClassicBytes("MillionCharacterLineInAStroke"); },
     kNotAWord, 3},
    {"LoneCarriageReturns", [] { return ClassicBytes("LoneCarriageReturns"); }},
    {"Utf8ByteOrderMark", [] { return ClassicBytes("Utf8ByteOrderMark"); }},
    // "X1E4000" is X1 and the word E4000: an extruder move.
    {"CoordinateOf1E4000", [] { return ClassicBytes("CoordinateOf1E4000"); }, kExtruder, 2},
    {"CoordinateOf1E99999", [] { return ClassicBytes("CoordinateOf1E99999"); }, kExtruder, 2},
    {"RapidMoveOutsideAStroke", [] { return ClassicBytes("RapidMoveOutsideAStroke"); }},
    {"ControlBytesInARejectedLine", [] { return ClassicBytes("ControlBytesInARejectedLine"); },
     kNotAWord, 2},
    // Written out in full (301 digits): the reader takes it for out of range.
    {"CoordinatesOf1e300", [] { return TwoStrokesAt("1" + std::string(300, '0')); },
     "a number out of range", 4},
    {"NanText", [] { return TwoStrokesAt("nan"); }, "a word without a number", 4},
    {"InfText", [] { return TwoStrokesAt("inf"); }, "a word without a number", 4},
    {"Exponent1e99999", [] { return TwoStrokesAt("1e99999"); }, kExtruder, 4},
    {"HundredThousandRepeatedWords", RepeatedWords, "a letter twice on one line", 6},
    {"UnitsAndDistanceModeEveryLine", UnitsAndDistanceEveryLine},
};

// Too big for every test run: labelled "big".
inline const HostileGcodeContent kBigGcodeContents[] = {
    {"MillionStrokeGroup", [] { return PenStrokes(1'000'000); }},
    {"StrokeOfTenMillionMoves", [] { return StrokeOfMoves(10'000'000); }},
};

inline void PrintTo(const HostileGcodeContent& c, std::ostream* os) { *os << c.name; }

}  // namespace vellicor::testing
