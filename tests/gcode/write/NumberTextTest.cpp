// The numbers the writer adds read back as exactly the value meant, in the
// file's own number of decimals where that is exact; and the line style.

#include <gtest/gtest.h>

#include <string>

#include "gcode/read/Words.h"
#include "gcode/write/NumberText.h"
#include "gcode/write/StyledLine.h"
#include "gcode/write/WriteErrors.h"

namespace vellicor::gcode {
namespace {

Extended Parsed(const char* text) {
  Extended value = 0.0L;
  EXPECT_TRUE(ParseGcodeNumber(text, value)) << text;
  return value;
}

struct NumberCase {
  const char* Read;  // as a file writes it
  int Decimals;      // the file's decimals
  const char* Written;
};

class ExactNumberTextTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(ExactNumberTextTest, WritesTheFilesNumberBack) {
  const NumberCase& c = GetParam();
  const Extended value = Parsed(c.Read);
  const std::string text = ExactNumberText(value, c.Decimals);
  EXPECT_EQ(text, c.Written);
  EXPECT_EQ(Parsed(text.c_str()), value) << "must read back as the same value";
}

INSTANTIATE_TEST_SUITE_P(
    Table, ExactNumberTextTest,
    ::testing::Values(NumberCase{"10.1", 3, "10.100"},          // padded to the file's decimals
                      NumberCase{"0.1", 0, "0.1"},              // never rounded to fewer
                      NumberCase{"-0.0", 2, "0.00"},            // no sign on zero
                      NumberCase{"-3.5", 0, "-3.5"},            //
                      NumberCase{"1.23456789", 3, "1.23456789"},  // more digits where needed
                      NumberCase{"123456.7", 4, "123456.7000"},   //
                      NumberCase{"0.0001", 3, "0.0001"},          //
                      NumberCase{"987654321.123456789", 0, "987654321.123456789"},
                      NumberCase{"25.4", 0, "25.4"}, NumberCase{"3000", 0, "3000"}));

TEST(ExactNumberText, ThrowsRatherThanRoundsAValueNoDecimalHolds) {
  const Extended third = 1.0L / 3.0L;
  EXPECT_FALSE(ShortestDecimal(third, 0));
  EXPECT_THROW(ExactNumberText(third, 3), EWriteNumber);
}

TEST(DecimalArithmetic, CentreSeenFromAnotherPointIsExact) {
  // (0.1 + 0.2) - 0.7 in binary is not -0.4; in decimals it is.
  const auto a = ShortestDecimal(Parsed("0.1"), 0);
  const auto b = ShortestDecimal(Parsed("0.2"), 0);
  const auto c = ShortestDecimal(Parsed("0.7"), 0);
  ASSERT_TRUE(a && b && c);
  const auto centre = DecimalSum(*a, *b);
  ASSERT_TRUE(centre);
  const auto offset = DecimalDifference(*centre, *c);
  ASSERT_TRUE(offset);
  EXPECT_EQ(ExactDecimalText(*offset), "-0.4");
  EXPECT_EQ(DecimalValue(*offset), Parsed("-0.4"));
  // Scales are aligned before adding: 12.5 + 0.125 = 12.625.
  const auto sum = DecimalSum(ExactDecimal{125, 1}, ExactDecimal{125, 3});
  ASSERT_TRUE(sum);
  EXPECT_EQ(ExactDecimalText(*sum), "12.625");
  // Beyond 18 digits there is no exact result, rather than a wrapped one.
  EXPECT_FALSE(DecimalSum(ExactDecimal{999999999999999999LL, 0}, ExactDecimal{1, 0}));
}

struct StyleCase {
  const char* Name;
  WritingStyle Style;
  const char* Line;
};

class StyledLineTest : public ::testing::TestWithParam<StyleCase> {};

TEST_P(StyledLineTest, FollowsTheFilesStyle) {
  const StyleCase& c = GetParam();
  StyledLine line(c.Style);
  line.G(0).Axis('X', Parsed("1.5")).Axis('Y', Parsed("-2")).Value('F', Parsed("1200"));
  line.Comment("(travel)");
  EXPECT_EQ(line.Text(), c.Line);
}

WritingStyle Style(bool lower, bool twoDigit, bool spaces, int decimals, LineEnd end) {
  WritingStyle s;
  s.LowerCase = lower;
  s.TwoDigitG = twoDigit;
  s.Spaces = spaces;
  s.Decimals = static_cast<std::uint8_t>(decimals);
  s.End = end;
  return s;
}

INSTANTIATE_TEST_SUITE_P(
    Table, StyledLineTest,
    ::testing::Values(
        StyleCase{"plain", Style(false, false, true, 3, LineEnd::Lf),
                  "G0 X1.500 Y-2.000 F1200 (travel)\n"},
        StyleCase{"two_digit_crlf", Style(false, true, true, 0, LineEnd::CrLf),
                  "G00 X1.5 Y-2 F1200 (travel)\r\n"},
        StyleCase{"lower_no_spaces_cr", Style(true, false, false, 1, LineEnd::Cr),
                  "g0x1.5y-2.0f1200 (travel)\r"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(StyledLine, DecimalGCodesKeepTheirPoint) {
  const WritingStyle style = Style(false, true, true, 3, LineEnd::Lf);
  EXPECT_EQ(StyledLine(style).G(901).M(30).Text(), "G90.1 M03\n");
}

TEST(CommentsOf, KeepsEveryCommentAndNothingElse) {
  EXPECT_EQ(CommentsOf("G1 X1 (a) Y2 ;b (c)"), "(a) ;b (c)");
  EXPECT_EQ(CommentsOf("G1 X1 (open"), "(open");
  EXPECT_EQ(CommentsOf("G1 X1 Y2"), "");
}

}  // namespace
}  // namespace vellicor::gcode
