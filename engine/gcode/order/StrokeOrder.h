#pragma once
// An order of a group's strokes with the direction of each, and the travel it
// takes: the tool-up XY legs from the group's Start (when known) to the first
// stroke, from each stroke's exit to the next one's entry, and from the last
// stroke to the group's Exit (when set). A reversed stroke is entered at its
// End and left at its Start.
//
// Each leg is the square root of the rounded squared distance
// (core/NearestPoint.h), summed in order in extended reals, so the same order
// gives the same travel on every platform.

#include <cstdint>
#include <vector>

#include "core/ExtendedReal.h"
#include "gcode/order/Plan.h"

namespace vellicor::gcode {

struct StrokeOrder {
  std::vector<std::uint32_t> Order;  // indexes into the group's strokes
  std::vector<bool> Reversed;        // per position of Order

  // The file's own order, nothing reversed.
  static StrokeOrder FileOrder(std::size_t n);
};

inline PlanPoint EntryOf(const PlanStroke& s, bool reversed) { return reversed ? s.End : s.Start; }
inline PlanPoint ExitOf(const PlanStroke& s, bool reversed) { return reversed ? s.Start : s.End; }

// The length of one leg.
Extended LegLength(PlanPoint from, PlanPoint to);

Extended TravelOf(const PlanGroup& group, const StrokeOrder& order);

}  // namespace vellicor::gcode
