#pragma once
// Reading an input file and writing an output file, with the failures users
// know from the tool.
//
// ReadFileBytes: the whole file as bytes. Throws EFOpenError
//   ("Cannot open file "<absolute path>". <system's text>") when the file is
//   missing, unreadable or a directory; nothing has changed then. The string
//   has room for twice the bytes (address space only), so that the input
//   pane can load it in place (Pane::Load(std::string&&)).
// WriteFileAtomically: the bytes go to a temporary file beside the target,
//   which is then renamed over it, so a failed write leaves an existing file
//   as it was. Throws EFCreateError when the temporary file cannot be created
//   and EWriteError ("Stream write error") when not every byte is written.
//   A target that exists and is not a regular file (a device, a pipe) is
//   written in place, since it cannot be replaced.

#include <string>
#include <string_view>

namespace vellicor {

std::string ReadFileBytes(const std::string& path);
void WriteFileAtomically(const std::string& path, std::string_view bytes);

// The system's text for an error number, without trailing blanks, control
// characters and periods, as the failure messages quote it.
std::string SystemErrorText(int error);

}  // namespace vellicor
