#pragma once
// The G-code mode's run in the window: one whole run of the engine (Optimize
// in the G-code mode, with its check), then placed in the output pane either
// at once (Execute optimization) or one stroke per Step by step.
//
// Start runs the engine on the input and keeps the result; the workspace is
// not touched. A refused file or a failed check throws EGcodeNotWritten with
// the engine's reason, and the session is then as before the call, so the
// panes the caller shows stay the user's work. Place / PlaceAll hand out the
// written program in pieces (gcode/StrokePieces.h) which, joined, are exactly
// the output Optimize returned.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Optimize.h"
#include "core/Errors.h"

// The choices the window offers for the G-code mode.
struct GcodeChoice {
  std::optional<vellicor::gcode::MachineKind> machine;  // nullopt: inferred from the file
  std::optional<bool> reverse;                          // nullopt: the machine's own default
  bool improve = false;
};

vellicor::OptimizeOptions GcodeOptionsOf(const GcodeChoice& choice);

class EGcodeNotWritten : public vellicor::Exception {
 public:
  using Exception::Exception;
};

class GcodeSession {
 public:
  void Start(std::string_view input, const GcodeChoice& choice);
  bool Started() const { return result_.has_value(); }
  bool Done() const { return next_ >= pieces_.size(); }
  // The next stroke's piece, or the empty string when all are placed.
  std::string_view Place();
  // Everything not yet placed, as one text.
  std::string PlaceAll();
  void Reset();

  // Travel before and after, strokes moved and reversed, groups, the check;
  // lines separated by "\n". Empty before Start.
  std::string Summary() const;
  const std::string& Output() const;

 private:
  std::optional<vellicor::OptimizeResult> result_;
  std::vector<std::string_view> pieces_;  // into result_->output
  std::size_t next_ = 0;
};

// What the window shows after Open in the G-code mode: the engine's
// explanation of the file (machine, tool rule, groups, a refusal), "\n" ended.
std::string ExplainGcode(std::string_view input, const GcodeChoice& choice);
