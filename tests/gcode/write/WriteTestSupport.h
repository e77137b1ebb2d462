#pragma once
// Plans for the writer's tests, written the short way: "2,0r,1" lists
// strokes of the whole file (0-based) in writing order, "r" for reversed.
// A group none of whose strokes are listed keeps its file order.

#include <string_view>
#include <vector>

#include "gcode/order/Plan.h"
#include "gcode/read/Reading.h"

namespace vellicor::gcode::testing {

std::vector<PlanResult> PlansFromText(const Reading& reading, std::string_view order);

}  // namespace vellicor::gcode::testing
