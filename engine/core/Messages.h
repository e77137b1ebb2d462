#pragma once
// The failure texts of what both modes share (file access, number reading),
// exactly as users of the tool know them. The classic mode's own texts are in
// classic/ClassicMessages.h, the fronts' in their own folders.

namespace vellicor::messages {

// Failure templates; %s is replaced in order.
inline constexpr const char* kInvalidFloat = "'%s' is not a valid floating point value";
inline constexpr const char* kCannotOpenFile = "Cannot open file \"%s\". %s";
inline constexpr const char* kCannotCreateFile = "Cannot create file \"%s\". %s";
inline constexpr const char* kStreamWriteError = "Stream write error";

}  // namespace vellicor::messages
