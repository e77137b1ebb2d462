/*
 * Feeds a Workspace one line at a time and checks where LineStep sends each line and what state it
 * leaves. A step compacts the front line of RichEdit1, decides from the compacted characters and
 * from whether a record is open, then acts on the line as it was written. The open record's text
 * gathers in Memo3 and vez counts its lines, with 0 meaning that none is open. Finished text goes
 * to memo4.
 */
#include <gtest/gtest.h>

#include <string>

#include "EngineFixture.h"

namespace vellicor {
namespace {

using testing::Crlf;
using testing::Open;

// Passed, Taken and OpensRecord consume the line. EndsGroup and G00Error leave it at the front of
// the input, so the next step meets it again.
enum class Fate { Passed, Taken, OpensRecord, EndsGroup, G00Error };

struct ClassifyCase {
  const char* name;
  std::string line;
  // When true, a Z-up line is put in front and stepped first, so the line under test meets an open
  // record.
  bool recordOpen;
  Fate fate;
};

class Classification : public ::testing::TestWithParam<ClassifyCase> {};

// One step on the line, with or without a record being collected, and where
// the line went.
TEST_P(Classification, SendsLineWhereItBelongs) {
  const auto& c = GetParam();
  Workspace ws;
  int g00Errors = 0;
  ws.OnG00Error = [&] { ++g00Errors; };
  Open(ws, c.recordOpen ? "G00 Z2.5400\r\n" + c.line + "\r\n" : c.line + "\r\n");
  if (c.recordOpen) ws.LineStep();
  // Read after the optional first step, so the differences below come from the tested step alone.
  const std::int32_t recordsBefore = ws.RecordCount;
  const std::int32_t vezBefore = ws.vez;

  ws.LineStep();

  switch (c.fate) {
    case Fate::Passed:
      // Compared with the line as written: compaction serves the decision and never reaches the
      // output.
      EXPECT_EQ(ws.memo4.Text(), c.line + "\r\n");
      EXPECT_TRUE(ws.RichEdit1.Empty());
      EXPECT_EQ(ws.vez, vezBefore);
      break;
    case Fate::Taken:
      EXPECT_EQ(ws.Memo3.Text(), Crlf({"G00 Z2.5400", c.line}));
      EXPECT_EQ(ws.memo4.Text(), "");
      // With only the Z-up line collected before, vez goes from 1 to 2.
      EXPECT_EQ(ws.vez, vezBefore + 1);
      EXPECT_TRUE(ws.RichEdit1.Empty());
      break;
    case Fate::OpensRecord:
      EXPECT_EQ(ws.RecordCount, recordsBefore + 1);
      // Also holds when a record was already open: Memo3 starts over with the new Z-up line and
      // vez returns to 1, while RecordCount goes from 1 to 2.
      EXPECT_EQ(ws.Memo3.Text(), c.line + "\r\n");
      EXPECT_EQ(ws.vez, 1);
      EXPECT_TRUE(ws.RichEdit1.Empty());
      break;
    case Fate::EndsGroup:
      // Only the flushed record and its empty line are out. The line that ended the group follows
      // on a later step.
      EXPECT_EQ(ws.memo4.Text(), Crlf({"G00 Z2.5400", ""}));
      EXPECT_EQ(ws.RichEdit1.Text(), c.line + "\r\n");
      EXPECT_EQ(ws.vez, 0);
      break;
    case Fate::G00Error:
      EXPECT_EQ(ws.StopFlag, 1);
      EXPECT_EQ(g00Errors, 1);
      EXPECT_EQ(ws.RichEdit1.Text(), c.line + "\r\n");
      EXPECT_EQ(ws.vez, vezBefore);
      break;
  }
  if (c.fate != Fate::G00Error) {
    EXPECT_EQ(g00Errors, 0);
  }
}

// The Z-up test compares text, not numbers, so 2.54 does not match 2.5400. It also ignores the
// axis letter, so X2.5400 opens a record. G0 X1 compacts to G0X1, whose third character is not 0,
// so it is no rapid and raises no error. The NUL case passes a length of 11 because a plain
// literal would end at the NUL. Compaction stops there and leaves G00, which fails like the bare
// one.
INSTANTIATE_TEST_SUITE_P(
    LineStep, Classification,
    ::testing::Values(
        ClassifyCase{"ZUpOpensRecord", "G00 Z2.5400", false, Fate::OpensRecord},
        ClassifyCase{"BlanksEverywhere", "G 0 0 Z 2 . 5 4 0 0", false, Fate::OpensRecord},
        ClassifyCase{"TabsAndHighBytesDropped", "\tG00\x80 Z2.5400\xff", false, Fate::OpensRecord},
        ClassifyCase{"XMoveWithZUpText", "G00 X2.5400 Y7", false, Fate::OpensRecord},
        ClassifyCase{"ZUpInsideRecord", "G00 Z2.5400", true, Fate::OpensRecord},
        ClassifyCase{"OtherZIsRetract", "G00 Z2.54", false, Fate::Passed},
        ClassifyCase{"StartMoveTaken", "G00 X12.5 Y3", true, Fate::Taken},
        ClassifyCase{"RapidOutsideRecord", "G00 X5 Y5", false, Fate::G00Error},
        ClassifyCase{"BareG00", "G00", false, Fate::G00Error},
        ClassifyCase{"NulEndsCompaction", std::string("G00\0Z2.5400", 11), false, Fate::G00Error},
        ClassifyCase{"FeedTaken", "G01 X20 Y10", true, Fate::Taken},
        ClassifyCase{"FeedOutsideRecordPasses", "G01 X20 Y10", false, Fate::Passed},
        ClassifyCase{"ArcStaysInStroke", "G02 X10 Y0 I5 J0", true, Fate::Taken},
        ClassifyCase{"ArcOutsideRecordPasses", "G02 X10 Y0 I5 J0", false, Fate::Passed},
        ClassifyCase{"G0WithAxisPasses", "G0 X1 Y1", false, Fate::Passed},
        ClassifyCase{"G0WithAxisInStroke", "G0 X1 Y1", true, Fate::Taken},
        ClassifyCase{"G1InStroke", "G1X5", true, Fate::Taken},
        ClassifyCase{"G17Passes", "G17", false, Fate::Passed},
        ClassifyCase{"LoneGPasses", "G", false, Fate::Passed},
        ClassifyCase{"LoneG0Passes", "G0", false, Fate::Passed},
        ClassifyCase{"ForeignPasses", "M05", false, Fate::Passed},
        ClassifyCase{"ForeignEndsGroup", "M05", true, Fate::EndsGroup},
        ClassifyCase{"EmptyLinePasses", "", false, Fate::Passed},
        ClassifyCase{"BlankLineEndsGroup", " \t ", true, Fate::EndsGroup},
        ClassifyCase{"LineNumberIsForeign", "N10G00X1Y1", false, Fate::Passed},
        ClassifyCase{"LowerCaseIsForeign", "g00z2.54", true, Fate::EndsGroup},
        ClassifyCase{"PercentPasses", "%", false, Fate::Passed}),
    [](const auto& info) { return std::string(info.param.name); });

// The compacted line has 11 characters, and ZField takes only the fifth to the tenth. The last 0
// of 2.54000 is dropped, so the field still reads 2.5400.
TEST(LineStep, SetsKeyCharactersFromCompactedLine) {
  Workspace ws;
  Open(ws, "G 0 0 Z 2 . 5 4 0 0 0\r\n");
  ws.LineStep();
  EXPECT_EQ(ws.Edit1.Text(), "G 0 0 Z 2 . 5 4 0 0 0");
  EXPECT_EQ(ws.Edit2.Text(), "G00Z2.54000");
  EXPECT_EQ(ws.CmdChar, "G");
  EXPECT_EQ(ws.Digit1Char, "0");
  EXPECT_EQ(ws.Digit2Char, "0");
  EXPECT_EQ(ws.AxisChar, "Z");
  EXPECT_EQ(ws.ZField, "2.5400");
}

// Positions count from 1. A shorter line yields what it has, down to an empty string when it ends
// at the fourth character.
TEST(LineStep, ZFieldIsCharactersFiveToTen) {
  const struct {
    const char* compact;
    const char* zfield;
  } cases[] = {{"G00Z", ""}, {"G00Z2.5", "2.5"}, {"G00Z2.5400", "2.5400"}, {"G00Z2.54000", "2.5400"}};
  for (const auto& c : cases) {
    LineField f;
    f.SetText(c.compact);
    EXPECT_EQ(f.Chars5To10(), c.zfield) << c.compact;
  }
}

TEST(LineStep, LongLineCompactsFirstThousandButMovesWhole) {
  // 3 + 1,197 + 5,000 = 6,200 characters, well past the 1,000 that are compacted.
  const std::string line = "G21" + std::string(1197, 'A') + std::string(5000, 'B');
  Workspace ws;
  Open(ws, line + "\r\n");
  ws.LineStep();
  EXPECT_EQ(ws.Edit2.Text().size(), 1000u);
  EXPECT_EQ(ws.memo4.Text(), line + "\r\n");
}

// The length cap must not reach the collected text either: a feed of more than 10,000 characters
// has to arrive in Memo3 uncut.
TEST(LineStep, LongLineInsideStrokeIsTakenWhole) {
  const std::string feed = "G01 X1 Y1 (" + std::string(10'000, 'c') + ")";
  Workspace ws;
  Open(ws, Crlf({"G00 Z2.5400", feed}));
  ws.LineStep();
  ws.LineStep();
  EXPECT_EQ(ws.Memo3.Text(), Crlf({"G00 Z2.5400", feed}));
}

// Stepping an empty pane acts like stepping an empty line and adds a line break to the output. A
// loop over steps therefore has to test for the end of input itself.
TEST(LineStep, EmptyInputPaneStillStepsAnEmptyLine) {
  Workspace ws;
  ws.ResetWorkspace();
  ws.LineStep();
  EXPECT_EQ(ws.memo4.Text(), "\r\n");
}

TEST(LineStep, ZUpFieldIsReadAfreshAtEveryStep) {
  Workspace ws;
  Open(ws, Crlf({"G00 Z5.0000", "G00 Z5.0000"}));
  ws.LineStep();  // a retract while the field holds 2.5400
  EXPECT_EQ(ws.RecordCount, 0);
  // The same text that passed as a retract now matches the field and opens a record. A copy of the
  // field kept from the first step would miss this.
  ws.Edit3.SetText("5.0000");
  ws.LineStep();
  EXPECT_EQ(ws.RecordCount, 1);
}

TEST(LineStep, EmptyZUpFieldOpensRecordOnShortRapids) {
  Workspace ws;
  // Both lines compact to fewer than five characters, so their Z field is empty and equals the
  // empty setting. With 2.5400 in the field, a bare G00 outside a record is an error instead. Open
  // leaves this field alone, so it can be set beforehand.
  ws.Edit3.SetText("");
  Open(ws, Crlf({"G00 Z", "G00"}));
  ws.LineStep();
  ws.LineStep();
  EXPECT_EQ(ws.RecordCount, 2);
}

}  // namespace
}  // namespace vellicor
