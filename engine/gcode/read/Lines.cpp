#include "gcode/read/Lines.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "core/LargePages.h"

namespace vellicor::gcode {

LineTable ScanLines(std::string_view text) {
  if (static_cast<std::uint64_t>(text.size()) >> 40 != 0) {
    throw std::length_error("a file of 1 TiB or more");
  }
  LineTable table;
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  const char* p = begin;
  if (text.size() >= 3 && static_cast<unsigned char>(p[0]) == 0xEF &&
      static_cast<unsigned char>(p[1]) == 0xBB && static_cast<unsigned char>(p[2]) == 0xBF) {
    table.Bom = true;
    p += 3;
  }
  // Room for exactly the lines there are (counting is far cheaper than the
  // copies of a growing vector, and keeps its capacity from doubling past need).
  std::size_t ends = static_cast<std::size_t>(std::count(p, end, '\n'));
  if (ends == 0) ends = static_cast<std::size_t>(std::count(p, end, '\r'));
  table.Lines.reserve(ends + 1);
  PreferLargePages(table.Lines.data(), table.Lines.capacity() * sizeof(SourceLine));
  constexpr std::uint64_t kMaxLength = std::numeric_limits<std::uint32_t>::max();
  // A file without any CR (most are) needs no search for one in every line.
  const bool anyCr = std::memchr(p, '\r', static_cast<std::size_t>(end - p)) != nullptr;
  while (p < end) {
    // memchr for the LF, then for a CR before it: both run far faster than a
    // loop over the bytes, and a CR-only file costs one more search per line.
    const void* lf = std::memchr(p, '\n', static_cast<std::size_t>(end - p));
    const char* q = lf != nullptr ? static_cast<const char*>(lf) : end;
    if (const void* cr = anyCr ? std::memchr(p, '\r', static_cast<std::size_t>(q - p)) : nullptr) {
      q = static_cast<const char*>(cr);
    }
    if (static_cast<std::uint64_t>(q - p) > kMaxLength) {
      throw std::length_error("a line of more than 4 GiB");
    }
    if (table.Lines.size() >= kMaxLength) throw std::length_error("more than 2^32 - 1 lines");
    SourceLine line;
    const auto offset = static_cast<std::uint64_t>(p - begin);
    line.OffsetLow = static_cast<std::uint32_t>(offset);
    line.OffsetHigh = static_cast<std::uint8_t>(offset >> 32);
    line.ShortLength = static_cast<std::uint16_t>(std::min<std::ptrdiff_t>(q - p, kLongLine));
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
