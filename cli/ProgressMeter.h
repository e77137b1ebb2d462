#pragma once
// Progress of a long run on an interactive terminal: one line on standard
// error, redrawn in place ("vellicor-cli: plot.gcode: 42% of 1500000 lines")
// whenever the whole percentage changes, and ended when the meter goes away,
// so that a message printed after it starts on a line of its own.

#include <cstddef>
#include <ostream>
#include <string>

namespace vellicor::cli {

class ProgressMeter {
 public:
  ProgressMeter(std::ostream& err, std::string name) : err_(err), name_(std::move(name)) {}
  ~ProgressMeter();
  ProgressMeter(const ProgressMeter&) = delete;
  ProgressMeter& operator=(const ProgressMeter&) = delete;

  void Show(std::size_t done, std::size_t total);

 private:
  std::ostream& err_;
  std::string name_;
  int shownPercent_ = -1;  // nothing shown yet
};

}  // namespace vellicor::cli
