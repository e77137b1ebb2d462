#pragma once
// Every text the window shows of its own: its caption, the texts of its
// controls and of its message boxes. The engine's messages (core/Messages.h,
// classic/ClassicMessages.h) reach the user unchanged beside these.

namespace window_texts {

inline constexpr const char* kWindowCaption = "Vellicor";
inline constexpr const char* kOpenButton = "Open";
inline constexpr const char* kExecuteButton = "Execute optimization";
inline constexpr const char* kStepButton = "Step by step";
inline constexpr const char* kFinishButton = "Clear and finish";
inline constexpr const char* kSaveButton = "Save";
// Three blanks after "value", two after "value:".
inline constexpr const char* kZUpLabel = "Z UP position value   for example base value:  2.5400";

// The caption of the G00 error's box; its text is the engine's.
inline constexpr const char* kG00ErrorCaption = "Hiba";

// The question Save asks before replacing a file (%s is the file name).
inline constexpr const char* kReplaceQuestion = "%s already exists.\nDo you want to replace it?";

// A file that cannot be held in memory when opened.
inline constexpr const char* kFailedToLoadStream = "Failed to Load Stream";
// Memory running out during any other command.
inline constexpr const char* kOutOfMemory = "Out of memory";

}  // namespace window_texts
