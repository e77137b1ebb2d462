#pragma once
// Small helpers shared by the engine tests.

#include <initializer_list>
#include <string>
#include <string_view>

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
inline void Open(Workspace& ws, std::string_view bytes) {
  ws.ResetWorkspace();
  ws.RichEdit1.Load(bytes);
}

// The road a user takes: open, execute, clear and finish.
inline std::string Optimize(Workspace& ws, std::string_view bytes) {
  Open(ws, bytes);
  ws.BatchRun();
  ws.FinishOutput();
  return std::string(ws.memo4.Text());
}

}  // namespace vellicor::testing
