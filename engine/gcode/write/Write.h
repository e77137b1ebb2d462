#pragma once
// The write stage: the program again, its strokes in the order the order
// stage chose, cutting exactly what it cut before.
//
// plans holds one PlanResult per Reading::Groups entry, in order: Order names
// each of the group's strokes once (indexes from the group's first stroke),
// Reversed says per position whether the stroke is drawn from End to Start
// (only for strokes the reader marked Reversible).
//
// A group whose order is the file's own, nothing reversed, is copied byte for
// byte, unless a group written anew before it leaves the machine at another
// XY or Z than the input had there (its first travel would start elsewhere):
// then it is written anew in its own order. Any other group is written as
// Reading.h describes: its head in place;
// then per stroke its lead's lines (without the input's travel: those before
// the input's travel before the new travel, the others after it), one travel
// in the file's style (up first to the higher of the current Z and the
// stroke's ApproachZ, the XY move to its Start, or End when reversed, down to
// ApproachZ), the settings of Stroke::Expected that differ from the machine's
// state there and that the stroke relies on (ModalRestore.h; spindle, laser,
// servo, plane and arc mode always), then its own lines byte for byte, or
// backwards (ReversedStroke.h); after the last stroke, Z up to Group::EndZ
// when lower and Group::EndModal where it differs; then its tail in place.
// The BOM and the line ends of every copied line are the input's; the lines
// the writer adds use the file's line end.
//
// text must be the text the Reading was read from, and the Reading must not
// be refused. Plans that do not match the groups, a reversed stroke that is
// not Reversible or whose lines cannot be written backwards, and a setting
// that cannot be restored throw EWritePlan; a number without an exact text
// throws EWriteNumber. Nothing is returned then.

#include <string>
#include <string_view>
#include <vector>

#include "gcode/order/Plan.h"
#include "gcode/read/Reading.h"

namespace vellicor::gcode {

std::string Write(std::string_view text, const Reading& reading,
                  const std::vector<PlanResult>& plans);

// Whether a plan keeps its group as the file has it (nothing to write anew).
bool KeepsFileOrder(const PlanResult& plan);

}  // namespace vellicor::gcode
