#pragma once
// Programs in the styles real generators write, with hand-made outputs of a
// correct reordering, for the check's tests. Each output keeps every line
// of the input that is not travel, in stroke order changed only as the
// comment above it says.

#include <string_view>

#include "gcode/ToolRule.h"

namespace vellicor::gcode::check::fixtures {

// Servo pen driven by M3 S..: S30 up, S90 down; every move modal G1, travel
// with G1 while the pen is up.
inline constexpr std::string_view kServoPen = R"(G21
G90
M3 S30
G1 X10 Y10 F3000
M3 S90
X20 Y10
X20 Y20
M3 S30
X50 Y50
M3 S90
X60 Y50
X60 Y60
M3 S30
X12 Y12
M3 S90
X15 Y12
M3 S30
M2
)";

// The third stroke moved before the second: travel written anew with G0,
// so the modal G1 is restored before each moved stroke.
inline constexpr std::string_view kServoPenMoved = R"(G21
G90
M3 S30
G1 X10 Y10 F3000
M3 S90
X20 Y10
X20 Y20
M3 S30
G0 X12 Y12
G1
M3 S90
X15 Y12
M3 S30
G0 X50 Y50
G1
M3 S90
X60 Y50
X60 Y60
M3 S30
M2
)";

// The second stroke drawn from its other end.
inline constexpr std::string_view kServoPenReversed = R"(G21
G90
M3 S30
G1 X10 Y10 F3000
M3 S90
X20 Y10
X20 Y20
M3 S30
X60 Y60
M3 S90
X60 Y50
X50 Y50
M3 S30
X12 Y12
M3 S90
X15 Y12
M3 S30
M2
)";

inline ToolRule ServoRule() {
  ToolRule rule;
  rule.ServoDownValue = 90.0L;
  rule.ServoByM3 = true;  // kServoPen moves its servo with M3 S..
  return rule;
}

// Laser switched by M3/M5, three decimals; the third stroke relies on the
// feed the second one set.
inline constexpr std::string_view kOnOffLaser = R"(G21
G90
(cut 1)
G0 X10.000 Y10.000
M3 S800
G1 X20.000 Y10.000 F1000
G1 X20.000 Y20.000
M5
(cut 2)
G0 X50.000 Y50.000
M3 S800
G1 X60.000 Y50.000 F1200
M5
(cut 3)
G0 X12.000 Y12.000
M3 S800
G1 X15.000 Y12.000
M5
G0 X0 Y0
M2
)";

// The third stroke moved before the second, its feed restored.
inline constexpr std::string_view kOnOffLaserMoved = R"(G21
G90
(cut 1)
G0 X10.000 Y10.000
M3 S800
G1 X20.000 Y10.000 F1000
G1 X20.000 Y20.000
M5
(cut 3)
G0 X12.000 Y12.000
F1200
M3 S800
G1 X15.000 Y12.000
M5
(cut 2)
G0 X50.000 Y50.000
M3 S800
G1 X60.000 Y50.000 F1200
M5
G0 X0 Y0
M2
)";

inline ToolRule OnOffRule() {
  ToolRule rule;
  rule.SpindleOnOff = true;
  return rule;
}

// Laser whose power is S alone; S1 is off.
inline constexpr std::string_view kPowerLaser = R"(G21
G90
G1 F2000
G0 X1 Y1
S90
G1 X5 Y1
G1 X5 Y5
S1
G0 X9 Y9
S90
G1 X12 Y9
S1
G0 X2 Y6
S90
G1 X3 Y6
S1
M2
)";

inline constexpr std::string_view kPowerLaserMoved = R"(G21
G90
G1 F2000
G0 X1 Y1
S90
G1 X5 Y1
G1 X5 Y5
S1
G0 X2 Y6
S90
G1 X3 Y6
S1
G0 X9 Y9
S90
G1 X12 Y9
S1
M2
)";

inline ToolRule PowerRule() {
  ToolRule rule;
  rule.PowerOffValue = 1.0L;
  return rule;
}

// Router: spindle on for the whole job, modal moves without G words, arcs.
inline constexpr std::string_view kRouter = R"(G21 G90 G17
M3 S12000
G0 Z5
G0 X20 Y20
G1 Z-1 F300
X30 Y20 F800
G2 X30 Y30 I0 J5
G0 Z5
G0 X60 Y60
G1 Z-1 F300
X70 Y60 F800
G3 X70 Y70 I0 J5
G0 Z5
G0 X22 Y40
G1 Z-1 F300
X25 Y40 F800
G0 Z5
M5
M30
)";

