#pragma once
// vellicor-cli as a function, so that tests run it in-process: the arguments
// (without the program's name), standard input, output and error, and what
// the process knows of its console. Returns the exit status (CommandLine.h).

#include <cstddef>
#include <functional>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace vellicor::cli {

struct Console {
  // Progress is shown only to a person watching standard error...
  bool errIsTerminal = false;
  // ...and only for inputs larger than this many bytes.
  std::size_t progressFromBytes = 50'000'000;
  // A monotonic clock in seconds, for the report's time.
  std::function<double()> seconds = SteadySeconds;

  static double SteadySeconds();
};

int run(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
        std::ostream& err, const Console& console = {});

}  // namespace vellicor::cli
