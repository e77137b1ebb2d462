#pragma once
// The largest tool diameter a file names in its comments, in the file's own
// units, for the distance within which two paths count as overlapping.
//
// CAM posts name their tools in comments, each in its own way:
//   (T1 D=6. CR=0. - ZMIN=-1. - FLAT END MILL)      a tool and its D=
//   (Tool Diameter: 3.175)  (dia = 0.8 mm)          "diameter" or "dia", then a number
//   (1 = End Mill {3 mm})                           a numbered tool and {size unit}
// A number followed by "mm", "in", "inch" or '"' is converted to the file's
// units; without a unit it is taken in them. Names that read as no number are
// skipped. Only ever used to widen the distance: a misread name can lock
// more strokes in their order, never fewer.

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/ExtendedReal.h"
#include "gcode/read/Reading.h"

namespace vellicor::gcode {

struct NamedDiameter {
  Extended Value = 0.0L;    // in the file's units
  std::uint32_t Line = 0;   // index into the line table
};

// nullopt when no comment names a diameter.
std::optional<NamedDiameter> LargestToolDiameter(std::string_view text, const LineTable& table,
                                                 UnitsCode units);

// The same for one comment's text (without its "(" ")" or ";"), for tests.
std::optional<Extended> DiameterNamedIn(std::string_view comment, UnitsCode units);

}  // namespace vellicor::gcode
