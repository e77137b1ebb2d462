#pragma once
// A firmware's own command in place of G-code words: Klipper's and
// RepRapFirmware's named commands ("SET_SERVO SERVO=pen ANGLE=90",
// "PRINT_START", "PAUSE"). Neither the reader nor the check knows what such
// a line does, so both take it for a barrier after which the position is
// not known, as a grbl "$" line; read as words it would be refused ("a word
// without a number"), though the machine runs it.
//
// A line is one when, after blanks, its first token is a letter, then a
// letter or '_', then letters, digits or '_', and the token holds a '_', or
// the line has a "NAME=VALUE" argument, or the token is four letters or
// more. So "GO0 X10" (a letter O for a zero) is no command: it stays
// refused.

#include <cstddef>
#include <string_view>

namespace vellicor::gcode {

inline bool IsFirmwareCommand(std::string_view line, std::size_t start) {
  const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  if (start + 1 >= line.size() || !letter(line[start]) ||
      !(letter(line[start + 1]) || line[start + 1] == '_')) {
    return false;
  }
  std::size_t end = start;
  bool underscore = false, letters = true;
  while (end < line.size() && (letter(line[end]) || digit(line[end]) || line[end] == '_')) {
    underscore = underscore || line[end] == '_';
    letters = letters && letter(line[end]);
    ++end;
  }
  if (end < line.size() && line[end] != ' ' && line[end] != '\t') return false;
  return underscore || line.find('=', end) != std::string_view::npos ||
         (letters && end - start >= 4);
}

}  // namespace vellicor::gcode
