/*
 * Steps a Workspace through short programs and checks the records, panes and flags left behind.
 * LineStep takes the top line of RichEdit1; a Z-up line opens a record, whose lines gather in
 * Memo3 and whose start point comes from its rapid moves. Another Z-up line stores that text and
 * opens the next slot, while a G00 to a different Z sends the records to memo4, nearest first,
 * followed by itself. A line that fails stays at the top of RichEdit1, so a further step meets it
 * again.
 */
#include <gtest/gtest.h>

#include <string>

#include "EngineFixture.h"
#include "core/Errors.h"

namespace vellicor {
namespace {

using testing::Crlf;
using testing::Open;

// Runs `steps` steps (all when 0) of the given lines on a freshly opened file.
void Steps(Workspace& ws, std::string_view text, int steps = 0) {
  Open(ws, text);
  // Steps take lines out of RichEdit1, so the count is read once, before the first of them.
  if (steps == 0) steps = static_cast<int>(ws.RichEdit1.LineCount());
  for (int i = 0; i < steps; ++i) ws.LineStep();
}

TEST(RecordCollection, StartPointComesFromLastRapidMove) {
  Workspace ws;
  Steps(ws, Crlf({"G00 Z2.5400", "G00 X1 Y2", "G01 Z-1", "G00 X3.5 Y4.25"}));
  ASSERT_EQ(ws.RecordCount, 1);
  // Records are counted from 1; slot 0 exists even when RecordCount is 0.
  EXPECT_EQ(ws.Records[1].Id, 1);
  EXPECT_EQ(ws.Records[1].X, 3.5L);
  EXPECT_EQ(ws.Records[1].Y, 4.25L);
  // vez grows by one with each line taken into the group, starting with the Z-up line.
  EXPECT_EQ(ws.vez, 4);
  EXPECT_EQ(ws.Memo3.Text(), Crlf({"G00 Z2.5400", "G00 X1 Y2", "G01 Z-1", "G00 X3.5 Y4.25"}));
}

TEST(RecordCollection, NextZUpStoresTextAndOpensNextSlot) {
  Workspace ws;
  Steps(ws, Crlf({"G00 Z2.5400", "G00 Z2.5400", "G00 X7 Y8"}));
  ASSERT_EQ(ws.RecordCount, 2);
  EXPECT_EQ(ws.Records[1].Text, Crlf({"G00 Z2.5400"}));
  // 10000 is what X and Y hold until a rapid move sets them; the first group had none.
  EXPECT_EQ(ws.Records[1].X, 10000.0L);
  EXPECT_EQ(ws.Records[1].Y, 10000.0L);
  EXPECT_EQ(ws.Records[2].X, 7.0L);
  EXPECT_EQ(ws.Records[2].Text, "");  // not stored until the group ends
}

struct StartPointCase {
  const char* line;
  Extended x, y;
};

class StartPoint : public ::testing::TestWithParam<StartPointCase> {};

TEST_P(StartPoint, ParsesXAndYTexts) {
  Workspace ws;
  Steps(ws, Crlf({"G00 Z2.5400", GetParam().line}));
  EXPECT_EQ(ws.Records[1].X, GetParam().x) << GetParam().line;
  EXPECT_EQ(ws.Records[1].Y, GetParam().y) << GetParam().line;
}

// Blanks are dropped, and the pieces behind a repeated letter are joined: in "G00 X1 Y2 X3" the X
// text is "1" and "3", which reads as 13. The order of X and Y does not matter.
INSTANTIATE_TEST_SUITE_P(RecordCollection, StartPoint,
                         ::testing::Values(StartPointCase{"G00 Y5 X3", 3.0L, 5.0L},
                                           StartPointCase{"G00 X1 Y2 X3", 13.0L, 2.0L},
                                           StartPointCase{"G00 X0 Y0", 0.0L, 0.0L},
                                           StartPointCase{"G00 X-1.5 Y+.25", -1.5L, 0.25L},
                                           StartPointCase{"G00 X 1 2 . 5 Y 3", 12.5L, 3.0L}));

TEST(RecordCollection, BadYTextFailsAfterXIsStored) {
  Workspace ws;
  // One step takes the Z-up line, which leaves the failing line for the step inside the try block.
  Steps(ws, Crlf({"G00 Z2.5400", "G00 X1.5 Y2.5 F100"}), 1);
  try {
    ws.LineStep();
    FAIL() << "no failure";
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "'2,5F100' is not a valid floating point value");
  }
  // X is converted and stored before Y fails, so the record is left half set. vez has counted the
  // line although it stays in RichEdit1, and the next attempt counts it again, giving 3.
  EXPECT_EQ(ws.Records[1].X, 1.5L);
  EXPECT_EQ(ws.Records[1].Y, 10000.0L);
  EXPECT_EQ(ws.vez, 2);
  EXPECT_EQ(ws.RichEdit1.Text(), "G00 X1.5 Y2.5 F100\r\n");
  EXPECT_THROW(ws.LineStep(), EConvertError);
  EXPECT_EQ(ws.vez, 3);
}

TEST(RecordCollection, MissingYFailsNamingTheEmptyText) {
  Workspace ws;
  Steps(ws, Crlf({"G00 Z2.5400", "G00 X5"}), 1);
  try {
    ws.LineStep();
    FAIL() << "no failure";
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "'' is not a valid floating point value");
  }
  // Without a Y the text to convert is empty, which is an error and not 0; X has been stored by
  // then.
  EXPECT_EQ(ws.Records[1].X, 5.0L);
}

