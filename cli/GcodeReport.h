#pragma once
// The report of one G-code mode run (--stats, --json): what the reading
// found, what the order changed, the tool-up travel before and after, and
// the independent check's verdict.

#include <string>

#include "Optimize.h"
#include "gcode/read/Explanation.h"

namespace vellicor::cli {

// A few aligned lines, for people.
std::string FormatHumanGcodeReport(const std::string& input, const OptimizeResult& result,
                                   double seconds);

// One JSON object on one line, for scripts; travel rounded to 4 decimals,
// the saving to 2, the time to 3; a value that is not finite is null.
std::string FormatJsonGcodeReport(const std::string& input, const OptimizeResult& result,
                                  double seconds);

// The --explain account of a program as one JSON object on one line.
std::string FormatJsonExplanation(const gcode::Explanation& explanation);

}  // namespace vellicor::cli
