#pragma once
// Contents no G-code program should have, with what each must give: the
// file optimized with every line kept, or one rejected line. Shared by the
// tests of every front end.

#include <optional>
#include <ostream>
#include <string>

namespace vellicor::testing {

struct HostileContent {
  const char* name;
  std::string (*bytes)();
  std::optional<std::string> output;  // the whole output, where it says more than the lines
  // For contents that cannot be optimized: the rejected line's number and
  // text (as messages show it: control bytes as \xHH), and the message.
  const char* failure = nullptr;
  int failureLine = 0;
  const char* failureText = nullptr;
  // The CLI adds its Z-up hint: no record was emitted, or the G00 error.
  bool zUpHint = false;
};

inline std::string EveryByteValue() {
  std::string bytes;
  for (int round = 0; round < 256; ++round) {
    for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
  }
  return bytes;
}

inline std::string MillionCharacterLine() {
  std::string line = "G01 X2 Y2 ";
  for (int i = 0; line.size() < 1'000'000; ++i) line += static_cast<char>('!' + i % 94);
  return "G00 Z2.5400\nG00 X1 Y1\n" + line + "\nG00 Z5.0000\n";
}

inline const HostileContent kHostileContents[] = {
    {"EmptyFile", [] { return std::string(); }, "", nullptr, 0, nullptr, true},
    {"NulBytes", [] { return std::string(4096, '\0'); }, std::string(4096, '\0') + "\r\n", nullptr, 0,
     nullptr, true},
    {"EveryByteValue", EveryByteValue, std::nullopt, nullptr, 0, nullptr, true},
    {"MillionCharacterLineInAStroke", MillionCharacterLine, std::nullopt},
    {"LoneCarriageReturns",
     [] {
       return std::string(
           "G21\rG00 Z2.5400\rG00 X9 Y9\rG01 X8 Y8\rG00 Z2.5400\rG00 X1 Y1\rG01 X2 Y2\rG00 Z5\rM30\r");
     },
     "G21\r\nG00 Z2.5400\r\nG00 X1 Y1\r\nG01 X2 Y2\r\nG00 Z2.5400\r\nG00 X9 Y9\r\nG01 X8 Y8\r\n"
     "G00 Z5\r\nM30\r\n"},
    // The mark is three bytes of the first line; they are not printable, so
    // the line is still read as G00 Z2.5400 and opens a stroke.
    {"Utf8ByteOrderMark",
     [] { return std::string("\xEF\xBB\xBFG00 Z2.5400\r\nG00 X9 Y9\r\nG00 Z2.5400\r\nG00 X1 Y1\r\nG00 Z5\r\n"); },
     "G00 Z2.5400\r\nG00 X1 Y1\r\n\xEF\xBB\xBFG00 Z2.5400\r\nG00 X9 Y9\r\nG00 Z5\r\n"},
    // 1E4000 is far inside the extended range, but its squared distance is
    // not: it becomes infinite, and that stroke simply comes last.
    {"CoordinateOf1E4000",
     [] {
       return std::string(
           "G00 Z2.5400\r\nG00 X1E4000 Y0\r\nG00 Z2.5400\r\nG00 X2 Y2\r\nG00 Z2.5400\r\nG00 X1 Y1\r\n"
           "G00 Z5\r\n");
     },
     "G00 Z2.5400\r\nG00 X1 Y1\r\nG00 Z2.5400\r\nG00 X2 Y2\r\nG00 Z2.5400\r\nG00 X1E4000 Y0\r\n"
     "G00 Z5\r\n"},
    {"CoordinateOf1E99999",
     [] { return std::string("G00 Z2.5400\r\nG00 X1E99999 Y0\r\nG01 X1 Y1\r\nG00 Z5\r\n"); },
     std::nullopt, "'1E99999' is not a valid floating point value", 2, "G00 X1E99999 Y0"},
    {"RapidMoveOutsideAStroke",
     [] { return std::string("G21\r\nG00 X5 Y5\r\nG00 Z2.5400\r\nG00 X1 Y1\r\nG00 Z5\r\n"); },
     std::nullopt, "GOO modulban vez=0", 2, "G00 X5 Y5", true},
    // A terminal would take the raw bytes as commands (ESC [2J clears it).
    {"ControlBytesInARejectedLine",
     [] { return std::string("G21\r\nG00 X5\x1b[2J Y5\x00\x7f\r\nG00 Z5\r\n", 30); },
     std::nullopt, "GOO modulban vez=0", 2, "G00 X5\\x1b[2J Y5\\x00\\x7f", true},
};

// Names the row instead of dumping its bytes.
inline void PrintTo(const HostileContent& c, std::ostream* os) { *os << c.name; }

}  // namespace vellicor::testing
