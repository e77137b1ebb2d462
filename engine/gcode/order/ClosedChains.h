#pragma once
// Outlines drawn as several open strokes end to end, as a drawing of loose
// lines comes out of a DXF: a part is freed when the last of them is cut, so
// what lies inside the loop they make is cut first, as inside a closed
// stroke.
//
// A closed chain is a run of two or more strokes, none closed by itself
// (IsClosed), whose end points meet exactly two by two around one loop: at
// each point of the loop the ends of exactly two strokes of the drawing
// meet. Ends meet where their coordinates are equal (the same text in the
// file reads the same). Path is the loop's points in order, each stroke
// taken from the end where the one before it in the loop stopped.

#include <cstdint>
#include <vector>

#include "core/ExtendedReal.h"
#include "gcode/order/Plan.h"

namespace vellicor::gcode {

struct ClosedChain {
  std::vector<std::uint32_t> Strokes;  // indices into the drawing, in file order
  std::vector<PlanPoint> Path;
};

// O(n log n) in the strokes.
std::vector<ClosedChain> FindClosedChains(const std::vector<PlanStroke>& strokes,
                                          Extended tolerance);

}  // namespace vellicor::gcode
