// Progress shows on standard error only for a large input while a person
// watches (standard error is a terminal) and -q is not given. It never
// changes what is written.

#include <string>
#include <vector>

#include "CliFixture.h"

namespace vellicor::testing {
namespace {

// A drawing of n strokes (a multiple of 10) in groups of ten, each group
// ended by a retract: 31 lines a group, and every line a step of its own.
std::string Strokes(int n) {
  std::string program = "G21\n";
  for (int i = 0; i < n; ++i) {
    // X falls from n to 1, so no two strokes start at the same place.
    const std::string x = std::to_string(n - i);
    program += "G00 Z2.5400\nG00 X" + x + " Y0\nG01 X" + x + " Y1\n";
    // Closes a full group of ten. With G21 and M30 that makes 33 lines for n = 10 and 155,002 for
    // n = 50,000.
    if (i % 10 == 9) program += "G00 Z5\n";
  }
  return program + "M30\n";
}

// shown is the expected result; the other settings shape the run. name also becomes part of the
// gtest name, so it must not hold spaces or punctuation.
struct ProgressCase {
  const char* name;
  bool terminal;
  bool quiet;
  std::size_t fromBytes;
  bool shown;

  friend void PrintTo(const ProgressCase& c, std::ostream* os) { *os << c.name; }
};

class ProgressShown : public CliTest, public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(ProgressShown, OnlyForLargeInputOnATerminal) {
  // 337 bytes: above the threshold of 100 and below that of 10,000, so fromBytes alone separates
  // LargeOnTerminal from SmallInput.
  const std::string program = Strokes(10);
  cli::Console console = FixedConsole();
  console.errIsTerminal = GetParam().terminal;
  console.progressFromBytes = GetParam().fromBytes;
  std::vector<std::string> args{"-"};
  if (GetParam().quiet) args.insert(args.begin(), "-q");

  const CliOutcome outcome = Run(args, program, console);
  EXPECT_EQ(outcome.exitCode, 0);
  EXPECT_EQ(outcome.err, GetParam().shown ? "\rvellicor-cli: <stdin>: 100% of 33 lines\n" : "");
  // The second run uses the fixture's console unchanged and no -q, so equal output shows that
  // neither setting touches the result.
  EXPECT_EQ(outcome.out, Run({"-"}, program).out);
}

INSTANTIATE_TEST_SUITE_P(Cli, ProgressShown,
                         ::testing::Values(ProgressCase{"LargeOnTerminal", true, false, 100, true},
                                           ProgressCase{"NotATerminal", false, false, 100, false},
                                           ProgressCase{"Quiet", true, true, 100, false},
                                           ProgressCase{"SmallInput", true, false, 10'000, false},
                                           ProgressCase{"DefaultAboutFiftyMegabytes", true, false,
                                                        cli::Console{}.progressFromBytes, false}),
                         [](const ::testing::TestParamInfo<ProgressCase>& info) {
                           return std::string(info.param.name);
                         });

class Progress : public CliTest {};

TEST_F(Progress, RedrawsInPlaceAsThePercentageGrows) {
  const int strokes = 50'000;  // 155,002 lines: three slices of steps
  cli::Console console = FixedConsole();
  console.errIsTerminal = true;
  console.progressFromBytes = 0;

  const CliOutcome outcome = Run({"-"}, Strokes(strokes), console);
  EXPECT_EQ(outcome.exitCode, 0);
  // The figures fit slices of 65,536 lines: one is 42.28% of 155,002 and two are 84.56%, with the
  // fraction cut off. A carriage return starts each redraw, and only the last one ends the line.
  EXPECT_EQ(outcome.err,
            "\rvellicor-cli: <stdin>: 42% of 155002 lines"
            "\rvellicor-cli: <stdin>: 84% of 155002 lines"
            "\rvellicor-cli: <stdin>: 100% of 155002 lines\n");
}

TEST_F(Progress, ErrorMessageStartsOnALineOfItsOwn) {
  cli::Console console = FixedConsole();
  console.errIsTerminal = true;
  console.progressFromBytes = 0;
  const std::string program = Strokes(30'000) + "G00 X5 Y5\n";

  const CliOutcome outcome = Run({"-"}, program, console);
  EXPECT_EQ(outcome.exitCode, 1);
  EXPECT_EQ(outcome.out, "");
  // 93,002 of 93,003 lines are done, which cuts down to 99%. The line end after it keeps the
  // message from running on behind the percentage.
  EXPECT_EQ(outcome.err,
            "\rvellicor-cli: <stdin>: 70% of 93003 lines"
            "\rvellicor-cli: <stdin>: 99% of 93003 lines\n"
            "vellicor-cli: <stdin>:93003: G00 X5 Y5: GOO modulban vez=0\n"
            "vellicor-cli: hint: the program does not seem to follow the Z-up convention (each "
            "stroke opened by \"G00 Z\" and the Z-up text); --z-up sets that text, and --mode "
            "gcode reads any G-code as a machine does\n");
}

}  // namespace
}  // namespace vellicor::testing
