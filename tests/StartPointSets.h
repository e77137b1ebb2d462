#pragma once
// Sets of start points made to break a nearest-record search: exact ties of
// every kind, points on the edges of any box, decimals that binary cannot
// hold, huge coordinates whose squared distances overflow to infinity.
// Point i goes to slot i + 1, so the list order is also the tie order.

#include <cstddef>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "core/ExtendedReal.h"

namespace vellicor::testing {

enum class PointShape {
  Uniform,       // four-decimal coordinates, as G-code writes them
  Clustered,     // tight clusters far apart
  Duplicated,    // a few points, each repeated many times
  IntegerGrid,   // exact ties to up to four neighbours
  TenthLattice,  // the same with a spacing of 0.1, where rounding decides ties
  OnALine,       // evenly spaced on a diagonal: a tie on either side
  Rings,         // ring points at exactly equal distances around their centres
  HugeOffsets,   // four decimals far from the origin, rounded away
  Overflowing,   // near the top of the range: squared distances are infinite
  Unmoved,       // many strokes without a start move, left at (10000, 10000)
};

std::string ShapeName(PointShape shape);
inline void PrintTo(PointShape shape, std::ostream* out) { *out << ShapeName(shape); }

struct StartPoint {
  Extended X, Y;
};

// n points of the shape, the same for the same seed.
std::vector<StartPoint> MakePoints(PointShape shape, std::size_t n, unsigned seed);

}  // namespace vellicor::testing
