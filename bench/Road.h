#pragma once
// Whole files through the tool, and the copy they are measured against.

#include <string>

namespace vellicor::bench {

enum class RoadMode { Classic, Gcode };

// The user's road: Open (reset, load), Execute optimization, Clear and
// finish, Save (written atomically and synced to disk, as the tool saves).
// In the G-code mode: read, order, write and the independent check, with
// the command line's defaults (machine and tool rule from the file).
void OptimizeFile(const std::string& input, const std::string& output,
                  RoadMode mode = RoadMode::Classic);

// A plain line copy: the file read whole, split at its line ends and written
// line by line, then synced to disk like a save, so that both sides pay for
// the same durability.
void CopyLines(const std::string& input, const std::string& output);

}  // namespace vellicor::bench
