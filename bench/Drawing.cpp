/*
 * Builds the whole G-code text in one string, keeping coordinates as whole ten-thousandths of a
 * millimetre until they are printed. One generator, started from the seed, supplies every random
 * value.
 */
#include "Drawing.h"

#include <algorithm>
#include <cstdio>
#include <random>

namespace vellicor::bench {

namespace {

constexpr int kSheet = 3'000'000;  // 300 mm in ten-thousandths

void AppendMove(std::string& out, const char* command, int x, int y, const char* tail) {
  char line[80];
  // Integer division and remainder print exact decimals: 1234567 gives 123.4567. Both coordinates
  // must be zero or more, which the clamping in MakeDrawing ensures.
  const int n = std::snprintf(line, sizeof line, "%s X%d.%04d Y%d.%04d%s\n", command, x / 10000,
                              x % 10000, y / 10000, y % 10000, tail);
  out.append(line, static_cast<std::size_t>(n));
}

}  // namespace

std::string MakeDrawing(std::size_t bytes, unsigned seed, int pens) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> onSheet(0, kSheet);
  std::uniform_int_distribution<int> step(-20'000, 20'000);
  std::uniform_int_distribution<int> feeds(1, 8);

  std::string out;
  out.reserve(bytes + 4096);
  out += "%\n(Vellicor benchmark drawing)\nG21\nG90\n";
  const std::size_t perPen = bytes / static_cast<std::size_t>(pens);
  for (int pen = 1; pen <= pens; ++pen) {
    out += "(pen " + std::to_string(pen) + ")\n";
    // The target is cumulative, so one pen's overshoot comes off the next share: with 1,000,000
    // bytes and 4 pens, pen 2 stops once the text reaches 500,000.
    while (out.size() < perPen * pen) {
      int x = onSheet(rng), y = onSheet(rng);
      out += "G00 Z2.5400\n";
      AppendMove(out, "G00", x, y, "");
      out += "G01 Z-0.1000 F100\n";
      const int n = feeds(rng);
      for (int i = 0; i < n; ++i) {
        x = std::clamp(x + step(rng), 0, kSheet);
        y = std::clamp(y + step(rng), 0, kSheet);
        AppendMove(out, "G01", x, y, i == 0 ? " F400" : "");
      }
    }
    out += "G00 Z5.0000\n";
  }
  out += "G00 X0.0000 Y0.0000\nM05\nM30\n";
  return out;
}

}  // namespace vellicor::bench
