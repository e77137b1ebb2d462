#pragma once
// The figures written beside the picture: tool-up travel before and after,
// and what reordering saved, in the drawing's units.

#include <string>

#include "picture/Toolpath.h"

namespace vellicor::picture {

struct TravelSummary {
  std::string Before;  // "Travel before: 1234.567 mm"
  std::string After;   // "Travel after: 234.567 mm"
  std::string Saving;  // "Saving: 1000.000 mm (81.0 %)", or why there is no figure
};

// Lengths with 3 decimals in millimetres, 4 in inches; the saving's share of
// the travel before with one decimal. Negative when the order after is
// longer, so that such a result is not hidden.
TravelSummary SummarizeTravel(const Toolpath& before, const Toolpath& after);

}  // namespace vellicor::picture
