#pragma once
// Numbers as the picture writes them: a "." as the decimal mark whatever
// the regional settings (a window sets them for the whole process), and no
// more digits than the drawing needs.

#include <cstdint>
#include <string>

namespace vellicor::picture {

// `value` with exactly `decimals` digits after the point.
std::string FixedText(double value, int decimals);

// `value` with up to `significant` significant digits, without an exponent
// for the magnitudes a drawing meets, and without trailing zeros.
std::string ShortText(double value, int significant = 6);

// Appends quanta x 10^-decimals: "-12.5" for (-125, 1), "3" for (3000, 3),
// "1200" for (12, -2). Trailing zeros of the fraction are left out.
void AppendQuanta(std::string& out, std::int64_t quanta, int decimals);

}  // namespace vellicor::picture
