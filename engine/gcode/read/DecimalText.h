#pragma once
// Numbers for the user to read (--explain, rule texts): rounded to a number
// of decimals, trailing zeros dropped, the same text on every platform (no
// printf of long double, whose MinGW and glibc forms differ).

#include <string>

#include "core/ExtendedReal.h"

namespace vellicor::gcode {

// Values beyond +-9e12 come back as "huge" or "-huge".
std::string DecimalText(Extended value, int decimals = 6);

}  // namespace vellicor::gcode
