#include "picture/TravelSummary.h"

#include "picture/NumberText.h"

namespace vellicor::picture {

TravelSummary SummarizeTravel(const Toolpath& before, const Toolpath& after) {
  const int decimals = before.GetUnits() == Units::Inches ? 4 : 3;
  const std::string unit = std::string(" ") + UnitSymbol(before.GetUnits());
  const Extended travelBefore = before.TravelLength(), travelAfter = after.TravelLength();
  const auto length = [&](Extended value) {
    return FixedText(static_cast<double>(value), decimals) + unit;
  };
  TravelSummary summary;
  summary.Before = "Travel before: " + length(travelBefore);
  summary.After = "Travel after: " + length(travelAfter);
  if (travelBefore > 0) {
    const Extended saved = travelBefore - travelAfter;
    summary.Saving = "Saving: " + length(saved) + " (" +
                     FixedText(static_cast<double>(saved / travelBefore * 100), 1) + " %)";
  } else {
    summary.Saving = "Saving: none, no travel before";
  }
  return summary;
}

}  // namespace vellicor::picture
