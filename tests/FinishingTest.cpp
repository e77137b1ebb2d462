/*
 * Runs whole programs through a Workspace and checks what the batch run and the finishing step
 * leave behind. BatchRun moves lines from RichEdit1 to memo4, with strokes reordered and an empty
 * line after each one. FinishOutput then emits a record that is still open, sweeps empty lines out
 * of memo4 and writes a two-line summary to Memo3. RunCommands returns the text as it stands after
 * both.
 */
#include <gtest/gtest.h>

#include <string>

#include "EngineFixture.h"

namespace vellicor {
namespace {

using testing::Crlf;
using testing::Open;
using testing::RunCommands;

// Strokes start at 30, 10 and 20 on the diagonal. Going to the nearest each time from the origin
// gives 10, 20, 30, so input order and output order differ.
const std::string kThreeStrokes =
    Crlf({"G21", "G90", "G00 Z2.5400", "G00 X30 Y30", "G01 Z-1", "G00 Z2.5400", "G00 X10 Y10",
          "G01 Z-1", "G00 Z2.5400", "G00 X20 Y20", "G01 Z-1", "G00 Z5", "M30"});

TEST(BatchRun, LeavesEmptyLineAfterEachRecord) {
  Workspace ws;
  Open(ws, kThreeStrokes);
  ws.BatchRun();
  EXPECT_EQ(ws.memo4.Text(),
            Crlf({"G21", "G90", "G00 Z2.5400", "G00 X10 Y10", "G01 Z-1", "", "G00 Z2.5400",
                  "G00 X20 Y20", "G01 Z-1", "", "G00 Z2.5400", "G00 X30 Y30", "G01 Z-1", "",
                  "G00 Z5", "M30"}));
  EXPECT_TRUE(ws.RichEdit1.Empty());
}

TEST(FinishOutput, RemovesEmptyLinesAndWritesSummary) {
  Workspace ws;
  EXPECT_EQ(RunCommands(ws, kThreeStrokes),
            Crlf({"G21", "G90", "G00 Z2.5400", "G00 X10 Y10", "G01 Z-1", "G00 Z2.5400",
                  "G00 X20 Y20", "G01 Z-1", "G00 Z2.5400", "G00 X30 Y30", "G01 Z-1", "G00 Z5",
                  "M30"}));
  EXPECT_EQ(ws.Memo3.Text(), "Full optimization\r\r\r\nnumbers of recors: 3\r\n");
  // Two lines, not four: the extra CRs belong to the first line, because a CR alone does not end a
  // line in a pane.
  EXPECT_EQ(ws.Memo3.LineCount(), 2u);
}

// Text of memo4 before and after FinishOutput.
struct SweepCase {
  const char* name;
  std::string before;
  std::string after;
};

class Sweep : public ::testing::TestWithParam<SweepCase> {};

// Fills memo4 directly and runs no input, so only the sweep in FinishOutput is at work.
TEST_P(Sweep, MatchesDeletingEmptyLinesFromTheTop) {
  Workspace ws;
  ws.memo4.SetText(GetParam().before);
  ws.FinishOutput();
  EXPECT_EQ(ws.memo4.Text(), GetParam().after);
}

std::string Repeat(std::string_view s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// A line holding a single CR counts as text and stays, and a last line without a break gets none.
// In the case of 25 empty lines, 25 - 21 = 4 remain, and the single empty line before C remains
// too, since the stop ends the whole sweep and not just that run.
INSTANTIATE_TEST_SUITE_P(
    FinishOutput, Sweep,
    ::testing::Values(
        SweepCase{"Empty", "", ""},
        SweepCase{"TwoEmptyInARow", Crlf({"A", "", "", "B"}), Crlf({"A", "B"})},
        SweepCase{"LeadingEmpty", Crlf({"", "A"}), Crlf({"A"})},
        SweepCase{"OnlyEmpty", Crlf({"", "", ""}), ""},
        SweepCase{"LastLineWithoutBreak", "A\r\n\r\nB", "A\r\nB"},
        SweepCase{"LoneCrIsNotEmpty", "\r\r\n\r\nA\r\n", "\r\r\nA\r\n"},
        SweepCase{"TwentyEmptyAllGo", "A\r\n" + Repeat("\r\n", 20) + "B\r\n\r\nC\r\n", "A\r\nB\r\nC\r\n"},
        // A run of 21 or more stops the sweep after deleting 21 of them.
        SweepCase{"TwentyFiveKeepsFour", "A\r\n" + Repeat("\r\n", 25) + "B\r\n\r\nC\r\n",
                  "A\r\n" + Repeat("\r\n", 4) + "B\r\n\r\nC\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// The first G00 Z5 flushes two records and the second flushes one, so the summary says 1, not 3.
TEST(FinishOutput, SummaryCountsOnlyTheLastFlush) {
  Workspace ws;
  RunCommands(ws, Crlf({"G00 Z2.5400", "G00 X1 Y1", "G00 Z2.5400", "G00 X2 Y2", "G00 Z5",
                     "G00 Z2.5400", "G00 X3 Y3", "G00 Z5"}));
  EXPECT_EQ(ws.Memo3.Line(1), "numbers of recors: 1");
}

TEST(FinishOutput, OpenRecordIsEmittedBeforeSummary) {
  Workspace ws;
  Open(ws, Crlf({"G00 Z2.5400", "G00 X1 Y1", "G01 Z-1", "M30"}));
  // Three steps open a record and take its start move and feed, leaving M30 unread. The record is
  // then flushed before the sweep, as its trailing empty line is gone from the result.
  ws.LineStep();
  ws.LineStep();
  ws.LineStep();
  ws.FinishOutput();
  EXPECT_EQ(ws.memo4.Text(), Crlf({"G00 Z2.5400", "G00 X1 Y1", "G01 Z-1"}));
  EXPECT_EQ(ws.Memo3.Text(), "Full optimization\r\r\r\nnumbers of recors: 1\r\n");
  EXPECT_EQ(ws.vez, 0);
  EXPECT_EQ(ws.RichEdit1.Text(), Crlf({"M30"}));  // the input is left as it was
}

// No retract or foreign line closes the group here, so the strokes come out only if the end of the
// run flushes them.
TEST(BatchRun, StrokesAtEndOfInputAreEmitted) {
  Workspace ws;
  EXPECT_EQ(RunCommands(ws, Crlf({"G21", "G00 Z2.5400", "G00 X9 Y9", "G00 Z2.5400", "G00 X1 Y1"})),
            Crlf({"G21", "G00 Z2.5400", "G00 X1 Y1", "G00 Z2.5400", "G00 X9 Y9"}));
  EXPECT_EQ(ws.Memo3.Line(1), "numbers of recors: 2");
}

TEST(BatchRun, ForeignLineInsideGroupNeedsNoSecondPress) {
  Workspace ws;
  Open(ws, Crlf({"G00 Z2.5400", "G00 X1 Y1", "M08", "G00 Z2.5400", "G00 X2 Y2", "G00 Z5", "M30"}));
  ws.BatchRun();
  EXPECT_TRUE(ws.RichEdit1.Empty());
  // Three lines for each of the two records with its empty line, then M08, G00 Z5 and M30: 3 + 3 +
  // 3 = 9. M08 first ends the group while staying in the input, and the run must go on to step it
  // again.
  EXPECT_EQ(ws.memo4.LineCount(), 9u);
}

TEST(BatchRun, StopsAtG00ErrorAndStaysStoppedUntilReset) {
  Workspace ws;
  int shown = 0;
  ws.OnG00Error = [&] { ++shown; };
  Open(ws, Crlf({"G21", "G00 X5 Y5", "G00 Z2.5400", "G00 X1 Y1"}));
  ws.BatchRun();
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(ws.memo4.Text(), Crlf({"G21"}));
  // The offending G00 X5 Y5 is not consumed, so it and the two lines after it remain.
  EXPECT_EQ(ws.RichEdit1.LineCount(), 3u);
  ws.BatchRun();  // returns at once, without a step
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(ws.RichEdit1.LineCount(), 3u);
  ws.LineStep();  // stepping by hand still works, and meets the line again
  EXPECT_EQ(shown, 2);
  // Loading new input clears the stop, and the old output with it, so the next run starts afresh.
  Open(ws, Crlf({"G21"}));
  ws.BatchRun();
  EXPECT_EQ(ws.StopFlag, 0);
  EXPECT_EQ(ws.memo4.Text(), Crlf({"G21"}));
}

TEST(BatchRun, EmptyInputDoesNothing) {
  Workspace ws;
  EXPECT_EQ(RunCommands(ws, ""), "");
  // The summary is written even when there was nothing to flush.
  EXPECT_EQ(ws.Memo3.Line(1), "numbers of recors: 0");
}

}  // namespace
}  // namespace vellicor
