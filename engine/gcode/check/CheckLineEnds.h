#pragma once
// How the check splits a program into lines: CR, LF or CR LF ends a line, a
// missing final line end is fine, a UTF-8 byte order mark before the first
// line is no part of it. Lines are numbered from 1.

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace vellicor::gcode::check {

// The first CR or LF at or after `pos`, or text.size(). Eight bytes at a
// time where the bytes' order allows it: lines are short, but there are
// millions of them.
inline std::size_t FindCheckLineEnd(std::string_view text, std::size_t pos) {
  if constexpr (std::endian::native == std::endian::little) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
    while (pos + 8 <= text.size()) {
      std::uint64_t chunk = 0;
      std::memcpy(&chunk, text.data() + pos, 8);
      // A byte of zero in x ^ '\n' or x ^ '\r' is a line end; the lowest
      // flagged byte is always a true one.
      const std::uint64_t lf = chunk ^ (kOnes * '\n');
      const std::uint64_t cr = chunk ^ (kOnes * '\r');
      const std::uint64_t found =
          ((lf - kOnes) & ~lf & kHighs) | ((cr - kOnes) & ~cr & kHighs);
      if (found != 0) {
        return pos + static_cast<std::size_t>(std::countr_zero(found) / 8);
      }
      pos += 8;
    }
  }
  while (pos < text.size() && text[pos] != '\n' && text[pos] != '\r') {
    ++pos;
  }
  return pos;
}

// Calls visit(text, number) for each line, without its line end, until
// visit returns false. Returns the number of the last line visited.
template <typename Visit>
std::uint64_t ForEachCheckLine(std::string_view text, Visit&& visit) {
  std::size_t pos = text.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
  std::uint64_t number = 0;
  while (pos < text.size()) {
    std::size_t end = FindCheckLineEnd(text, pos);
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
