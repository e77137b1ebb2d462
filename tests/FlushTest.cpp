#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "EngineFixture.h"

namespace vellicor {
namespace {

using testing::Crlf;
using testing::Open;

struct Start {
  std::string x, y;
};

// One stroke per start point (its Z-up line, its rapid move), then a retract.
std::string Group(const std::vector<Start>& starts, std::string_view end = "G00 Z5.0000") {
  std::string text;
  for (const auto& s : starts) text += Crlf({"G00 Z2.5400", "G00 X" + s.x + " Y" + s.y});
  text += std::string(end) + "\r\n";
  return text;
}

// The start moves in the order they were emitted.
std::vector<std::string> EmittedMoves(const Workspace& ws) {
  std::vector<std::string> moves;
  for (std::size_t i = 0; i < ws.memo4.LineCount(); ++i) {
    const std::string_view line = ws.memo4.Line(i);
    if (line.starts_with("G00 X")) moves.emplace_back(line.substr(4));
  }
  return moves;
}

std::vector<std::string> RunFlush(std::string_view text, Extended curX = 0, Extended curY = 0) {
  Workspace ws;
  Open(ws, text);
  ws.CurX = curX;
  ws.CurY = curY;
  ws.BatchRun();
  return EmittedMoves(ws);
}

using Moves = std::vector<std::string>;

TEST(Flush, NearestFirstFromCurrentPosition) {
  Workspace ws;
  Open(ws, Group({{"50", "50"}, {"10", "10"}, {"55", "55"}}));
  ws.BatchRun();
  EXPECT_EQ(EmittedMoves(ws), (Moves{"X10 Y10", "X50 Y50", "X55 Y55"}));
  EXPECT_EQ(ws.CurX, 55.0L);
  EXPECT_EQ(ws.CurY, 55.0L);
  EXPECT_EQ(ws.ActiveCount, 3);
  EXPECT_EQ(ws.vez, 0);
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(ws.Records[k].Id, 0);
}

TEST(Flush, EqualDistancesGoLowerSlotFirst) {
  EXPECT_EQ(RunFlush(Group({{"0", "5"}, {"5", "0"}, {"-5", "0"}})),
            (Moves{"X0 Y5", "X5 Y0", "X-5 Y0"}));
}

TEST(Flush, RecordAtCurrentPositionIsTakenNext) {
  EXPECT_EQ(RunFlush(Group({{"6", "6"}, {"5", "5"}, {"5", "5"}}), 5, 5),
            (Moves{"X5 Y5", "X5 Y5", "X6 Y6"}));
  EXPECT_EQ(RunFlush(Group({{"6", "6"}, {"5", "5"}, {"9", "9"}, {"5", "5"}}), 0, 0),
            (Moves{"X5 Y5", "X5 Y5", "X6 Y6", "X9 Y9"}));
}

TEST(Flush, RecordWithoutStartMoveComesAfterNearerOnes) {
  Workspace ws;
  Open(ws, Crlf({"G00 Z2.5400", "G01 X1", "G00 Z2.5400", "G00 X9000 Y9000", "G00 Z5"}));
  ws.BatchRun();
  EXPECT_EQ(ws.memo4.Text(), Crlf({"G00 Z2.5400", "G00 X9000 Y9000", "", "G00 Z2.5400", "G01 X1", "", "G00 Z5"}));
  EXPECT_EQ(ws.CurX, 10000.0L);
}

TEST(Flush, SecondGroupContinuesFromFirstGroupsPosition) {
  // The first group ends at (20, 0); from there (30, 0) is nearer than (0, 1).
  const std::string text = Group({{"20", "0"}}) + Group({{"0", "1"}, {"30", "0"}});
  EXPECT_EQ(RunFlush(text), (Moves{"X20 Y0", "X30 Y0", "X0 Y1"}));
  // After a return to the origin the second group starts from (0, 0).
  const std::string back = Group({{"20", "0"}}) + "G00 X0.0000 Y0.0000\r\n" +
                           Group({{"30", "0"}, {"0", "1"}});
  EXPECT_EQ(RunFlush(back), (Moves{"X20 Y0", "X0.0000 Y0.0000", "X0 Y1", "X30 Y0"}));
}

TEST(Flush, ForeignLineEndsGroupAndFollowsIt) {
  Workspace ws;
  Open(ws, Crlf({"G00 Z2.5400", "G00 X9 Y9", "G00 Z2.5400", "G00 X1 Y1", "M05", "G00 Z2.5400",
                 "G00 X3 Y3", "G00 Z5"}));
  ws.BatchRun();
  EXPECT_EQ(ws.memo4.Text(), Crlf({"G00 Z2.5400", "G00 X1 Y1", "", "G00 Z2.5400", "G00 X9 Y9", "",
                                   "M05", "G00 Z2.5400", "G00 X3 Y3", "", "G00 Z5"}));
}

TEST(Flush, OrderDependsOnlyOnStartPoints) {
  Workspace ws;
  Open(ws, Crlf({"G00 Z2.5400", "G00 X2 Y0", "G01 X100 Y100", "G01 X200 Y200", "G00 Z2.5400",
                 "G00 X1 Y0", "G00 Z5"}));
  ws.BatchRun();
  EXPECT_EQ(EmittedMoves(ws), (Moves{"X1 Y0", "X2 Y0"}));
}

TEST(Flush, HugeCoordinatesOverflowingDistancesStillOrder) {
  // Both distances overflow to infinity; the lower slot wins as in any tie.
  EXPECT_EQ(RunFlush(Group({{"1E4930", "0"}, {"-1E4930", "0"}, {"1", "1"}})),
            (Moves{"X1 Y1", "X1E4930 Y0", "X-1E4930 Y0"}));
}

// Distances that are equal in exact arithmetic are decided by how 80-bit
// rounding falls. From (-6.698, -0.279) the records at (-9.758, 7.716) and
// (1.297, 2.781) are exactly as far (one is the other turned by 90 degrees);
// in extended arithmetic the second is nearer, in double the first would be.
TEST(Flush, ExtendedRoundingDecidesExactTies) {
  EXPECT_EQ(RunFlush(Group({{"-9.758", "7.716"}, {"1.297", "2.781"}}), -6.698L, -0.279L),
            (Moves{"X1.297 Y2.781", "X-9.758 Y7.716"}));
}

TEST(Flush, NothingLiveAppendsNothing) {
  Workspace ws;
  Open(ws, Crlf({"G00 Z5.0000"}));
  ws.BatchRun();
  EXPECT_EQ(ws.memo4.Text(), Crlf({"G00 Z5.0000"}));
  EXPECT_EQ(ws.ActiveCount, 0);
}

TEST(Flush, EmptyRecordTextAddsOneEmptyLine) {
  Workspace ws;
  ws.ResetWorkspace();
  ws.OpenSlot();  // a slot whose text was never stored
  ws.FlushRecords();
  EXPECT_EQ(ws.memo4.Text(), "\r\n");
}

}  // namespace
}  // namespace vellicor
