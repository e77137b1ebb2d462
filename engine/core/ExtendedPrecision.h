#pragma once
// The x87 unit rounds every long double result to the precision selected in
// its control word, not to the format's own 64-bit significand. Linux and the
// MinGW runtime start a program at 64 bits; the MSVC runtime starts it at 53,
// and libraries loaded into a process (Direct3D, some printer drivers) have
// been known to change it. Which of two tied records is emitted first depends
// on the last bit of each distance, so a front end calls
// EnsureExtendedPrecision at start-up, on the thread that runs the engine.
//
// The control word belongs to the calling thread; these functions change
// nothing else.

namespace vellicor {

// The significand bits the calling thread's x87 unit rounds to: 24, 53 or
// 64 (0 for the reserved setting).
int X87PrecisionBits();

// Selects 24, 53 or 64 bits; any other count throws std::invalid_argument
// and changes nothing.
void SetX87PrecisionBits(int bits);

// Selects 64 bits when another precision is in force. Returns whether it had
// to change the control word.
bool EnsureExtendedPrecision();

}  // namespace vellicor
