// Writes tie-heavy drawings and the engine's optimized output of each, so
// that two builds of the engine (Linux and Windows) can be compared byte for
// byte on the same inputs.
//
//   tie_orders FOLDER COUNT
//
// For each seed from 1 to COUNT: FOLDER/ties-SEED.gcode, the drawing, and
// FOLDER/ties-SEED.optimized.gcode, what a whole run (Optimize.h) makes of it.

#include <cstdint>
#include <exception>
#include <iostream>
#include <stdexcept>
#include <string>

#include "Optimize.h"
#include "core/ExtendedPrecision.h"
#include "core/FileAccess.h"
#include "TieHeavyDrawing.h"

int main(int argc, char** argv) {
  vellicor::EnsureExtendedPrecision();
  if (argc != 3) {
    std::cerr << "usage: tie_orders FOLDER COUNT\n";
    return 2;
  }
  try {
    const std::string folder = argv[1];
    const unsigned long count = std::stoul(argv[2]);
    for (std::uint32_t seed = 1; seed <= count; ++seed) {
      const std::string name = folder + "/ties-" + std::to_string(seed);
      const std::string drawing = vellicor::testing::TieHeavyDrawing(seed);
      const vellicor::OptimizeResult result = vellicor::Optimize(drawing, {});
      if (result.rejected) throw std::runtime_error(name + ": " + result.rejected->message);
      vellicor::WriteFileAtomically(name + ".gcode", drawing);
      vellicor::WriteFileAtomically(name + ".optimized.gcode", result.output);
    }
  } catch (const std::exception& e) {
    std::cerr << "tie_orders: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
