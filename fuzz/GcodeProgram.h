#pragma once
// A small generator of G-code programs from arbitrary bytes, so that a
// fuzzer explores programs a G-code reader must understand rather than noise:
// strokes in every common convention (Z pen, servo pen, laser switched by
// M3/M5 or by S power, router with depths and arcs, drill, knife), written in
// the styles real generators use (G0 or G00, upper or lower case, spaces or
// none, 0 to 4 decimals), with comments and blank lines between and inside
// strokes, moves without a G word, feed changes and barriers.
//
// Every byte sequence gives a program; the same bytes always give the same
// program. When the bytes run out, every further choice is 0.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vellicor::fuzz {

// Reads choices from the fuzzer's bytes.
class Choices {
 public:
  explicit Choices(std::string_view bytes) : bytes_(bytes) {}

  // A value from 0 to n - 1 (n >= 1).
  std::uint32_t Below(std::uint32_t n) {
    if (n <= 1) return 0;
    std::uint32_t v = 0;
    for (std::uint32_t range = 1; range < n && range < (1u << 24); range <<= 8) {
      v = (v << 8) | Next();
    }
    return v % n;
  }
  bool Flip() { return Below(2) == 1; }
  bool Empty() const { return at_ >= bytes_.size(); }

 private:
  std::uint8_t Next() { return at_ < bytes_.size() ? static_cast<std::uint8_t>(bytes_[at_++]) : 0; }

  std::string_view bytes_;
  std::size_t at_ = 0;
};

enum class Convention { ZPen, ServoPen, LaserOnOff, LaserPower, Router, Drill, Knife, kCount };

// The program the bytes describe.
std::string GenerateProgram(std::string_view bytes);

}  // namespace vellicor::fuzz
