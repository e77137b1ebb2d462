#pragma once
// The texts of the check's differences, in one place. %s is replaced in
// order (FormatMessage); a quoted line is shortened and shows only
// printable characters.

namespace vellicor::gcode::check::messages {

inline constexpr const char* kNoCondition = "the tool rule names no condition for tool down";
inline constexpr const char* kInputUnreadable = "the input cannot be checked: %s";
inline constexpr const char* kOutputUnreadable = "the output cannot be checked: %s";
inline constexpr const char* kBarrierMoved = "barrier order differs: %s against %s";
inline constexpr const char* kBarrierMissing = "barrier %s is missing from the output";
inline constexpr const char* kBarrierAdded = "barrier %s was added";
inline constexpr const char* kLineMissing = "%s is missing from the output";
inline constexpr const char* kLineAdded = "%s was added and restores no state";
inline constexpr const char* kCutChanged = "cutting move changed: %s became %s";
inline constexpr const char* kCutMissing = "cutting move at %s is missing from the output";
inline constexpr const char* kCutAdded = "cutting move at %s is not in the input";
inline constexpr const char* kTravelTooLow =
    "tool-up move at %s goes down to Z%s, below the input's tool-up moves";

}  // namespace vellicor::gcode::check::messages
