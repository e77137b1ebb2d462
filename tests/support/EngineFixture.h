#pragma once
// Small helpers shared by the engine tests.

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "Optimize.h"
#include "classic/Workspace.h"

namespace vellicor::testing {

// Each line followed by CR LF, as the panes hold text.
inline std::string Crlf(std::initializer_list<std::string_view> lines) {
  std::string text;
  for (const auto line : lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

// A workspace as a freshly opened file leaves it.
inline void Open(Workspace& ws, std::string_view bytes) { ws.Open(bytes); }

// The window's commands one after another: Open, Execute optimization,
// Clear and finish. For tests that look at the workspace afterwards, and as
// the reference that the entry point must match.
inline std::string RunCommands(Workspace& ws, std::string_view bytes) {
  Open(ws, bytes);
  ws.BatchRun();
  ws.FinishOutput();
  return std::string(ws.memo4.Text());
}

// A whole run through the entry point; a rejected line throws, which fails
// the test.
inline std::string Optimized(std::string_view bytes) {
  OptimizeResult result = Optimize(bytes, OptimizeOptions{});
  if (result.rejected) {
    throw std::runtime_error("line " + std::to_string(result.rejected->number) + " rejected: " +
                             result.rejected->message);
  }
  return std::move(result.output);
}

}  // namespace vellicor::testing
