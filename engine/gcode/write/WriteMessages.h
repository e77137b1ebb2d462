#pragma once
// Every text the write stage can raise, in one place. %s is replaced in order
// (the line number, 1-based, and the line's text where given).

namespace vellicor::gcode::messages {

inline constexpr const char* kNoExactText =
    "the writer met a number it cannot write exactly in 18 significant digits";
inline constexpr const char* kPlansDoNotMatch =
    "the order of the strokes does not match the groups of the file";
inline constexpr const char* kNotAPermutation =
    "the order of a group does not name each of its strokes once";
inline constexpr const char* kNotReversible = "line %s cannot be written backwards: %s";
inline constexpr const char* kCannotRestore = "line %s: the writer cannot restore %s";
inline constexpr const char* kWrittenLineNotFollowed =
    "the writer wrote a line it cannot follow itself: %s";
inline constexpr const char* kReversalMissed =
    "line %s: the reversed stroke does not end where it began";

// Why a stroke's lines cannot be written backwards (the second %s above).
inline constexpr const char* kNotMarkedReversible =
    "the reader did not mark it reversible, or it must stay where it is";
inline constexpr const char* kReverseWords =
    "its move carries words other than G X Y Z I J K R F S, or a G word that changes a setting "
    "or dwells";
inline constexpr const char* kReverseMotion = "its move is not G0, G1, G2 or G3";
inline constexpr const char* kReversePlane = "its arc is not in the XY plane (G17)";
inline constexpr const char* kReverseGap =
    "the lines between two of its moves leave the depth, the spindle, the servo, the plane or the "
    "arc mode changed";
inline constexpr const char* kReverseDepth =
    "it ends its moves at another depth than it began them";
inline constexpr const char* kReverseCentre = "its arc's centre has no exact decimal";

// What cannot be restored (the second %s of kCannotRestore).
inline constexpr const char* kRestoreServo =
    "the pen servo: the file names no servo command before it";
inline constexpr const char* kRestoreMotion = "a canned cycle's motion mode";

}  // namespace vellicor::gcode::messages
