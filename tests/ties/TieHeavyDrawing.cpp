/*
 * Builds G-code text from a seeded random source: a fixed head, two to four groups of strokes, and
 * a fixed end. All groups draw from the same Source, so each Pick moves the engine on, and adding
 * or reordering a call changes everything drawn after it.
 */
#include "TieHeavyDrawing.h"

#include <cstdlib>
#include <random>
#include <utility>
#include <vector>

namespace vellicor::testing {

namespace {

// A coordinate in units of 10^-decimals.
struct Point {
  long long x, y;
};

class Source {
 public:
  explicit Source(std::uint32_t seed) : engine_(seed) {}

  // Uniform enough for test data; std::uniform_int_distribution is not used
  // because its results differ between standard libraries.
  long long Pick(long long lo, long long hi) {
    // Both ends are included; hi must not be below lo.
    return lo + static_cast<long long>(engine_() % static_cast<std::uint64_t>(hi - lo + 1));
  }

  template <typename T>
  void Shuffle(std::vector<T>& items) {
    // Fisher-Yates from the back: each position swaps with one at or before it, itself included.
    for (std::size_t i = items.size(); i > 1; --i) {
      std::swap(items[i - 1], items[static_cast<std::size_t>(Pick(0, static_cast<long long>(i) - 1))]);
    }
  }

 private:
  std::mt19937 engine_;
};

std::string Decimal(long long units, int decimals) {
  std::string digits = std::to_string(std::llabs(units));
  // Pads so that a digit stands before the point: 50 with 4 decimals becomes "00050", then
  // "0.0050".
  if (digits.size() <= static_cast<std::size_t>(decimals)) {
    digits.insert(0, static_cast<std::size_t>(decimals) + 1 - digits.size(), '0');
  }
  digits.insert(digits.size() - static_cast<std::size_t>(decimals), ".");
  return (units < 0 ? "-" : "") + digits;
}

std::string Move(const char* code, Point p, int decimals) {
  return std::string(code) + " X" + Decimal(p.x, decimals) + " Y" + Decimal(p.y, decimals) + "\r\n";
}

void AppendGroup(Source& source, std::string& text) {
  const int decimals = static_cast<int>(source.Pick(3, 4));
  const long long unit = decimals == 3 ? 1000 : 10000;
  const Point corner{source.Pick(-200 * unit, 200 * unit), source.Pick(-200 * unit, 200 * unit)};
  // The lattice steps (a, b) and (-b, a): equally long, at right angles.
  const long long a = source.Pick(1, 20 * unit) * (source.Pick(0, 1) ? 1 : -1);
  const long long b = source.Pick(0, 20 * unit) * (source.Pick(0, 1) ? 1 : -1);
  const long long side = source.Pick(3, 6);

  std::vector<Point> starts;
  for (long long i = 0; i < side; ++i) {
    for (long long j = 0; j < side; ++j) {
      // With a = 3 and b = 4 the steps are (3, 4) and (-4, 3), both 5 long. Since a is never 0, no
      // two points coincide.
      starts.push_back({corner.x + i * a - j * b, corner.y + i * b + j * a});
    }
  }
  source.Shuffle(starts);

  for (const Point& start : starts) {
    text += "G00 Z2.5400\r\n";
    text += Move("G00", start, decimals);
    text += "G01 Z-0.1000 F300\r\n";
    // The halves round toward zero, but identically for each start, so the strokes of a group are
    // all parallel and equally long.
    text += Move("G01", {start.x + a / 2, start.y + b / 2}, decimals);
  }
  text += "G00 Z5.0000\r\n";
  if (source.Pick(0, 1)) text += "G00 X0.0000 Y0.0000\r\n";
}

}  // namespace

std::string TieHeavyDrawing(std::uint32_t seed) {
  Source source(seed);
  std::string text = "G21\r\nG90\r\n";
  const long long groups = source.Pick(2, 4);
  for (long long g = 0; g < groups; ++g) AppendGroup(source, text);
  text += "M05\r\nM30\r\n";
  return text;
}

}  // namespace vellicor::testing
