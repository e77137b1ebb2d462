// Properties every G-code mode run must have, over programs written by the
// fuzzer's generator (fuzz/GcodeProgram.h) from fixed seeds, under every
// machine kind, with reversal on and off and with a small improvement: the
// run is refused, or its independent check is the same; its travel is not
// longer; the G-code mode reads its output again without refusing it.
// The fuzzer (fuzz/GcodeFuzzer.cpp) presses the same properties on inputs
// it mutates; this keeps a fixed share of them in every test run.

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "GcodeProgram.h"
#include "Optimize.h"
#include "gcode/read/ToolChoice.h"

namespace vellicor {
namespace {

constexpr int kPrograms = 300;

// The bytes the generator reads for one seed: the same on every platform.
std::string BytesFor(std::uint32_t seed) {
  std::uint64_t state = 0x9E3779B97F4A7C15ull * (seed + 1);
  std::string bytes;
  const std::size_t size = 16 + seed % 240;
  for (std::size_t i = 0; i < size; ++i) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    bytes += static_cast<char>(state >> 24);
  }
  return bytes;
}

OptimizeOptions OptionsFor(std::uint32_t seed) {
  static constexpr const char* kMachines[] = {"auto", "pen", "laser", "plasma", "mill", "knife"};
  OptimizeOptions options;
  options.mode = Mode::GCode;
  options.gcode.Read.Machine = gcode::ParseMachineOption(kMachines[seed % 6]);
  if (seed % 5 == 1) options.gcode.Reverse = true;
  if (seed % 5 == 2) options.gcode.Reverse = false;
  options.gcode.Improve = seed % 3 == 0 ? 1 : 0;
  return options;
}

std::string Differences(const gcode::check::CheckResult& check) {
  std::string text;
  for (const auto& d : check.Differences) {
    text += "  input line " + std::to_string(d.InputLine) + ", output line " +
            std::to_string(d.OutputLine) + ": " + d.Description + "\n";
  }
  return text;
}

TEST(GcodeProperty, GeneratedProgramsAreRefusedOrCutTheSameAndTravelNoFurther) {
  int optimized = 0;
  for (std::uint32_t seed = 0; seed < kPrograms; ++seed) {
    const std::string program = fuzz::GenerateProgram(BytesFor(seed));
    const OptimizeOptions options = OptionsFor(seed);
    SCOPED_TRACE("seed " + std::to_string(seed) + ", program:\n" + program);
    const OptimizeResult result = Optimize(program, options);
    if (result.rejected) {
      EXPECT_EQ(result.rejected->reason, RejectedLine::Reason::Refused);
      EXPECT_TRUE(result.output.empty());
      continue;
    }
    ++optimized;
    ASSERT_TRUE(result.check.has_value());
    EXPECT_TRUE(result.check->result.Same)
        << "rule " << result.check->rule << "\n" << Differences(result.check->result);
    if (!result.check->result.Same) continue;
    ASSERT_TRUE(result.travel.has_value());
    EXPECT_LE(result.travel->after, result.travel->before);
    const OptimizeResult again = Optimize(result.output, options);
    EXPECT_FALSE(again.rejected.has_value())
        << "output line " << again.rejected->number << ": " << again.rejected->message
        << "\noutput:\n" << result.output;
  }
  // The generator writes programs the mode follows: most of them are not refused.
  EXPECT_GT(optimized, kPrograms / 2);
}

// Programs the fuzzer found, each once judged not the same by mistake.
struct FoundRow {
  const char* name;
  const char* program;
};

const FoundRow kFound[] = {
    // No tool rule at all: every move cuts, nothing moves.
    {"EmptyFile", ""},
    {"OnlyAComment", "(nothing to draw)\n"},
    // Marlin's homing names its axes without numbers.
    {"HomingWithBareAxes",
     "G21\nG90\nG28 X Y\nM280 P0 S90\nG0 X10 Y10\nM280 P0 S30\nG1 X20 Y10 F3000\n"
     "M280 P0 S90\nG0 X50 Y50\nM280 P0 S30\nG1 X60 Y50\nM280 P0 S90\nG0 X15 Y12\n"
     "M280 P0 S30\nG1 X16 Y12\nM280 P0 S90\n"},
};

class FoundByFuzzing : public ::testing::TestWithParam<FoundRow> {};

TEST_P(FoundByFuzzing, IsOptimizedWithTheCheckTheSame) {
  OptimizeOptions options;
  options.mode = Mode::GCode;
  const OptimizeResult result = Optimize(GetParam().program, options);
  ASSERT_FALSE(result.rejected.has_value()) << result.rejected->message;
  ASSERT_TRUE(result.check.has_value());
  EXPECT_TRUE(result.check->result.Same) << Differences(result.check->result);
}

INSTANTIATE_TEST_SUITE_P(Programs, FoundByFuzzing, ::testing::ValuesIn(kFound),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vellicor
