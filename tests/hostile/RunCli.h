#pragma once
// vellicor-cli run in-process, as a user would run it from a shell.

#include <sstream>
#include <string>
#include <vector>

#include "Run.h"

namespace vellicor::testing {

struct CliResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

inline CliResult RunCli(const std::vector<std::string>& args) {
  std::istringstream in;
  std::ostringstream out, err;
  CliResult result;
  result.exitCode = cli::run(args, in, out, err);
  result.out = out.str();
  result.err = err.str();
  return result;
}

// The hint that follows the G00 error or a run that emitted no record.
inline std::string ZUpHintLine() {
  return "vellicor-cli: hint: the program does not seem to follow the Z-up convention (each stroke "
         "opened by \"G00 Z\" and the Z-up text); --z-up sets that text\n";
}

// What the tool prints for a failure that is not about one input line.
inline std::string FailureLine(const std::string& message) { return "vellicor-cli: " + message + "\n"; }

}  // namespace vellicor::testing
