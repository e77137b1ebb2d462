#pragma once
// The report of one run: what was read and written, and how much rapid
// travel the new order saves.

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/ExtendedReal.h"

namespace vellicor::cli {

struct TravelReport {
  std::string input;  // the name the messages use
  std::int64_t recordsEmitted = 0;
  std::size_t linesRead = 0;
  std::size_t linesWritten = 0;
  Extended travelBefore = 0.0L;  // rapid XY travel of the input
  Extended travelAfter = 0.0L;   // and of the output
  double seconds = 0.0;          // reading, optimizing and writing (and measuring the input)
  // The check's warning (a changed cut), if any: the JSON report carries it,
  // since nothing else may stand on standard error beside it.
  std::string warning;

  // The travel saved, in percent of the travel before; NaN when there was
  // none before. Negative when the new order travels more.
  double SavingPercent() const;
};

// A few aligned lines, for people.
std::string FormatHumanReport(const TravelReport& report);

// One JSON object on one line, for scripts. Travel is rounded to 4 decimals
// (G-code's own precision), the saving to 2 and the time to 3; a value that
// is not finite is null.
std::string FormatJsonReport(const TravelReport& report);

}  // namespace vellicor::cli
