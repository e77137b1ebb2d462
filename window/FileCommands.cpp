#include "FileCommands.h"

#include <new>
#include <utility>

#include "core/Errors.h"
#include "core/FileAccess.h"
#include "core/Messages.h"

void OpenFile(vellicor::Workspace& ws, const std::string& path) {
  vellicor::Pane loaded;
  try {
    loaded.Load(vellicor::ReadFileBytes(path));
  } catch (const std::bad_alloc&) {
    throw vellicor::EOutOfResources(vellicor::messages::kFailedToLoadStream);
  }
  ws.ResetWorkspace();
  ws.Memo1.SetText(path + "\r\n");
  ws.RichEdit1 = std::move(loaded);
}

void SaveOutput(const vellicor::Workspace& ws, const std::string& path) {
  vellicor::WriteFileAtomically(path, ws.memo4.Text());
}
