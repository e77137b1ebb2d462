#pragma once
// The toolpath before and after reordering as one SVG document, two panels
// side by side ("Before" on the left, "After" on the right) at one common
// scale, so that the eye compares like with like:
// - cuts (tool down) as solid dark lines, the same in both panels: reordering
//   must not change them;
// - tool-up travel as thin lines, red before and blue after, under the cuts
//   so that dense travel does not hide the work;
// - stroke starts (where the tool goes down) as green dots, smaller as they
//   crowd;
// - arcs as SVG arcs, not as chords;
// - above the panels, the title (when given) and the travel saved; above
//   each panel, its travel; below them, a legend.
// Machine coordinates (y up) are kept in the path data and flipped by each
// panel's transform. Every cut of a panel is one <path> and every travel
// another, with joining moves merged into one subpath and coordinates
// written relative on a grid fine enough for the drawing (PathData.h), so a
// large drawing stays a small file.
//
// Contract: returns a well-formed XML document (UTF-8, any title escaped)
// for any pair of toolpaths, empty ones included; throws
// std::invalid_argument, writing nothing, when the two are in different units.

#include <string>
#include <string_view>

#include "picture/Toolpath.h"

namespace vellicor::picture {

std::string SvgPicture(const Toolpath& before, const Toolpath& after, std::string_view title);

}  // namespace vellicor::picture
