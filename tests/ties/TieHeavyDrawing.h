#pragma once
// Drawings on which the greedy order meets a tie at almost every step.
//
// Each group's strokes start on the points of a small square lattice turned
// by a random angle, with coordinates of 3 or 4 decimals. Seen from any of
// its points, the lattice neighbours are exactly as far from it in decimal
// arithmetic, so which one is emitted next is decided by how the extended
// rounding of the coordinates and distances falls. A build of the engine
// that rounds differently orders these drawings differently.
//
// The text depends on the seed alone, the same on every platform: the random
// source is std::mt19937, whose output the language fixes, and every
// coordinate is computed and written with integer arithmetic.

#include <cstdint>
#include <string>

namespace vellicor::testing {

std::string TieHeavyDrawing(std::uint32_t seed);

}  // namespace vellicor::testing