// The third stroke moved before the second; the spindle line written again
// (state a writer may restore) does no harm.
inline constexpr std::string_view kRouterMoved = R"(G21 G90 G17
M3 S12000
G0 Z5
G0 X20 Y20
G1 Z-1 F300
X30 Y20 F800
G2 X30 Y30 I0 J5
G0 Z5
G0 X22 Y40
M3 S12000
G1 Z-1 F300
X25 Y40 F800
G0 Z5
G0 X60 Y60
G1 Z-1 F300
X70 Y60 F800
G3 X70 Y70 I0 J5
G0 Z5
M5
M30
)";

inline ToolRule ZRule() {
  ToolRule rule;
  rule.ZDownAtOrBelow = 0.0L;
  return rule;
}

// Pen plotter with a Z pen and arcs, three decimals.
inline constexpr std::string_view kZPen = R"(G21
G90
G0 Z2.000
G0 X0.100 Y10.100
G1 Z0.000 F500
G2 X0.300 Y10.100 I0.100 J0.000 F1500
G1 X20.000 Y10.100
G0 Z2.000
G0 X40.000 Y10.000
G1 Z0.000 F500
G3 X44.000 Y12.000 I1.500 J2.000 F1500
G1 X50.000 Y12.000
G0 Z2.000
G0 X0 Y0
M2
)";

// Both strokes drawn from their other ends, arcs with G2 and G3 swapped and
// I J written anew from the new start. The first arc's centre, 0.1 + 0.1
// against 0.3 - 0.1, differs in the last bit of the arithmetic.
inline constexpr std::string_view kZPenReversed = R"(G21
G90
G0 Z2.000
G0 X20.000 Y10.100
G1 Z0.000 F500
G1 X0.300 Y10.100 F1500
G3 X0.100 Y10.100 I-0.100 J0.000
G0 Z2.000
G0 X50.000 Y12.000
G1 Z0.000 F500
G1 X44.000 Y12.000 F1500
G2 X40.000 Y10.000 I-2.500 J0.000
G0 Z2.000
G0 X0 Y0
M2
)";

// Drilling with two tools.
inline constexpr std::string_view kDrill = R"(%
(drill, two tools)
G90
G21
T1 M6
M3 S10000
G0 Z2
G0 X10 Y10
G1 Z-2 F100
G0 Z2
G0 X30 Y10
G1 Z-2 F100
G0 Z2
G0 X12 Y12
G1 Z-2 F100
G0 Z2
T2 M6
G0 X20 Y20
G1 Z-3 F100
G0 Z2
G0 X40 Y40
G1 Z-3 F100
G0 Z2
M5
M30
%
)";

inline constexpr std::string_view kDrillMoved = R"(%
(drill, two tools)
G90
G21
T1 M6
M3 S10000
G0 Z2
G0 X10 Y10
G1 Z-2 F100
G0 Z2
G0 X12 Y12
G1 Z-2 F100
G0 Z2
G0 X30 Y10
G1 Z-2 F100
G0 Z2
T2 M6
G0 X20 Y20
G1 Z-3 F100
G0 Z2
G0 X40 Y40
G1 Z-3 F100
G0 Z2
M5
M30
%
)";

// Drilling with a canned cycle: the holes after the first are modal.
inline constexpr std::string_view kCycleDrill = R"(G90 G21
T1 M6
M3 S9000
G0 Z5
G81 R1 Z-2 F100 X10 Y10
X30 Y10
X12 Y12
G80
G0 Z5
M5
M30
)";

inline constexpr std::string_view kCycleDrillMoved = R"(G90 G21
T1 M6
M3 S9000
G0 Z5
G81 R1 Z-2 F100 X10 Y10
X12 Y12
X30 Y10
G80
G0 Z5
M5
M30
)";

// Arcs given by their radius (a negative radius is the longer way round).
inline constexpr std::string_view kRadiusArcs = R"(G21 G90
G0 Z1
G0 X0 Y0
G1 Z0 F100
G2 X10 Y0 R5 F500
G3 X20 Y0 R-5
G0 Z1
M2
)";

// Drawn from the other end: G2 and G3 swapped, the same radii.
inline constexpr std::string_view kRadiusArcsReversed = R"(G21 G90
G0 Z1
G0 X20 Y0
G1 Z0 F100
G2 X10 Y0 R-5 F500
G3 X0 Y0 R5
G0 Z1
M2
)";

}  // namespace vellicor::gcode::check::fixtures
