#pragma once
// How the check splits a program into lines: CR, LF or CR LF ends a line, a
// missing final line end is fine, a UTF-8 byte order mark before the first
// line is no part of it. Lines are numbered from 1.

#include <cstdint>
#include <string_view>

namespace vellicor::gcode::check {

// Calls visit(text, number) for each line, without its line end, until
// visit returns false. Returns the number of the last line visited.
template <typename Visit>
std::uint64_t ForEachCheckLine(std::string_view text, Visit&& visit) {
  std::size_t pos = text.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
  std::uint64_t number = 0;
  while (pos < text.size()) {
    std::size_t end = pos;
    while (end < text.size() && text[end] != '\n' && text[end] != '\r') {
      ++end;
    }
    ++number;
    if (!visit(text.substr(pos, end - pos), number)) {
      break;
    }
    if (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n') {
      ++end;
    }
    pos = end + 1;
  }
  return number;
}

}  // namespace vellicor::gcode::check
