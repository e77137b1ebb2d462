// The check never judges what it cannot read, never crashes on any bytes,
// and never finds a difference between a program and itself.

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "CheckFixtures.h"
#include "gcode/check/CheckSameCut.h"

namespace vellicor::gcode::check {
namespace {

namespace fx = fixtures;

struct RefusalRow {
  const char* Name;
  std::string Input;
  std::string Output;
  std::uint64_t InputLine, OutputLine;
  const char* Says;
};

TEST(CheckRefusalTest, ProgramsItCannotFollowAreDifferencesWithTheReason) {
  const std::string base(fx::kRouter);
  const RefusalRow rows[] = {
      {"ParameterInTheInput", "G21\n#1=5\nG1 X#1\n", base, 2, 0,
       "the input cannot be checked: line 2: parameters"},
      {"SubroutineInTheOutput", base, base + "O100 sub\n", 0, 20,
       "the output cannot be checked: line 20: O-words"},
      {"AxisWordsAfterG80", "G80\nX1 Y1\n", "G80\nX1 Y1\n", 2, 0, "no motion mode"},
      {"ByteOutsideAComment", base, "G21\n\x01\n", 0, 2, "starts no word"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Name);
    const auto result = CheckSameCut(row.Input, row.Output, fx::ZRule(), CheckOptions{});
    EXPECT_FALSE(result.Same);
    ASSERT_EQ(result.Differences.size(), 1u);
    EXPECT_EQ(result.Differences[0].InputLine, row.InputLine);
    EXPECT_EQ(result.Differences[0].OutputLine, row.OutputLine);
    EXPECT_NE(result.Differences[0].Description.find(row.Says), std::string::npos)
        << result.Differences[0].Description;
  }
}

TEST(CheckRefusalTest, ARuleWithoutAConditionVouchesOnlyForAnUnchangedProgram) {
  EXPECT_TRUE(CheckSameCut(fx::kRouter, fx::kRouter, ToolRule{}, CheckOptions{}).Same);
  const std::string changed = std::string(fx::kRouter) + "(added)\n";
  const auto result = CheckSameCut(fx::kRouter, changed, ToolRule{}, CheckOptions{});
  EXPECT_FALSE(result.Same);
  ASSERT_EQ(result.Differences.size(), 1u);
  EXPECT_NE(result.Differences[0].Description.find("no condition"), std::string::npos);
}

TEST(CheckLimitTest, NamesNoMoreThanTheFirstDifferences) {
  // Every hole moved behind a tool change the output added.
  std::string input = "G90\nG0 Z2\n";
  for (int k = 0; k < 40; ++k) {
    input += "G0 X" + std::to_string(k) + " Y0\nG1 Z-1 F100\nG1 X" + std::to_string(k) +
             " Y1\nG0 Z2\n";
  }
  const std::string output = "G90\nT2 M6\n" + input.substr(std::string("G90\n").size());
  CheckOptions options;
  options.MaxDifferences = 10;
  const auto result = CheckSameCut(input, output, fx::ZRule(), options);
  EXPECT_FALSE(result.Same);
  EXPECT_EQ(result.Differences.size(), 10u);
  // Per hole: plunge, cut, lift; and the first move up from a height not
  // yet known, which might cut.
  EXPECT_EQ(result.CuttingMovesCompared, 121u);
}

// Programs of lines of words real files hold, in odd spacing and case;
// hostile ones also hold pieces the check refuses and any bytes at all.
std::string RandomProgram(std::mt19937& random, bool hostile) {
  static const char* const kCodes[] = {
      "G0", "G1", "G2", "G3", "g01", "G00", "M3", "M5", "T2 M6", "G91", "G90", "G91.1",
      "G90.1", "G18", "G17", "G81 R1 Z-2", "G80", "G92 X0", "G28", "M280 P0 S30", "%", "$H",
      "N7", "(c)", "E0", "M0", "G4 P1", "G54",
  };
  static const char* const kLetters[] = {"X", "Y", "Z", "I", "J", "R", "F", "S", "x", "A", "P"};
  static const char* const kNumbers[] = {"1", "-2.5", "0.001", "0", "10", " 3", "30", "90"};
  static const char* const kEnds[] = {"\n", "\r\n", "\r", " ; end\n"};
  static const char* const kRefused[] = {"#", "[", "*", "O1", "X"};
  auto pick = [&](const auto& table) {
    return table[std::uniform_int_distribution<std::size_t>(0, std::size(table) - 1)(random)];
  };
  std::string text;
  const int lines = std::uniform_int_distribution<int>(0, 60)(random);
  for (int line = 0; line < lines; ++line) {
    const int words = std::uniform_int_distribution<int>(0, 4)(random);
    for (int k = 0; k < words; ++k) {
      const int choice = std::uniform_int_distribution<int>(0, 99)(random);
      if (hostile && choice < 4) {
        text += static_cast<char>(std::uniform_int_distribution<int>(0, 255)(random));
      } else if (hostile && choice < 7) {
        text += pick(kRefused);
      } else if (choice < 35) {
        text += pick(kCodes);
      } else {
        text += std::string(pick(kLetters)) + pick(kNumbers);
      }
      text += std::uniform_int_distribution<int>(0, 3)(random) == 0 ? "" : " ";
    }
    text += pick(kEnds);
  }
  return text;
}

TEST(CheckRobustnessTest, AnyProgramIsTheSameAsItselfOrRefused) {
  std::mt19937 random(20261214);
  ToolRule rules[] = {fx::ZRule(), fx::OnOffRule(), fx::PowerRule(), fx::ServoRule(), {}};
  rules[4].RapidIsTravel = true;
  int comparedWithCuts = 0;
  for (int k = 0; k < 400; ++k) {
    const bool hostile = k % 2 == 1;
    const std::string program = RandomProgram(random, hostile);
    const std::string other = RandomProgram(random, hostile);
    for (const auto& rule : rules) {
      for (const bool reversal : {false, true}) {
        CheckOptions options;
        options.ReversalAllowed = reversal;
        const auto self = CheckSameCut(program, program, rule, options);
        if (!self.Same) {
          ASSERT_EQ(self.Differences.size(), 1u) << program;
          EXPECT_NE(self.Differences[0].Description.find("cannot be checked"), std::string::npos)
              << self.Differences[0].Description << "\n" << program;
        } else if (self.CuttingMovesCompared > 0) {
          ++comparedWithCuts;
        }
        const auto cross = CheckSameCut(program, other, rule, options);
        EXPECT_EQ(cross.Same, cross.Differences.empty());
        EXPECT_LE(cross.Differences.size(), options.MaxDifferences);
      }
    }
  }
  // The programs must reach the comparison, not only the refusals.
  EXPECT_GT(comparedWithCuts, 200);
}


// A long stroke of random moves, as lines, for the tests below.
std::vector<std::string> RandomStroke(std::mt19937& random, int moves) {
  std::uniform_int_distribution<int> thousandths(0, 200000);
  auto number = [&] {
    const int value = thousandths(random);
    char text[32];
    std::snprintf(text, sizeof text, "%d.%03d", value / 1000, value % 1000);
    return std::string(text);
  };
  std::vector<std::string> lines;
  for (int k = 0; k < moves; ++k) {
    lines.push_back("G1 X" + number() + " Y" + number());
  }
  return lines;
}

std::string Program(const std::vector<std::string>& stroke) {
  std::string text = "G90\nG0 Z5\nG0 X0 Y0\nG1 Z-1 F300\nG1 X0.5 Y0.5 F900\n";
  for (const auto& line : stroke) {
    text += line + "\n";
  }
  return text + "G0 Z5\nM30\n";
}

// The same stroke drawn from its other end: the same points in the other
// order, from the last back to where the plunge was.
std::string ProgramBackwards(const std::vector<std::string>& stroke) {
  std::string text = "G90\nG0 Z5\nG0 " + stroke.back().substr(3) + "\nG1 Z-1 F300\nG1 F900\n";
  for (auto k = stroke.size() - 1; k > 0; --k) {
    text += stroke[k - 1] + "\n";
  }
  return text + "G1 X0.5 Y0.5\nG1 X0 Y0\nG0 Z5\nM30\n";
}

// Each move's key must tell it from a move one unit of its last decimal away,
// wherever it stands in a long stroke, drawn forwards or backwards.
TEST(CheckKeyTest, EveryMoveOffByOneThousandthIsFound) {
  std::mt19937 random(7);
  const auto stroke = RandomStroke(random, 3000);
  const std::string input = Program(stroke);
  constexpr std::uint64_t kFirstStrokeLine = 6;
  CheckOptions reverse;
  reverse.ReversalAllowed = true;
  ASSERT_TRUE(CheckSameCut(input, input, fx::ZRule(), CheckOptions{}).Same);
  ASSERT_TRUE(CheckSameCut(input, ProgramBackwards(stroke), fx::ZRule(), reverse).Same);
  ASSERT_FALSE(CheckSameCut(input, ProgramBackwards(stroke), fx::ZRule(), CheckOptions{}).Same);

  for (int trial = 0; trial < 60; ++trial) {
    const auto k = std::uniform_int_distribution<std::size_t>(0, stroke.size() - 2)(random);
    auto changed = stroke;
    // "G1 X12.345 Y..." -> "G1 X12.346 Y..." (a last digit of 9 becomes 8).
    auto& digit = changed[k][changed[k].find(' ', 4) - 1];
    digit = digit == '9' ? '8' : static_cast<char>(digit + 1);
    const auto result = CheckSameCut(input, Program(changed), fx::ZRule(), CheckOptions{});
    ASSERT_FALSE(result.Same) << k;
    ASSERT_FALSE(result.Differences.empty());
    EXPECT_EQ(result.Differences.front().InputLine, kFirstStrokeLine + k);
    EXPECT_EQ(result.Differences.front().OutputLine, kFirstStrokeLine + k);
    EXPECT_FALSE(CheckSameCut(input, ProgramBackwards(changed), fx::ZRule(), reverse).Same) << k;
  }
}

}  // namespace

// A torch switched by M3 without any S, a servo or a height the program
// has not set yet: the tool may be down, so the moves are compared as cuts.
TEST(CheckUnknownValuesTest, MovesUnderAnUnsetSwitchAreComparedAsCuts) {
  const std::string plasma =
      "G21\nG90\nM05\nG00 X0 Y0\nM03\nG01 X10 Y0 F2500\nM05\nG00 X20 Y0\nM03\nG01 X30 Y0\nM05\n";
  ToolRule onOff;
  onOff.SpindleOnOff = true;
  const auto same = CheckSameCut(plasma, plasma, onOff, CheckOptions{});
  EXPECT_TRUE(same.Same);
  EXPECT_EQ(same.CuttingMovesCompared, 2u);

  std::string changed = plasma;
  changed.replace(changed.find("X30"), 3, "X31");
  EXPECT_FALSE(CheckSameCut(plasma, changed, onOff, CheckOptions{}).Same);
}

TEST(CheckUnknownValuesTest, HomingNamesItsAxesWithoutValues) {
  const std::string pen = "G21\nG28 X Y\nM280 P0 S90\nG0 X1 Y1\nM280 P0 S30\nG1 X5 Y1 F3000\n";
  ToolRule servo;
  servo.ServoDownValue = 30.0L;
  const auto result = CheckSameCut(pen, pen, servo, CheckOptions{});
  EXPECT_TRUE(result.Same) << (result.Differences.empty() ? "" : result.Differences[0].Description);
  EXPECT_EQ(result.CuttingMovesCompared, 1u);
  const auto bare = CheckSameCut("G0 X\n", "G0 X\n", servo, CheckOptions{});
  EXPECT_FALSE(bare.Same);
}
}  // namespace vellicor::gcode::check
