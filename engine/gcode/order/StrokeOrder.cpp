#include "gcode/order/StrokeOrder.h"

#include <cmath>
#include <numeric>

#include "core/NearestPoint.h"

namespace vellicor::gcode {

StrokeOrder StrokeOrder::FileOrder(std::size_t n) {
  StrokeOrder order;
  order.Order.resize(n);
  std::iota(order.Order.begin(), order.Order.end(), 0u);
  order.Reversed.assign(n, false);
  return order;
}

Extended LegLength(PlanPoint from, PlanPoint to) {
  return std::sqrt(SquaredDistance(to.X, to.Y, from.X, from.Y));
}

Extended TravelOf(const PlanGroup& group, const StrokeOrder& order) {
  Extended travel = 0.0L;
  std::optional<PlanPoint> at = group.Start;
  for (std::size_t i = 0; i < order.Order.size(); ++i) {
    const PlanStroke& s = group.Strokes[order.Order[i]];
    if (at) travel += LegLength(*at, EntryOf(s, order.Reversed[i]));
    at = ExitOf(s, order.Reversed[i]);
  }
  if (at && group.Exit) travel += LegLength(*at, *group.Exit);
  return travel;
}

}  // namespace vellicor::gcode
