#pragma once
// Whole files through the tool, and the copy they are measured against.

#include <string>

namespace vellicor::bench {

// The user's road: Open (reset, load), Execute optimization, Clear and
// finish, Save (written atomically and synced to disk, as the tool saves).
void OptimizeFile(const std::string& input, const std::string& output);

// A plain line copy: the file read whole, split at its line ends and written
// line by line, then synced to disk like a save, so that both sides pay for
// the same durability.
void CopyLines(const std::string& input, const std::string& output);

}  // namespace vellicor::bench
