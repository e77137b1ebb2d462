#pragma once
// The order of every group of a file, planned from where the written
// program will really stand.
//
// Groups are planned one after the other. Where nothing between two groups
// names X or Y (a tool change, a pause), the later group begins where the
// earlier one's new last stroke left the machine, not where the file stood:
// it is planned from there, and the earlier group is planned towards the
// later one's first stroke. Such linked groups form a chain. Improving one
// group of a chain moves where the next begins, so with improvement each
// chain is also planned without it, and the plan that travels less as a
// whole is kept (ties to the improved one). When a chain as a whole would
// travel no less than the file, every group of it keeps the file's order,
// so the program's travel never grows.
//
// The groups are as given again on return.
//
// After return there is one PlanResult per group of the reading, and each
// group's TravelBefore is the file's travel from where the file stands,
// TravelAfter the written program's from where it stands; neither counts
// the leg to the next group of a chain twice.

#include <string_view>
#include <vector>

#include "gcode/order/Plan.h"
#include "gcode/read/Reading.h"

namespace vellicor::gcode {

std::vector<PlanResult> PlanAllGroups(std::string_view text, const Reading& reading,
                                      std::vector<PlanGroup>& groups, const PlanOptions& options);

}  // namespace vellicor::gcode
