#pragma once
// A generated pen-plotter drawing of about the given size: a header, the
// strokes of `pens` pens (four by default) in equal shares, each pen's group
// ended by a retract, then the return to the origin and the trailer. Every
// stroke is a Z-up line, a rapid move to its start, a plunge and one to eight
// feed moves. Lines end with LF, as most generators write them, so that
// loading has line ends to convert.

#include <cstddef>
#include <string>

namespace vellicor::bench {

std::string MakeDrawing(std::size_t bytes, unsigned seed = 1, int pens = 4);

}  // namespace vellicor::bench
