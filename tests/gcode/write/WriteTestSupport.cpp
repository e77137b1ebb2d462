/*
 * Parses the whole order text first into stroke numbers with reversal flags, then builds one plan
 * per group from the strokes in that group's range. With groups of 2 and 3 strokes, "3,0r" gives
 * the first group stroke 0 reversed and the second its own stroke 1.
 */
#include "WriteTestSupport.h"

#include <stdexcept>
#include <utility>

namespace vellicor::gcode::testing {

std::vector<PlanResult> PlansFromText(const Reading& reading, std::string_view order) {
  std::vector<std::pair<std::uint32_t, bool>> listed;
  std::size_t i = 0;
  while (i < order.size()) {
    std::uint32_t stroke = 0;
    bool digits = false;
    while (i < order.size() && order[i] >= '0' && order[i] <= '9') {
      stroke = stroke * 10 + static_cast<std::uint32_t>(order[i++] - '0');
      digits = true;
    }
    const bool reversed = i < order.size() && order[i] == 'r';
    if (reversed) ++i;
    // The comma is consumed inside this test. ",1" and "2x" throw, while a comma at the end, as in
    // "2,", is accepted.
    if (!digits || (i < order.size() && order[i++] != ',')) {
      throw std::invalid_argument("order text: " + std::string(order));
    }
    listed.emplace_back(stroke, reversed);
  }
  std::vector<PlanResult> plans;
  for (const Group& group : reading.Groups) {
    PlanResult plan;
    for (const auto& [stroke, reversed] : listed) {
      if (stroke >= group.FirstStroke && stroke < group.FirstStroke + group.StrokeCount) {
        plan.Order.push_back(stroke - group.FirstStroke);
        plan.Reversed.push_back(reversed);
      }
    }
    if (plan.Order.empty()) {
      for (std::uint32_t k = 0; k < group.StrokeCount; ++k) {
        plan.Order.push_back(k);
        plan.Reversed.push_back(false);
      }
    }
    plans.push_back(std::move(plan));
  }
  return plans;
}

}  // namespace vellicor::gcode::testing
