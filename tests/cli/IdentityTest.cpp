// vellicor-cli writes exactly what the window's commands give for the same
// input and Z-up text (open, execute, and clear and finish unless
// --no-finish), and refuses, writing nothing, exactly the inputs on which the
// commands meet the G00 error or a number that does not convert. The
// commands are driven one by one here, not through the entry point the CLI
// uses, so that the entry point is checked against them.

#include <random>
#include <string>
#include <vector>

#include "CliFixture.h"
#include "EngineFixture.h"
#include "core/Errors.h"

namespace vellicor::testing {
namespace {

struct RoadResult {
  bool rejected = false;
  std::string output;
};

RoadResult EngineRoad(const std::string& bytes, const std::string& zUp, bool finish) {
  Workspace ws;
  ws.Edit3.SetText(zUp);
  RoadResult result;
  try {
    if (finish) {
      result.output = RunCommands(ws, bytes);
    } else {
      Open(ws, bytes);
      ws.BatchRun();
      result.output = ws.memo4.Text();
    }
  } catch (const EConvertError&) {
    result.rejected = true;
  }
  if (ws.StopFlag == 1) result.rejected = true;
  if (result.rejected) result.output.clear();
  return result;
}

// Programs shaped like plotter output, with the faults users make: rapid
// moves outside strokes, feed rates on rapid moves, foreign lines inside
// strokes, every kind of line end.
class ProgramGenerator {
 public:
  // Without faults, no program is rejected.
  ProgramGenerator(unsigned seed, bool faults) : rng_(seed), faults_(faults) {}

  std::string Make(int strokes) {
    std::vector<std::string> lines{"%", "G21", "G90"};
    for (int s = 0; s < strokes; ++s) {
      switch (Pick(0, 19)) {
        case 0:
          lines.push_back("G00 Z5.0000");
          break;  // retract
        case 1:
          lines.push_back("M05");
          break;  // foreign line
        case 2:
          lines.push_back("G00 X0.0000 Y0.0000");
          break;  // return to origin
        case 3:   // the G00 error, unless a stroke is open
          if (faults_) lines.push_back("G00 X" + Coord() + " Y" + Coord());
          break;
        case 4:
          lines.push_back("");
          break;
        default:
          Stroke(lines);
          break;
      }
    }
    lines.insert(lines.end(), {"G00 Z5.0000", "G00 X0.0000 Y0.0000", "M30", "%"});
    return Join(lines);
  }

 private:
  int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

  // A small set of coordinates, so that equal distances are common.
  std::string Coord() {
    static const char* kCoords[] = {"0",     "1.5", "2.54", "10",     "10.0001",
                                    "-3.25", "0.1", "7",    "12.3456"};
    return kCoords[Pick(0, 8)];
  }

  void Stroke(std::vector<std::string>& lines) {
    // "G00 Z2.54" is a retract by its text, so the stroke's rapid move after it is the G00 error.
    lines.push_back(faults_ && Pick(0, 9) == 0 ? "G00 Z2.54" : "G00 Z2.5400");
    lines.push_back(faults_ && Pick(0, 29) == 0 ? "G00 X1.5 Y2.5 F100"
                                                : "G00 X" + Coord() + " Y" + Coord());
    lines.push_back("G01 Z-0.1000 F100");
    for (int i = Pick(0, 3); i > 0; --i)
      lines.push_back("G01 X" + Coord() + " Y" + Coord() + " F400");
    if (Pick(0, 5) == 0) lines.push_back("G02 X" + Coord() + " Y" + Coord() + " I1 J0");
    if (Pick(0, 9) == 0) lines.push_back("(pen change)");
  }

  std::string Join(const std::vector<std::string>& lines) {
    static const char* kEnds[] = {"\n", "\r\n", "\r"};
    const int fileEnd = Pick(0, 3);  // 3: a different end on every line
    std::string text;
    for (const auto& line : lines) text += line + kEnds[fileEnd == 3 ? Pick(0, 2) : fileEnd];
    if (Pick(0, 4) == 0) text.erase(text.find_last_not_of("\r\n") + 1);  // no final line end
    return text;
  }

  std::mt19937 rng_;
  bool faults_;
};

class Identity : public CliTest {};

TEST_F(Identity, ExampleEqualsEngineRoad) {
  WriteBytes("drawing.gcode", ExampleInput());
  const CliOutcome outcome = Run({"drawing.gcode"});
  ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
  EXPECT_EQ(outcome.out, EngineRoad(ExampleInput(), "2.5400", true).output);
}

TEST_F(Identity, GeneratedProgramsEqualEngineRoad) {
  static const char* kZUps[] = {"2.5400", "2.54", "5.0000"};
  int rejected = 0;
  for (unsigned seed = 1; seed <= 300; ++seed) {
    ProgramGenerator generator(seed, true);
    const std::string program = generator.Make(1 + static_cast<int>(seed % 40));
    const std::string zUp = kZUps[seed % 3];
    const bool finish = seed % 4 != 0;
    // Every other program takes the sliced run that shows progress.
    cli::Console console = FixedConsole();
    console.errIsTerminal = seed % 2 == 0;
    console.progressFromBytes = 0;

    std::vector<std::string> args{"--z-up", zUp, "-"};
    if (!finish) args.insert(args.begin(), "--no-finish");
    const CliOutcome outcome = Run(args, program, console);
    const RoadResult road = EngineRoad(program, zUp, finish);

    SCOPED_TRACE("seed " + std::to_string(seed) + ", stderr: " + outcome.err);
    EXPECT_EQ(outcome.exitCode, road.rejected ? 1 : 0);
    EXPECT_EQ(outcome.out, road.output);
    if (road.rejected) ++rejected;
  }
  // Both kinds of outcome must have been compared.
  EXPECT_GT(rejected, 0);
  EXPECT_LT(rejected, 300);
}

TEST_F(Identity, ProgramLongerThanOneProgressSliceEqualsEngineRoad) {
  ProgramGenerator generator(7, false);
  std::string program;
  while (program.size() < 4'000'000) program += generator.Make(200) + "\n";
  cli::Console console = FixedConsole();
  console.errIsTerminal = true;
  console.progressFromBytes = 0;

  const CliOutcome outcome = Run({"-"}, program, console);
  ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
  EXPECT_EQ(outcome.out, EngineRoad(program, "2.5400", true).output);
}

}  // namespace
}  // namespace vellicor::testing
