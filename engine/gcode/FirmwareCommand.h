#pragma once
// A firmware's own command in place of G-code words: Klipper's named
// commands ("SET_SERVO SERVO=pen ANGLE=90", "CANCEL_PRINT"). Neither the
// reader nor the check knows what such a line does, so both take it for a
// barrier after which the position is not known, as a grbl "$" line; read as
// words it would be refused ("a word without a number"), though the machine
// runs it.
//
// A line is one when, after blanks, its first token is a letter, then a
// letter or '_', then letters, digits or '_'; the token holds a '_', is
// Klipper's PAUSE or RESUME, or the line holds a "NAME=VALUE" argument; and
// the line is no statement of a macro
// language (Fanuc's GOTO and WHILE, RepRapFirmware's if, while, var, set,
// ...), nor holds parameters or expressions ('#', '[', '{'): those steer
// what runs, which the mode cannot follow, so they stay refused. So does
// "GO0 X10" (a letter O for a zero). A host's own command ("@pause" to
// OctoPrint, '@' and a letter) is one too: the host acts on it and never
// sends it to the machine.

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace vellicor::gcode {

inline bool IsFirmwareCommand(std::string_view line, std::size_t start) {
  const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  if (start + 1 < line.size() && line[start] == '@' && letter(line[start + 1])) return true;
  if (start + 1 >= line.size() || !letter(line[start]) ||
      !(letter(line[start + 1]) || line[start + 1] == '_')) {
    return false;
  }
  if (line.find_first_of("#[{", start) != std::string_view::npos) return false;
  std::size_t end = start;
  bool underscore = false;
  while (end < line.size() && (letter(line[end]) || digit(line[end]) || line[end] == '_')) {
    underscore = underscore || line[end] == '_';
    ++end;
  }
  if (end < line.size() && line[end] != ' ' && line[end] != '\t') return false;
  static constexpr std::array<std::string_view, 22> kStatements = {
      "if",    "elif",   "else",   "while",  "break",  "continue", "abort",  "var",
      "set",   "global", "goto",   "do",     "end",    "then",     "return", "call",
      "sub",   "endsub", "endif",  "endwhile", "repeat", "endrepeat"};
  std::string token(line.substr(start, end - start));
  for (char& c : token) c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  if (std::find(kStatements.begin(), kStatements.end(), token) != kStatements.end()) return false;
  return underscore || token == "pause" || token == "resume" ||
         line.find('=', end) != std::string_view::npos;
}

}  // namespace vellicor::gcode
