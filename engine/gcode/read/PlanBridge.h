#pragma once
// From the read stage to the order stage: each group of a Reading as the
// geometry the order stage works on.
//
// One PlanGroup per Group, in order, with its strokes in file order; a
// stroke's Path runs from Start to End through every XY its own lines reach,
// arcs flattened to chords no longer than a tenth of the radius (and at most
// 1024 per arc). Depth is the stroke's LowestZ (0 when the file has no Z).
// Start is the group's Start; Exit its Exit. text must be the text the
// Reading was read from. A refused Reading gives no groups.

#include <string_view>
#include <vector>

#include "gcode/order/Plan.h"
#include "gcode/read/Reading.h"

namespace vellicor::gcode {

std::vector<PlanGroup> ToPlanGroups(const Reading& reading, std::string_view text);

// The same with thinner paths, for files whose paths are dense (a vertex
// costs 32 bytes, often more than the line that made it): a vertex within
// margin of the vertex kept before it is left out (Start and End stay, and
// repeated points always go). Every point of the real path then lies within
// margin of the thinned one, so two paths that come within a tolerance T of
// each other come within T + 2 * margin thinned: the caller adds 2 * margin
// to PlanOptions::Tolerance, and no overlap the order stage must respect is
// lost (pairs a little further apart may be held in file order too). A point
// within margin of a closed path's outline may be taken for inside or outside.
std::vector<PlanGroup> ToPlanGroups(const Reading& reading, std::string_view text,
                                    Extended margin);

// The same without paths (each Path empty), for an order without precedence,
// the only stage that reads them: the strokes' lines are not read again.
std::vector<PlanGroup> ToPlanGroupsWithoutPaths(const Reading& reading);

// The margin for a tolerance: a 64th of it, so overlap is decided at most
// 1/32 wider than asked.
inline constexpr int kThinningFraction = 64;
Extended ThinningMargin(Extended tolerance);

}  // namespace vellicor::gcode
