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

}  // namespace vellicor::gcode
