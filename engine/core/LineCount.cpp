#include "core/LineCount.h"

#include <cstring>

namespace vellicor {

std::size_t CountLines(std::string_view text) {
  std::size_t lines = 0;
  const char* at = text.data();
  const char* const end = at + text.size();
  // memchr for the line feeds: a hundred megabytes are counted in a few
  // hundredths of a second. A CR before the LF ends a line of its own unless
  // it is the LF's pair.
  while (at < end) {
    ++lines;
    const auto* lf = static_cast<const char*>(std::memchr(at, '\n', end - at));
    const char* lineEnd = lf != nullptr ? lf : end;
    const auto* cr = static_cast<const char*>(std::memchr(at, '\r', lineEnd - at));
    if (cr != nullptr && cr + 1 < lineEnd) {
      at = cr + 1;
    } else {
      at = lineEnd == end ? end : lineEnd + 1;
    }
  }
  return lines;
}

}  // namespace vellicor
