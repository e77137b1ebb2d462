#include "core/ExtendedPrecision.h"

#include <cstdint>
#include <stdexcept>

namespace vellicor {

namespace {

#if !defined(__i386__) && !defined(__x86_64__)
#error "the engine needs the x87 extended format for long double"
#endif

// Bits 8 and 9 of the control word: 00 = 24 bits, 10 = 53, 11 = 64.
constexpr std::uint16_t kPrecisionMask = 0x0300;
constexpr int kShift = 8;
constexpr int kBitsBySetting[] = {24, 0, 53, 64};

std::uint16_t ReadControlWord() {
  std::uint16_t word = 0;
  __asm__ __volatile__("fnstcw %0" : "=m"(word) : : "memory");
  return word;
}

void WriteControlWord(std::uint16_t word) {
  __asm__ __volatile__("fldcw %0" : : "m"(word) : "memory");
}

}  // namespace

int X87PrecisionBits() { return kBitsBySetting[(ReadControlWord() & kPrecisionMask) >> kShift]; }

void SetX87PrecisionBits(int bits) {
  std::uint16_t setting = 0;
  switch (bits) {
    case 24: setting = 0; break;
    case 53: setting = 2; break;
    case 64: setting = 3; break;
    default: throw std::invalid_argument("x87 precision must be 24, 53 or 64 bits");
  }
  const std::uint16_t word = ReadControlWord();
  WriteControlWord(static_cast<std::uint16_t>((word & ~kPrecisionMask) | (setting << kShift)));
}

bool EnsureExtendedPrecision() {
  if (X87PrecisionBits() == 64) return false;
  SetX87PrecisionBits(64);
  return true;
}

}  // namespace vellicor
