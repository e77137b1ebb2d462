#pragma once
// What the write stage throws. Each is a fault of an earlier stage or of the
// caller (the reader promised something the writer cannot keep), never of
// the file: the run stops and nothing is written.

#include "core/Errors.h"

namespace vellicor::gcode {

// A number the writer must add has no exact decimal text.
class EWriteNumber : public Exception {
 public:
  using Exception::Exception;
};

// The reading, the plans or a stroke do not allow what was asked: plans that
// do not match the groups, a stroke marked reversible whose lines cannot be
// written backwards faithfully, a setting that cannot be restored.
class EWritePlan : public Exception {
 public:
  using Exception::Exception;
};

}  // namespace vellicor::gcode
