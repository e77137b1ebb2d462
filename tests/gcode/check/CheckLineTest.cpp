// The check's own line reading: the spellings controllers accept, and the
// lines it must refuse rather than guess.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "gcode/check/CheckLine.h"

namespace vellicor::gcode::check {
namespace {

// Words as "G38.2 X-3.5": codes with their decimal, other values as %g;
// a number that is no code shows as "G?". Values go through double: not
// every C library prints a long double.
std::string Render(const CheckLine& line) {
  std::string text;
  for (const auto& word : line.Words) {
    if (!text.empty()) {
      text += ' ';
    }
    text += word.Letter;
    char number[64];
    if (word.Letter == 'G' || word.Letter == 'M') {
      if (word.Code < 0) {
        std::snprintf(number, sizeof number, "?");
      } else if (word.Code % 10 != 0) {
        std::snprintf(number, sizeof number, "%d.%d", word.Code / 10, word.Code % 10);
      } else {
        std::snprintf(number, sizeof number, "%d", word.Code / 10);
      }
    } else {
      std::snprintf(number, sizeof number, "%g", static_cast<double>(word.Value));
    }
    text += number;
  }
  return text;
}

struct LineRow {
  const char* Name;
  std::string_view Text;
  CheckLineKind Kind;
  const char* Words;
  bool HasComment;
};

const LineRow kLines[] = {
    {"NoBlanks", "G0X1Y2", CheckLineKind::Words, "G0 X1 Y2", false},
    {"BlanksAfterLettersAndSigns", "G00 X -3.5 Y 7", CheckLineKind::Words, "G0 X-3.5 Y7", false},
    {"LowerCase", "g1 x1", CheckLineKind::Words, "G1 X1", false},
    {"BlankInsideANumber", "X1 0.5", CheckLineKind::Words, "X10.5", false},
    {"NegativeZeroIsZero", "X-0.000", CheckLineKind::Words, "X0", false},
    {"LineNumberAndBothComments", "N10 G1 X1.5 (cut) Y2 ; rest", CheckLineKind::Words,
     "N10 G1 X1.5 Y2", true},
    {"UnclosedComment", "(unclosed G1 X5", CheckLineKind::Words, "", true},
    {"HighBytesInAComment", "(caf\xC3\xA9) M5", CheckLineKind::Words, "M5", true},
    {"BlockDelete", "/G1 X1", CheckLineKind::Words, "G1 X1", false},
    {"CodesWithADecimal", "G38.2 G90.1 M3", CheckLineKind::Words, "G38.2 G90.1 M3", false},
    {"NoSuchCode", "G1.25 M-3", CheckLineKind::Words, "G? M?", false},
    {"PercentWithText", "% program 1", CheckLineKind::Percent, "", false},
    {"GrblSetting", "$H", CheckLineKind::Dollar, "", false},
    {"OnlyBlanksAndTabs", " \t ", CheckLineKind::Blank, "", false},
    {"Parameter", "G1 X#1", CheckLineKind::Unreadable, "", false},
    {"Expression", "G1 X[1+2]", CheckLineKind::Unreadable, "", false},
    {"Checksum", "N3 G1 X1*57", CheckLineKind::Unreadable, "", false},
    {"TwoDecimalPoints", "G1 X1.2.3", CheckLineKind::Unreadable, "", false},
    {"LetterWithoutNumber", "G1 X", CheckLineKind::Unreadable, "", false},
    // Marlin and grbl name the axes to home without numbers; elsewhere a
    // bare axis is unreadable.
    {"HomingNamesBareAxes", "G28 X Y", CheckLineKind::Words, "G28", false},
    {"BareAxisOutsideHoming", "G0 X Y1", CheckLineKind::Unreadable, "", false},
    {"HighBytesOutsideAComment", "G1 X1 \xC3\xA9", CheckLineKind::Unreadable, "", false},
    {"NulByte", std::string_view("G1\0X1", 5), CheckLineKind::Unreadable, "", false},
    {"SubroutineWord", "O100 sub", CheckLineKind::Unreadable, "", false},
};

class CheckLineTest : public ::testing::TestWithParam<LineRow> {};

TEST_P(CheckLineTest, ReadsTheLine) {
  const auto& row = GetParam();
  CheckLine line;
  ReadCheckLine(row.Text, line);
  EXPECT_EQ(line.Kind, row.Kind);
  EXPECT_EQ(Render(line), row.Words);
  EXPECT_EQ(line.HasComment, row.HasComment);
  EXPECT_EQ(line.Reason.empty(), row.Kind != CheckLineKind::Unreadable) << line.Reason;
}

INSTANTIATE_TEST_SUITE_P(Lines, CheckLineTest, ::testing::ValuesIn(kLines),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(CheckLineNumbersTest, SameDecimalValueSameNumber) {
  CheckLine a, b;
  ReadCheckLine("X1.50 Y0012.250000", a);
  ReadCheckLine("X1.5 Y12.25", b);
  ASSERT_EQ(a.Words.size(), 2u);
  ASSERT_EQ(b.Words.size(), 2u);
  EXPECT_EQ(a.Words[0].Value, b.Words[0].Value);
  EXPECT_EQ(a.Words[1].Value, b.Words[1].Value);
  EXPECT_EQ(a.Words[1].Decimals, 6);
  // One unit in the last of many decimals still differs.
  ReadCheckLine("X0.12345678901234567 Y0.12345678901234568", a);
  EXPECT_NE(a.Words[0].Value, a.Words[1].Value);
}

TEST(CheckLineNumbersTest, HugeNumbersAreRefusedNotInfinite) {
  CheckLine line;
  ReadCheckLine("X1" + std::string(5000, '0'), line);
  EXPECT_EQ(line.Kind, CheckLineKind::Unreadable);
  ReadCheckLine("X1" + std::string(300, '0'), line);
  EXPECT_EQ(line.Kind, CheckLineKind::Words);
  ReadCheckLine("X0." + std::string(5000, '0') + "1", line);
  ASSERT_EQ(line.Kind, CheckLineKind::Words);
  EXPECT_EQ(line.Words[0].Value, 0.0L);
}

}  // namespace
}  // namespace vellicor::gcode::check
