#pragma once
// Every text the user can see from the engine and its front ends, in one place.
// They are kept exactly as users of the tool know them, typos and Hungarian
// included: "recors" and "GOO" (two letters O) are not mistakes to fix here.

namespace vellicor::messages {

inline constexpr const char* kInitialZUp = "2.5400";

// The summary that finishing writes into the record buffer.
inline constexpr const char* kSummaryTitle = "Full optimization";
inline constexpr const char* kSummaryCountLabel = "numbers of recors: ";

// A rapid XY move met while no record is open.
inline constexpr const char* kG00ErrorText = "GOO modulban vez=0";
inline constexpr const char* kG00ErrorCaption = "Hiba";

// Failure templates; %s is replaced in order.
inline constexpr const char* kInvalidFloat = "'%s' is not a valid floating point value";
inline constexpr const char* kCannotOpenFile = "Cannot open file \"%s\". %s";
inline constexpr const char* kCannotCreateFile = "Cannot create file \"%s\". %s";
inline constexpr const char* kFailedToLoadStream = "Failed to Load Stream";
inline constexpr const char* kStreamWriteError = "Stream write error";

// The main window: its caption, the texts of its controls, and the question
// Save asks before replacing a file (%s is the file name).
inline constexpr const char* kWindowCaption = "Vellicor";
inline constexpr const char* kOpenButton = "Open";
inline constexpr const char* kExecuteButton = "Execute optimization";
inline constexpr const char* kStepButton = "Step by step";
inline constexpr const char* kFinishButton = "Clear and finish";
inline constexpr const char* kSaveButton = "Save";
// Three blanks after "value", two after "value:".
inline constexpr const char* kZUpLabel = "Z UP position value   for example base value:  2.5400";
inline constexpr const char* kReplaceQuestion = "%s already exists.\nDo you want to replace it?";

}  // namespace vellicor::messages
