#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "classic/Pane.h"

namespace vellicor {
namespace {

// SetText takes the text as it stands, where Load would turn a lone CR or LF into CR LF; the cases
// with lone characters depend on that.
Pane WithText(std::string text) {
  Pane p;
  p.SetText(std::move(text));
  return p;
}

struct LinesCase {
  const char* name;
  std::string text;
  // A break ends a line and opens no further one: "A\r\n" is one line, "A\r\nB" is two.
  std::vector<std::string> lines;  // what Line(0..) gives, then "" past the end
};

class PaneLines : public ::testing::TestWithParam<LinesCase> {};

TEST_P(PaneLines, CountAndReadLines) {
  const auto& c = GetParam();
  const Pane p = WithText(c.text);
  ASSERT_EQ(p.LineCount(), c.lines.size());
  for (std::size_t i = 0; i < c.lines.size(); ++i) EXPECT_EQ(p.Line(i), c.lines[i]) << i;
  // A line past the end reads as empty, just like a line that is empty, so LineCount is what tells
  // them apart.
  EXPECT_EQ(p.Line(c.lines.size()), "");
  EXPECT_EQ(p.Line(c.lines.size() + 5), "");
  EXPECT_EQ(p.Text(), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Pane, PaneLines,
    ::testing::Values(
        LinesCase{"Empty", "", {}},
        LinesCase{"OneLineNoBreak", "A", {"A"}},
        LinesCase{"OneLineWithBreak", "A\r\n", {"A"}},
        LinesCase{"EmptyLineCounts", "A\r\n\r\n", {"A", ""}},
        LinesCase{"LastLineWithoutBreak", "A\r\nB", {"A", "B"}},
        LinesCase{"LoneCrAndLfAreCharacters", "A\rB\nC\r\n", {"A\rB\nC"}},
        LinesCase{"CrBeforeBreak", "A\r\r\nB\r\n", {"A\r", "B"}},
        LinesCase{"TrailingLoneCr", "A\r\n\r", {"A", "\r"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PaneAppend, BuildsTextsAsLinesArrive) {
  Pane p;
  p.Append("A");
  EXPECT_EQ(p.Text(), "A\r\n");
  EXPECT_EQ(p.LineCount(), 1u);
  // Append puts a break after what it is given, even when that ends in one already. This call
  // therefore adds three lines, "B", "C" and an empty one, and the count goes from 1 to 4.
  p.Append("B\r\nC\r\n");
  EXPECT_EQ(p.Text(), "A\r\nB\r\nC\r\n\r\n");
  EXPECT_EQ(p.LineCount(), 4u);
  EXPECT_EQ(p.Line(3), "");
  p.Append("D");
  EXPECT_EQ(p.Text(), "A\r\nB\r\nC\r\n\r\nD\r\n");
  EXPECT_EQ(p.LineCount(), 5u);
  p.Append("E\r\n");
  EXPECT_EQ(p.Text(), "A\r\nB\r\nC\r\n\r\nD\r\nE\r\n\r\n");
  EXPECT_EQ(p.LineCount(), 7u);
}

TEST(PaneAppend, AfterTypedTextWithoutBreakPutsBreakFirst) {
  Pane p = WithText("typed");
  // With no break at the end of the text, Append writes one in front of the new text and none
  // behind it.
  p.Append("S");
  EXPECT_EQ(p.Text(), "typed\r\nS");
  EXPECT_EQ(p.LineCount(), 2u);
  // A lone CR at the end of typed text does not pair with the added break.
  Pane q = WithText("x\r");
  q.Append("\nS");
  EXPECT_EQ(q.Text(), "x\r\r\n\nS");
  EXPECT_EQ(q.LineCount(), 2u);
}

struct DeleteCase {
  const char* name;
  std::string text;
  std::size_t line;
  std::string after;
};

class PaneDelete : public ::testing::TestWithParam<DeleteCase> {};

TEST_P(PaneDelete, RemovesLineAndItsBreak) {
  const auto& c = GetParam();
  Pane p = WithText(c.text);
  p.DeleteLine(c.line);
  EXPECT_EQ(p.Text(), c.after);
  // The count after a deletion must agree with that of a pane given the resulting text afresh.
  EXPECT_EQ(p.LineCount(), WithText(c.after).LineCount());
}

INSTANTIATE_TEST_SUITE_P(
    Pane, PaneDelete,
    ::testing::Values(DeleteCase{"FirstOfTwo", "A\r\nB\r\n", 0, "B\r\n"},
                      DeleteCase{"EmptyPane", "", 0, ""},
                      DeleteCase{"Middle", "A\r\nB\r\nC\r\n", 1, "A\r\nC\r\n"},
                      DeleteCase{"EmptyLine", "A\r\n\r\nB\r\n", 1, "A\r\nB\r\n"},
                      DeleteCase{"LastWithoutBreak", "A\r\nB", 1, "A\r\n"},
                      DeleteCase{"OnlyLineWithoutBreak", "A", 0, ""},
                      DeleteCase{"PastTheEnd", "A\r\n", 1, "A\r\n"},
                      DeleteCase{"FinalBreakStays", "A\r\n\r\n", 2, "A\r\n\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

struct LoadCase {
  const char* name;
  std::string bytes;
  std::string text;
  std::size_t lines;
};

class PaneLoad : public ::testing::TestWithParam<LoadCase> {};

// A load copies the bytes, or converts them in their own buffer when it has
// room for the growing line ends; every way gives the same text.
TEST_P(PaneLoad, EveryKindOfLineEndBecomesCrLf) {
  const LoadCase& c = GetParam();
  Pane copied;
  copied.Load(std::string_view(c.bytes));
  std::string roomy = c.bytes;
  // The worst case is a text of nothing but LFs, where each byte becomes two; twice the size is
  // enough for that.
  roomy.reserve(2 * roomy.size() + 1);
  Pane inPlace;
  inPlace.Load(std::move(roomy));
  std::string tight = c.bytes;
  // This is a request the library may ignore, and short strings keep their built-in room, so the
  // longer LfOnly text is the likelier one to run out of space.
  tight.shrink_to_fit();
  Pane noRoom;
  noRoom.Load(std::move(tight));
  for (const Pane* p : {&copied, &inPlace, &noRoom}) {
    EXPECT_EQ(p->Text(), c.text);
    EXPECT_EQ(p->LineCount(), c.lines);
  }
}

std::string Repeat(std::string_view s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// In "Mixed", "d\r\r\n" holds two line ends, a lone CR and then a CR LF, so an empty line follows
// "d". The lines are a, b, c, d, empty, e and empty: 7.
INSTANTIATE_TEST_SUITE_P(
    Ends, PaneLoad,
    ::testing::Values(
        LoadCase{"Mixed", "a\nb\r\nc\rd\r\r\ne\n\n", "a\r\nb\r\nc\r\nd\r\n\r\ne\r\n\r\n", 7},
        LoadCase{"AlreadyCrLf", "G21\r\nG90\r\n", "G21\r\nG90\r\n", 2},
        LoadCase{"LfOnly", Repeat("G01 X1.5 Y2\n", 40), Repeat("G01 X1.5 Y2\r\n", 40), 40},
        LoadCase{"LfFirst", "\nA", "\r\nA", 2},
        LoadCase{"LfOnlyEmptyLinesAtBothEnds", "\n\nA\nB\n\n", "\r\n\r\nA\r\nB\r\n\r\n", 5},
        LoadCase{"LfAlone", "\n", "\r\n", 1},
        LoadCase{"NoLineEnd", "G21", "G21", 1},
        LoadCase{"CrLast", "A\r", "A\r\n", 1},
        LoadCase{"LfThenCr", "A\n\rB", "A\r\n\r\nB", 3},
        LoadCase{"CrCrLf", "A\r\r\nB", "A\r\n\r\nB", 3},
        LoadCase{"OnlyLineEnds", "\n\r\n\r", "\r\n\r\n\r\n", 3},
        LoadCase{"Empty", "", "", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PaneLoad, KeepsEveryOtherByte) {
  std::string bytes;
  for (int b = 0; b < 256; ++b) {
    // The other 254 values go in, the zero byte among them, so a text cut at a zero would show.
    if (b != '\r' && b != '\n') bytes += static_cast<char>(b);
  }
  Pane p;
  p.Load(bytes);
  EXPECT_EQ(p.Text(), bytes);
  EXPECT_EQ(p.LineCount(), 1u);
}

TEST(PaneLines, LongLinesAreReadWhole) {
  const std::string longLine(100'000, 'x');
  Pane p;
  p.Append(longLine);
  p.Append("next");
  EXPECT_EQ(p.Line(0), longLine);
  p.DeleteLine(0);
  EXPECT_EQ(p.Text(), "next\r\n");
}

// Consuming a pane from the top while appending to it exercises the
// reclaiming of the consumed front.
TEST(PaneLines, ConsumingFromTheTopKeepsLaterLinesIntact) {
  Pane p;
  for (int i = 0; i < 20000; ++i) p.Append("line " + std::to_string(i));
  for (int i = 0; i < 20000; ++i) {
    ASSERT_EQ(p.Line(0), "line " + std::to_string(i));
    if (i % 3 == 0) p.Append("tail " + std::to_string(i));
    p.DeleteLine(0);
    // After round i, i + 1 lines are gone and i / 3 + 1 tails have come: for i = 4 that is 20000 -
    // 5 + 2 = 19997.
    ASSERT_EQ(p.LineCount(), 20000u - i - 1 + (i / 3 + 1));
  }
  EXPECT_EQ(p.Line(0), "tail 0");
}

// Where line 0 ends is found once for reading and deleting it; every change
// that can move that end must be seen, so each step reads line 0 right after
// the previous read remembered it.
TEST(PaneLines, LineZeroFollowsEveryChange) {
  Pane p;
  p.SetText("AB\r\nC\r\n");
  ASSERT_EQ(p.Line(0), "AB");
  p.SetText("X\r\nYZ\r\n");
  EXPECT_EQ(p.Line(0), "X");
  p.DeleteLine(0);
  EXPECT_EQ(p.Line(0), "YZ");
  p.Append("W");
  p.DeleteLine(1);
  EXPECT_EQ(p.Line(0), "YZ");
  p.Restart();
  p.Append("Q");
  EXPECT_EQ(p.Line(0), "Q");
  EXPECT_EQ(p.TakeText(), "Q\r\n");
  p.Append("");
  EXPECT_EQ(p.Line(0), "");
  p.Load("long first line\nnext");
  ASSERT_EQ(p.Line(0), "long first line");
  Pane copy = p;
  copy.DeleteLine(0);
  EXPECT_EQ(copy.Line(0), "next");
  EXPECT_EQ(p.Line(0), "long first line");
  Pane moved = std::move(p);
  EXPECT_EQ(moved.Line(0), "long first line");
  p.SetText("R\r\n");
  EXPECT_EQ(p.Line(0), "R");
}

// A view that knows only the stamp and the dropped count of its last look,
// and copies nothing but the new tail, must end up holding the whole text.
TEST(PaneStamp, FollowingFrontDropsAndAppendsRebuildsTheText) {
  Pane p;
  std::string view;
  std::uint64_t stamp = p.Stamp();
  std::uint64_t dropped = p.DroppedFront();
  int rewrites = 0;
  const auto follow = [&] {
    if (p.Stamp() != stamp) {
      view.assign(p.Text());
      ++rewrites;
    } else {
      // The dropped front goes first, because the view's remaining size is then the offset in the
      // current text where the new tail begins. If more was dropped than the view held, erase
      // stops at its end and the whole text is appended.
      view.erase(0, p.DroppedFront() - dropped);
      view.append(p.Text().substr(view.size()));
    }
    stamp = p.Stamp();
    dropped = p.DroppedFront();
    // A failure here leaves the lambda, not the test, so the loop goes on.
    ASSERT_EQ(view, p.Text());
  };

  for (int i = 0; i < 6000; ++i) {
    p.Append("line " + std::to_string(i));
    if (i % 2 == 0) p.DeleteLine(0);
    follow();
  }
  EXPECT_EQ(rewrites, 0);

  p.DeleteLine(1);  // inside the text
  follow();
  p.Load("a\nb");
  follow();
  p.DeleteLine(1);  // the last line, which has no break after it
  follow();
  p.Clear();
  follow();
  // One rewrite for each of the four changes above, none of which a view could follow by cutting
  // its front and adding a tail.
  EXPECT_EQ(rewrites, 4);
}

TEST(PaneStamp, DiffersBetweenPanesUnlessCopied) {
  Pane a;
  Pane b;
  // Even two empty panes have different stamps, so a view that turns to another pane notices it. A
  // copy holds the same text and may share the stamp, and a move hands it on.
  EXPECT_NE(a.Stamp(), b.Stamp());
  b.SetText("x");
  const Pane c = b;
  EXPECT_EQ(c.Stamp(), b.Stamp());
  a = std::move(b);
  EXPECT_EQ(a.Stamp(), c.Stamp());
}

}  // namespace
}  // namespace vellicor
