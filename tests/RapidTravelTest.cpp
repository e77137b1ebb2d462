/*
 * Checks the measuring of rapid travel, the sum of the XY distances covered in rapid mode from a
 * start at the origin. MeasureRapidTravel takes a whole program, while RapidTravel is fed line by
 * line and carries position and motion mode from one line to the next, so the order of lines
 * matters. A table covers how lines are read, and the tests after it cover feeding single lines,
 * overflow, and a program measured before and after a run of the optimizer.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "EngineFixture.h"
#include "core/RapidTravel.h"

namespace vellicor {
namespace {

struct TravelCase {
  const char* name;
  std::string program;  // lines separated by LF
  Extended length;

  // GoogleTest finds this by its name and prints the case's name instead of its members.
  friend void PrintTo(const TravelCase& c, std::ostream* os) { *os << c.name; }
};

// Feed moves add no length but do move the position: after G00 to (3,4) and G01 to (6,8), a G00 to
// (9,12) adds 5 and not 10. A line that is left out changes neither position nor mode, so the
// unreadable G01 line in "UnreadableLineKeepsMode" leaves the next line a rapid move.
class Travel : public ::testing::TestWithParam<TravelCase> {};

TEST_P(Travel, MeasuresRapidXYDistance) {
  EXPECT_EQ(MeasureRapidTravel(GetParam().program), GetParam().length);
}

// With 5000 nines behind a 1, a number is far beyond what Extended can hold.
std::string Digits(std::size_t n) { return std::string(n, '9'); }

// Distances are 3-4-5 triangles, so every expected sum is exact.
INSTANTIATE_TEST_SUITE_P(
    RapidTravel, Travel,
    ::testing::Values(
        TravelCase{"Empty", "", 0}, TravelCase{"OneRapidFromOrigin", "G00 X3 Y4", 5},
        TravelCase{"SingleDigitCode", "G0 X3 Y4", 5},
        TravelCase{"LowerCaseAndBlanks", "g 0 0 x 3 . 0 y 4", 5},
        TravelCase{"MissingAxisKeepsItsValue", "G00 X3 Y4\nG00 Y0\nG00 X0", 5 + 4 + 3},
        TravelCase{"FeedMovesShiftTheStartOfTheNextRapid", "G00 X3 Y4\nG01 X6 Y8\nG00 X9 Y12",
                   5 + 5},
        TravelCase{"ArcEndPointCountsAsPosition", "G02 X3 Y4 I1 J1\nG00 X0 Y0", 5},
        TravelCase{"RapidModeLastsUntilChanged", "G00 Z5\nX3 Y4\nG01\nX6 Y8", 5},
        TravelCase{"MovesBeforeAnyMotionCodeDoNotCount", "X3 Y4\nG00 X6 Y8", 5},
        TravelCase{"LastMotionCodeOnALineWins", "G01 G00 X3 Y4\nG00 G01 X0 Y0", 5},
        TravelCase{"ZOnlyRapidAddsNothing", "G00 X3 Y4\nG00 Z2.5400\nG00 Z5", 5},
        TravelCase{"RepeatedPositionAddsNothing", "G00 X3 Y4\nG00 X3 Y4", 5},
        TravelCase{"OtherWordsAreRead", "N10 G90 G00 X3 Y4 F100 S255 M03 T1 E2", 5},
        TravelCase{"SignsAndBareDecimalPoints", "G00 X-3. Y+4\nG00 X-.0 Y.0", 5 + 5},
        TravelCase{"CommentsAreDropped", "G00 X3 Y4 (X100 Y100)\n(G00 X9 Y9)\nG00 X0 Y0 ; X77",
                   5 + 5},
        TravelCase{"UnclosedCommentRunsToLineEnd", "G00 X3 Y4 (note X100", 5},
        TravelCase{"PercentAndEmptyLinesAreLeftOut", "%\n\nG00 X3 Y4\n%", 5},
        TravelCase{"CommaMarkLeavesLineOut", "G00 X30,5 Y40\nG00 X3 Y4", 5},
        TravelCase{"LetterWithoutNumberLeavesLineOut", "G00 X3 Y\nG00 X3 Y4", 5},
        TravelCase{"UnreadableLineKeepsMode", "G00\nG01 X3 Y4 $\nX3 Y4", 5},
        TravelCase{"OutOfRangeNumberLeavesLineOut", "G00 X1" + Digits(5000) + " Y0\nG00 X3 Y4", 5},
        TravelCase{"OnlyGXAndYNumbersMustBeInRange", "G00 X3 Y4 F1" + Digits(5000), 5},
        TravelCase{"OffsetAndHomeCodesAreLeftOut", "G92 X100 Y100\nG00 X3 Y4\nG28 X0 Y0\nG00 X0 Y0",
                   5 + 5},
        TravelCase{"EveryLineEndSeparates", "G00 X3 Y4\r\nG00 X0 Y0\rG00 X3 Y4\nG00 X0 Y0", 20},
        TravelCase{"NoFinalLineBreakNeeded", "G00 X3 Y4\nG00 X6 Y8", 10},
        TravelCase{"LoneCrEndsALineToo", "G00 X3 Y4\r\rG00 X0 Y0\r\r\nG00 X3 Y4\r", 15},
        // G1.5 is no motion code, so the rapid mode goes on; G-0 and G0.0 are G0.
        TravelCase{"CodesCompareAsNumbers", "G0.0 X3 Y4\nG1.5 X0 Y0\nG01 X3 Y4\nG-0 X0 Y0", 15},
        // Too many decimals for the short road of the conversion, which must
        // give the same values.
        TravelCase{"LongNumbersReadAlike",
                   "G00 X3.000000000000000000000000000000 Y4\n"
                   "G1.00000000000000000000000000000000 X0 Y0.000000000000000000000000000000\n"
                   "G00.0000000000000000000000000000000 X0000000000000000000000000003 Y4",
                   10}),
    [](const ::testing::TestParamInfo<TravelCase>& info) { return std::string(info.param.name); });

TEST(RapidTravelLine, LineByLineEqualsWholeText) {
  RapidTravel travel;
  for (const char* line : {"G21", "G00 Z2.5400", "G00 X50.0000 Y50.0000", "G01 X60 Y50",
                           "G00 Z2.5400", "G00 X10 Y10", "G00 Z5"}) {
    travel.AddLine(line);
  }
  // The first rapid goes from (0,0) to (50,50). The feed move then ends at (60,50), so the second
  // one, to (10,10), covers 50 by 40. The Z moves add nothing.
  EXPECT_EQ(travel.Length(), std::hypot(50.0L, 50.0L) + std::hypot(50.0L, 40.0L));
}

TEST(RapidTravelLine, DistanceBeyondRangeGivesInfinityNotAFailure) {
  const std::string tenTo4932 = "1" + std::string(4932, '0');  // just inside the range
  // Both coordinates convert, so neither line is left out. The way from 1E4932 to -1E4932 is
  // 2E4932, though, which is past the largest Extended, and the sum becomes infinity.
  EXPECT_EQ(MeasureRapidTravel("G00 X" + tenTo4932 + " Y0\nG00 X-" + tenTo4932 + " Y0"), HUGE_VALL);
}

// What the optimizer is for: the reordered program travels less.
TEST(RapidTravelLine, OptimizingShortensTheTravel) {
  const std::string program = testing::Crlf({"G00 Z2.5400", "G00 X50 Y0", "G01 X50 Y10",  //
                                             "G00 Z2.5400", "G00 X3 Y4", "G01 X3 Y0",     //
                                             "G00 Z5", "G00 X0.0000 Y0.0000"});
  // The strokes start at (50,0) and (3,4). The second lies 5 from the origin and the first 50, so
  // they change places. Each stroke keeps its own feed move, so the way between them now runs from
  // (3,0) to (50,0).
  const std::string optimized = testing::Optimized(program);
  // Before: (0,0)->(50,0) 50, (50,10)->(3,4) hypot(47,6), back to origin 3.
  EXPECT_EQ(MeasureRapidTravel(program), 50 + std::hypot(47.0L, 6.0L) + 3);
  // After: (0,0)->(3,4) 5, (3,0)->(50,0) 47, back to origin hypot(50,10).
  EXPECT_EQ(MeasureRapidTravel(optimized), 5 + 47 + std::hypot(50.0L, 10.0L));
}

}  // namespace
}  // namespace vellicor
