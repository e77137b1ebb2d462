#pragma once
// vellicor-cli run in-process, as a user would run it from a shell: the
// arguments, standard input's bytes and the console; what it printed and
// its exit status.

#include <sstream>
#include <string>
#include <vector>

#include "Run.h"

namespace vellicor::testing {

struct CliOutcome {
  int exitCode = -1;
  std::string out;
  std::string err;
};

inline CliOutcome RunCli(const std::vector<std::string>& args, const std::string& stdinBytes = {},
                         const cli::Console& console = {}) {
  std::istringstream in(stdinBytes);
  std::ostringstream out, err;
  CliOutcome outcome;
  outcome.exitCode = cli::run(args, in, out, err, console);
  outcome.out = out.str();
  outcome.err = err.str();
  return outcome;
}

// The hint that follows the G00 error or a run that emitted no record.
inline std::string ZUpHintLine() {
  return "vellicor-cli: hint: the program does not seem to follow the Z-up convention (each stroke "
         "opened by \"G00 Z\" and the Z-up text); --z-up sets that text, and --mode gcode reads "
         "any G-code as a machine does\n";
}

// What the tool prints for a failure that is not about one input line.
inline std::string FailureLine(const std::string& message) { return "vellicor-cli: " + message + "\n"; }

}  // namespace vellicor::testing
