#pragma once
// The texts the classic mode itself writes or reports, kept exactly as users
// of the tool know them, typos and Hungarian included: "recors" and "GOO"
// (two letters O) are not mistakes to fix here.

namespace vellicor::messages {

inline constexpr const char* kInitialZUp = "2.5400";

// The summary that finishing writes into the record buffer.
inline constexpr const char* kSummaryTitle = "Full optimization";
inline constexpr const char* kSummaryCountLabel = "numbers of recors: ";

// A rapid XY move met while no record is open.
inline constexpr const char* kG00ErrorText = "GOO modulban vez=0";

}  // namespace vellicor::messages
