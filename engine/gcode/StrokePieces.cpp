#include "gcode/StrokePieces.h"

#include <cstddef>

namespace vellicor::gcode {

std::vector<std::string_view> StrokePieces(std::string_view program, const ReadOptions& options) {
  std::vector<std::string_view> pieces;
  if (program.empty()) return pieces;
  const Reading reading = Read(program, options);
  std::size_t begin = 0;
  // Every stroke after the first starts a piece; the first piece starts at
  // the program's first byte, so the head travels with the first stroke.
  for (std::size_t s = 1; s < reading.Strokes.size(); ++s) {
    const SourceLine& line = reading.Table.Lines[reading.Strokes[s].FirstLine];
    const auto end = static_cast<std::size_t>(line.Offset());
    if (end <= begin) continue;
    pieces.push_back(program.substr(begin, end - begin));
    begin = end;
  }
  pieces.push_back(program.substr(begin));
  return pieces;
}

}  // namespace vellicor::gcode
