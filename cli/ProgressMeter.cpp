#include "ProgressMeter.h"

#include "CliMessages.h"

namespace vellicor::cli {

ProgressMeter::~ProgressMeter() {
  if (shownPercent_ >= 0) err_ << '\n' << std::flush;
}

void ProgressMeter::Show(std::size_t done, std::size_t total) {
  const int percent = total == 0 ? 100 : static_cast<int>(done * 100 / total);
  if (percent == shownPercent_) return;
  shownPercent_ = percent;
  err_ << '\r' << messages::kProgram << ": " << name_ << ": " << percent << "% of " << total
       << " lines" << std::flush;
}

}  // namespace vellicor::cli
