#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "gcode/read/Interpreter.h"
#include "gcode/read/LineMemo.h"
#include "gcode/read/StrokeBuilder.h"
#include "gcode/read/Words.h"

namespace vellicor::gcode {
namespace {

// Equal down to the bits of every value: a replay that turned -0 into 0 would
// change what the writer prints.
bool SameBits(Extended a, Extended b) { return std::memcmp(&a, &b, 10) == 0; }

void ExpectSameState(const MachineState& want, const MachineState& got, const std::string& line) {
  SCOPED_TRACE(line);
  EXPECT_TRUE(SameBits(want.X, got.X));
  EXPECT_TRUE(SameBits(want.Y, got.Y));
  EXPECT_TRUE(SameBits(want.Z, got.Z));
  EXPECT_TRUE(SameBits(want.Modal.F, got.Modal.F));
  EXPECT_TRUE(SameBits(want.Modal.S, got.Modal.S));
  EXPECT_TRUE(SameBits(want.Modal.Servo, got.Modal.Servo));
  EXPECT_EQ(want, got);
}

// Lines that change every part of the state, signed zeros, positions
// forgotten and set again, and words the stroke builder asks about.
std::vector<std::string> Program() {
  std::vector<std::string> lines = {
      "G21 G90",         "G0 X0 Y0 Z5",        "G0 X-0",          "X0 Y-0.0",
      "G1 Z-1 F300",     "X10 Y10 F-0",        "M3 S1000",        "S0",
      "M280 P0 S-0",     "M300 S30",           "G2 X20 Y10 I5 J0", "G17 G91.1",
      "G92 X1 Y1",       "$H",                 "G0 X5 Y5 ; note", "G0 X6 Y6 M8",
      "G43 H1 Z2",       "G54",                "G1 X1 Y2 E0",     "%",
      "T2 M6",           "G81 X3 Y3 Z-2 R1",   "G80",             "M5",
  };
  // Enough moves to fill several blocks of values.
  for (int k = 0; k < 12000; ++k) {
    lines.push_back("G1 X" + std::to_string(k % 97) + "." + std::to_string(k % 10) + " Y" +
                    std::to_string(k));
  }
  lines.push_back("G0 X-0 Y-0 Z-0");
  return lines;
}

TEST(LineMemo, ReplayGivesBackEveryLinesMeaningBitForBit) {
  const std::vector<std::string> lines = Program();
  std::vector<LineMeaning> meanings;
  std::vector<LineWordFacts> facts;
  LineMemo memo(lines.size());
  MachineState state;
  for (const std::string& line : lines) {
    const Words words = ParseWords(line);
    ASSERT_EQ(words.Problem, nullptr) << line;
    const LineMeaning meaning = Interpret(state, words);
    ASSERT_EQ(meaning.Refusal, nullptr) << line;
    memo.Keep(state, words, meaning);
    meanings.push_back(meaning);
    facts.push_back(WordFactsOf(words));
    state = meaning.After;
  }
  state = MachineState{};
  LineMeaning got;
  LineWordFacts gotFacts;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    memo.Replay(state, got, gotFacts);
    EXPECT_EQ(got.Effects, meanings[i].Effects) << lines[i];
    EXPECT_EQ(got.Barrier, meanings[i].Barrier) << lines[i];
    EXPECT_EQ(gotFacts.Busy, facts[i].Busy) << lines[i];
    EXPECT_EQ(gotFacts.HasF, facts[i].HasF) << lines[i];
    ExpectSameState(meanings[i].After, got.After, lines[i]);
    state = got.After;
  }
}

}  // namespace
}  // namespace vellicor::gcode
