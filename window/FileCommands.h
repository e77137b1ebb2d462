#pragma once
// What the Open and Save commands do once a file name has been chosen.

#include <string>

#include "classic/Workspace.h"

// Reads the whole file, then hands it to the workspace's Open with the path
// for the file-name box.
// A file that cannot be opened (EFOpenError) or held in memory
// (EOutOfResources, "Failed to Load Stream") leaves the workspace untouched.
void OpenFile(vellicor::Workspace& ws, const std::string& path);

// Writes the output pane's whole text, byte for byte, to a temporary file
// beside the target and renames it over the target: a failed save
// (EFCreateError, EWriteError) leaves an existing file as it was.
void SaveOutput(const vellicor::Workspace& ws, const std::string& path);
