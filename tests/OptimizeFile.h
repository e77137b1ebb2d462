#pragma once
// One file down the road a user takes: read it, open it into a fresh
// workspace, execute optimization, clear and finish, save. The first failure
// ends the road where it happens, and nothing is saved after it.

#include <string>
#include <string_view>

#include "Errors.h"
#include "FileAccess.h"
#include "Messages.h"
#include "Workspace.h"

namespace vellicor::testing {

struct Outcome {
  bool saved = false;
  std::string message;  // the failure's message, as the user sees it
};

inline Outcome OptimizeFile(const std::string& input, const std::string& output,
                            std::string_view zUp = messages::kInitialZUp) {
  Workspace ws;
  ws.Edit3.SetText(zUp);
  bool g00Error = false;
  ws.OnG00Error = [&] { g00Error = true; };
  try {
    const std::string bytes = ReadFileBytes(input);
    ws.ResetWorkspace();
    ws.Memo1.SetText(input + "\r\n");
    ws.RichEdit1.Load(bytes);
    ws.BatchRun();
    if (g00Error) return {false, messages::kG00ErrorText};
    ws.FinishOutput();
    WriteFileAtomically(output, ws.memo4.Text());
  } catch (const Exception& e) {
    return {false, e.what()};
  }
  return {true, {}};
}

}  // namespace vellicor::testing
