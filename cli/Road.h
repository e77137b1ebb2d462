#pragma once
// The road a user takes in the window, without the window: Open, Execute
// optimization and Clear and finish. Save is the caller's.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "classic/Workspace.h"

namespace vellicor::cli {

// A line of the program that the optimizer rejects: the G00 error, or a
// start point that does not convert. Carries the line's number (from 1) and
// text, and the engine's own message.
class InputLineError : public std::runtime_error {
 public:
  InputLineError(std::size_t number, std::string line, const std::string& message)
      : std::runtime_error(message), number_(number), line_(std::move(line)) {}

  std::size_t Number() const { return number_; }
  const std::string& Line() const { return line_; }

 private:
  std::size_t number_;
  std::string line_;
};

struct RoadSettings {
  std::string zUp;
  bool finish = true;
};

// Called now and then during the run with the lines consumed so far and the
// lines loaded.
using StepProgress = std::function<void(std::size_t done, std::size_t total)>;

// Opens bytes as the file at path, with the Z-up text of settings, executes
// the optimization and, when settings.finish, clears and finishes. Returns
// the number of lines loaded. Afterwards memo4 holds what Save writes.
// Throws InputLineError when the optimizer rejects a line; the workspace then
// holds what the engine left, and the output is not to be saved.
std::size_t OptimizeProgram(Workspace& ws, const std::string& path, std::string_view bytes,
                            const RoadSettings& settings, const StepProgress& progress = {});
// The same with the bytes taken over: the input pane loads them in their own
// buffer (as ReadFileBytes leaves room for) instead of a copy.
std::size_t OptimizeProgram(Workspace& ws, const std::string& path, std::string&& bytes,
                            const RoadSettings& settings, const StepProgress& progress = {});

// The records that the run emitted, over every flush of the file.
std::int64_t EmittedRecordCount(const Workspace& ws);

}  // namespace vellicor::cli
