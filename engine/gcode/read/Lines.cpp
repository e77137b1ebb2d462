#include "gcode/read/Lines.h"

#include <cstring>
#include <limits>
#include <stdexcept>

namespace vellicor::gcode {

LineTable ScanLines(std::string_view text) {
  LineTable table;
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  const char* p = begin;
  if (text.size() >= 3 && static_cast<unsigned char>(p[0]) == 0xEF &&
      static_cast<unsigned char>(p[1]) == 0xBB && static_cast<unsigned char>(p[2]) == 0xBF) {
    table.Bom = true;
    p += 3;
  }
  // A first guess of the line count keeps the vector from growing many times.
  table.Lines.reserve(text.size() / 24 + 1);
  constexpr std::uint64_t kMaxLength = std::numeric_limits<std::uint32_t>::max();
  while (p < end) {
    const char* q = p;
    while (q < end && *q != '\n' && *q != '\r') ++q;
    if (static_cast<std::uint64_t>(q - p) > kMaxLength) {
      throw std::length_error("a line of more than 4 GiB");
    }
    if (table.Lines.size() >= kMaxLength) throw std::length_error("more than 2^32 - 1 lines");
    SourceLine line;
    line.Offset = static_cast<std::uint64_t>(p - begin);
    line.Length = static_cast<std::uint32_t>(q - p);
    if (q == end) {
      line.End = LineEnd::None;
      p = q;
    } else if (*q == '\n') {
      line.End = LineEnd::Lf;
      p = q + 1;
    } else if (q + 1 < end && q[1] == '\n') {
      line.End = LineEnd::CrLf;
      p = q + 2;
    } else {
      line.End = LineEnd::Cr;
      p = q + 1;
    }
    table.Lines.push_back(line);
  }
  return table;
}

}  // namespace vellicor::gcode
