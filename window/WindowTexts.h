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

// The mode choice and the G-code mode's options.
inline constexpr const char* kModeClassic = "Classic";
inline constexpr const char* kModeGcode = "G-code";
inline constexpr const char* kMachineFromFile = "Machine: from file";
inline constexpr const char* kReverseBox = "Reverse strokes";
inline constexpr const char* kImproveBox = "Improve order";
inline constexpr const char* kPreviewButton = "Preview";
inline constexpr const char* kPreviewCaption = "Vellicor Preview";
// Above the drawing when it is too large to paint at full detail (%s: its
// moves, of the larger order).
inline constexpr const char* kPreviewSimplified =
    "A large drawing (%s moves): drawn one pixel wide and without smoothing, points closer "
    "than a pixel drawn as one. Zoom in to see the moves apart.";
// Why Preview drew nothing (%s: the program's lines, the most it draws).
inline constexpr const char* kPreviewTooLarge =
    "The program has %s lines, more than the Preview draws (%s). Nothing was changed.";

// Why the G-code mode wrote nothing (%s: line number, reason).
inline constexpr const char* kGcodeRefused = "The G-code mode cannot follow this file "
                                             "(line %s: %s). Nothing was changed.";
inline constexpr const char* kGcodeCheckFailed =
    "The check found that the reordered program would not cut exactly as the file does. "
    "Nothing was changed.";

// The G-code mode's summary in the record buffer, one figure a line: the
// pane is narrow (about 30 characters), and a million strokes still fit.
inline constexpr const char* kSummaryTitle = "G-code mode";
inline constexpr const char* kSummaryTravelBefore = "Travel before: %s";
inline constexpr const char* kSummaryTravelAfter = "Travel after: %s";
inline constexpr const char* kSummaryStrokes = "Strokes: %s";
inline constexpr const char* kSummaryMoved = "Moved: %s";
inline constexpr const char* kSummaryReversed = "Reversed: %s";
inline constexpr const char* kSummaryGroups = "Groups: %s";
inline constexpr const char* kSummaryKept = "Kept in file order: %s";
inline constexpr const char* kSummaryCheck = "Check: the same cut";
inline constexpr const char* kSummaryCompared = "Cutting moves: %s";
inline constexpr const char* kSummaryTool = "Tool: %s";

}  // namespace window_texts
