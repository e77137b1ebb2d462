/*
 * Passes a file's bytes to the workspace, or the output pane's bytes to a file.
 */
#include "FileCommands.h"

#include <new>
#include <utility>

#include "WindowTexts.h"
#include "core/Errors.h"
#include "core/FileAccess.h"

void OpenFile(vellicor::Workspace& ws, const std::string& path) {
  try {
    ws.Open(vellicor::ReadFileBytes(path), path);
  } catch (const std::bad_alloc&) {
    // Covers memory running out in the read and in Open alike.
    throw vellicor::EOutOfResources(window_texts::kFailedToLoadStream);
  }
}

void SaveOutput(const vellicor::Workspace& ws, const std::string& path) {
  vellicor::WriteFileAtomically(path, ws.memo4.Text());
}
