#include "gcode/order/Planner.h"

#include "gcode/order/GreedyOrder.h"
#include "gcode/order/Improve.h"
#include "gcode/order/Precedence.h"
#include "gcode/order/StrokeOrder.h"

namespace vellicor::gcode {

PlanResult PlanGroupOrder(const PlanGroup& group, const PlanOptions& options) {
  const std::size_t n = group.Strokes.size();
  const StrokeOrder fileOrder = StrokeOrder::FileOrder(n);
  PlanResult result;
  result.TravelBefore = TravelOf(group, fileOrder);

  // A tolerance below 0 (or not a number) keeps only paths that touch.
  const Extended tolerance = options.Tolerance >= 0.0L ? options.Tolerance : 0.0L;
  const Precedence precedence =
      options.Precedence ? FindPrecedence(group.Strokes, tolerance) : Precedence::None(n);
  Extended travel = 0.0L;
  StrokeOrder order = GreedyOrder(group, precedence, options.Reverse, travel);
  if (options.Improve > 0) {
    if (!(travel < result.TravelBefore)) {
      order = fileOrder;
    }
    result.ImprovementMoves =
        ImproveOrder(group, precedence, options.Reverse, options.Improve, order);
    travel = TravelOf(group, order);
  }

  if (travel < result.TravelBefore) {
    result.Order = std::move(order.Order);
    result.Reversed = std::move(order.Reversed);
    result.TravelAfter = travel;
  } else {
    result.Order = fileOrder.Order;
    result.Reversed = fileOrder.Reversed;
    result.TravelAfter = result.TravelBefore;
    result.KeptFileOrder = true;
  }
  return result;
}

}  // namespace vellicor::gcode
