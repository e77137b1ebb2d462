#pragma once
// What vellicor-cli is asked to do, read from its arguments.

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "classic/ClassicMessages.h"
#include "core/ExtendedReal.h"
#include "gcode/ToolRule.h"

namespace vellicor::cli {

inline constexpr int kExitDone = 0;
inline constexpr int kExitInputRejected = 1;  // a line the optimizer rejects
inline constexpr int kExitFailure = 2;        // usage, or a file that cannot be read or written
inline constexpr int kExitCheckFailed = 3;    // the G-code mode's check found a different cut

struct CliOptions {
  std::string input;   // "-" for standard input
  std::string output;  // empty: standard output
  std::string zUp = vellicor::messages::kInitialZUp;
  bool inPlace = false;
  bool finish = true;  // run "Clear and finish"
  bool stats = false;  // the human report on standard error
  bool json = false;   // the report as one JSON object on standard error
  bool quiet = false;  // no progress
  bool strict = false; // classic mode: a changed cut is an error, not a warning
  std::string svg;     // the before/after picture's file; empty: none

  // The G-code mode and its options (nullopt: inferred from the file).
  bool gcodeMode = false;
  std::optional<gcode::MachineKind> machine;
  std::optional<gcode::ToolRule> tool;
  std::optional<bool> reverse;  // nullopt: by machine
  int improve = 0;
  std::optional<Extended> tolerance;  // nullopt: from the file's tool diameter, or the default
  bool explain = false;  // print the reading's account instead of a program
};

// Either the options to run with, or the exit code of a run that ends here:
// help and version are printed on out, a usage error on err.
std::variant<CliOptions, int> ParseCommandLine(const std::vector<std::string>& args,
                                               std::ostream& out, std::ostream& err);

// Prints the message and the short usage line; returns the exit code.
int ReportUsageError(std::ostream& err, std::string_view message);

}  // namespace vellicor::cli
