#pragma once
// The few facts about a circular arc in XY that both the length of travel
// and the drawing need: its radius, the angle it sweeps, and the extreme
// points it reaches.

#include <array>

#include "core/ExtendedReal.h"
#include "picture/Toolpath.h"

namespace vellicor::picture {

// The distance from the centre to the arc's start.
Extended ArcRadius(const Move& arc);

// The angle swept from start to end in radians, positive counterclockwise:
// in (0, 2 pi] for a counterclockwise arc, in [-2 pi, 0) for a clockwise
// one. An arc that ends where it starts sweeps a full turn.
Extended ArcSweep(const Move& arc);

// The points where the arc is furthest along +X, +Y, -X or -Y, of those its
// sweep passes (the first `Count`), so that bounds can include them.
struct ArcExtremes {
  std::array<Point, 4> Points;
  int Count = 0;
};
ArcExtremes ExtremesOf(const Move& arc);

}  // namespace vellicor::picture
