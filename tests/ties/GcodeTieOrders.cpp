// Writes what the G-code mode makes of tie-heavy drawings and of the given
// files, so that two builds of the engine (Linux and Windows) can be
// compared byte for byte on the same inputs.
//
//   gcode_tie_orders FOLDER COUNT [FILE...]
//
// For each seed from 1 to COUNT the drawing of TieHeavyDrawing.h, and each
// FILE, run twice: as a pen with reversal (FOLDER/NAME.pen.gcode) and as a
// mill with precedence (FOLDER/NAME.mill.gcode). A refused run, or one whose
// check is not the same, writes its one line of outcome instead, so that the
// two builds are compared there too.

#include <cstdint>
#include <exception>
#include <iostream>
#include <string>

#include "Optimize.h"
#include "TieHeavyDrawing.h"
#include "core/ExtendedPrecision.h"
#include "core/FileAccess.h"
#include "gcode/read/ToolChoice.h"

namespace {

std::string Outcome(const std::string& program, const char* machine, bool reverse) {
  vellicor::OptimizeOptions options;
  options.mode = vellicor::Mode::GCode;
  options.gcode.Read.Machine = vellicor::gcode::ParseMachineOption(machine);
  options.gcode.Reverse = reverse;
  const vellicor::OptimizeResult result = vellicor::Optimize(program, options);
  if (result.rejected) {
    return "refused at line " + std::to_string(result.rejected->number) + ": " +
           result.rejected->message + "\n";
  }
  if (!result.check->result.Same) return "check: not the same\n";
  return result.output;
}

void WriteBoth(const std::string& name, const std::string& program) {
  vellicor::WriteFileAtomically(name + ".pen.gcode", Outcome(program, "pen", true));
  vellicor::WriteFileAtomically(name + ".mill.gcode", Outcome(program, "mill", false));
}

}  // namespace

int main(int argc, char** argv) {
  vellicor::EnsureExtendedPrecision();
  if (argc < 3) {
    std::cerr << "usage: gcode_tie_orders FOLDER COUNT [FILE...]\n";
    return 2;
  }
  try {
    const std::string folder = argv[1];
    const unsigned long count = std::stoul(argv[2]);
    for (std::uint32_t seed = 1; seed <= count; ++seed) {
      WriteBoth(folder + "/gcode-ties-" + std::to_string(seed),
                vellicor::testing::TieHeavyDrawing(seed));
    }
    for (int i = 3; i < argc; ++i) {
      std::string path = argv[i];
      const std::string base = path.substr(path.find_last_of("/\\") + 1);
      WriteBoth(folder + "/gcode-file-" + base, vellicor::ReadFileBytes(path));
    }
  } catch (const std::exception& e) {
    std::cerr << "gcode_tie_orders: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