TEST(RecordCollection, ReturnToOriginPassesAndResetsPosition) {
  Workspace ws;
  ws.CurX = 40.0L;
  ws.CurY = 30.0L;
  // This spelling of the origin goes straight to memo4 and gives the record no start point. "G00
  // X0 Y0", in the table above, is taken as an ordinary start at 0, 0.
  Steps(ws, Crlf({"G00 Z2.5400", "G00 X0.0000 Y0.0000", "G01 X1 Y1"}));
  EXPECT_EQ(ws.memo4.Text(), Crlf({"G00 X0.0000 Y0.0000"}));
  EXPECT_EQ(ws.CurX, 0.0L);
  EXPECT_EQ(ws.CurY, 0.0L);
  EXPECT_EQ(ws.Records[1].X, 10000.0L);
  EXPECT_EQ(ws.Memo3.Text(), Crlf({"G00 Z2.5400", "G01 X1 Y1"}));
}

TEST(RecordCollection, G00ErrorStopsAndLeavesLine) {
  Workspace ws;
  int shown = 0;
  ws.OnG00Error = [&] {
    EXPECT_EQ(ws.StopFlag, 1);  // set before the box is shown
    ++shown;
  };
  // Two steps for one line: the rejected line is not consumed, so the second step reports it
  // again.
  Steps(ws, Crlf({"G00 X5 Y5"}), 2);
  EXPECT_EQ(shown, 2);  // stepping again meets the same line again
  EXPECT_EQ(ws.RichEdit1.Text(), Crlf({"G00 X5 Y5"}));
  EXPECT_EQ(ws.memo4.Text(), "");
  EXPECT_EQ(ws.vez, 0);
}

TEST(RecordCollection, G00ErrorWithoutListenerOnlySetsStopFlag) {
  // OnG00Error is left unset here, and the step must get by without calling it.
  Workspace ws;
  Steps(ws, Crlf({"G00 X5 Y5"}), 1);
  EXPECT_EQ(ws.StopFlag, 1);
}

TEST(RecordCollection, NothingIsStoredWithoutASlot) {
  Workspace ws;
  ws.Memo3.SetText("left over\r\n");  // e.g. the summary of the last file
  // With no record open, the Z line goes to memo4 alone, and what Memo3 held is neither stored nor
  // cleared.
  Steps(ws, Crlf({"G00 Z5.0000"}));
  EXPECT_EQ(ws.RecordCount, 0);
  ASSERT_EQ(ws.Records.size(), 1u);
  EXPECT_EQ(ws.Records[0].Text, "");
  EXPECT_EQ(ws.memo4.Text(), Crlf({"G00 Z5.0000"}));
  EXPECT_EQ(ws.Memo3.Text(), "left over\r\n");
}

TEST(RecordCollection, UserTextInRecordBufferBecomesPartOfRecord) {
  Workspace ws;
  Steps(ws, Crlf({"G00 Z2.5400", "G00 X1 Y1"}));
  ws.Memo3.Append("(typed by the user)");
  // Filling RichEdit1 directly replaces the source lines and leaves the open record and its text
  // in Memo3 as they are.
  ws.RichEdit1.Load("G00 Z5\r\n");
  ws.LineStep();
  EXPECT_EQ(ws.memo4.Text(), Crlf({"G00 Z2.5400", "G00 X1 Y1", "(typed by the user)", "", "G00 Z5"}));
}

TEST(RecordCollection, StoreGrowsPastAThousandRecords) {
  std::string text;
  for (int i = 0; i < 1500; ++i) {
    // The starts run from X1500 down to X1, so the output order is the reverse of the input order.
    text += Crlf({"G00 Z2.5400", "G00 X" + std::to_string(1500 - i) + " Y0", "G01 Z-1"});
  }
  text += Crlf({"G00 Z5"});
  Workspace ws;
  Steps(ws, text);
  EXPECT_EQ(ws.RecordCount, 1500);
  EXPECT_EQ(ws.ActiveCount, 1500);
  // Each record comes out as its three lines and an empty one, and the closing Z line adds the
  // last.
  EXPECT_EQ(ws.memo4.LineCount(), 1500u * 4 + 1);
  // Nearest first from the origin: the last record opened starts at X1.
  EXPECT_EQ(ws.memo4.Line(1), "G00 X1 Y0");
  EXPECT_EQ(ws.memo4.Line(1499 * 4 + 1), "G00 X1500 Y0");
}

TEST(RecordCollection, ResetKeepsBufferZUpAndPosition) {
  Workspace ws;
  ws.Edit3.SetText("3.0000");
  Steps(ws, Crlf({"G00 Z3.0000", "G00 X5 Y6", "G00 Z9"}));
  ws.Memo1.SetText("/tmp/a.gcode\r\n");
  ws.ResetWorkspace();
  // The position is the one left by the written stroke, X5 Y6, and outlives the reset.
  EXPECT_EQ(ws.CurX, 5.0L);
  EXPECT_EQ(ws.CurY, 6.0L);
  EXPECT_EQ(ws.Edit3.Text(), "3.0000");
  // Writing the records out does not empty Memo3, and neither does the reset.
  EXPECT_EQ(ws.Memo3.Text(), Crlf({"G00 Z3.0000", "G00 X5 Y6"}));
  EXPECT_EQ(ws.Memo1.Text(), "");
  EXPECT_EQ(ws.memo4.Text(), "");
  EXPECT_EQ(ws.RecordCount, 0);
  EXPECT_EQ(ws.ActiveCount, 0);
}

}  // namespace
}  // namespace vellicor
