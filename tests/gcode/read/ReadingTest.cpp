#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdint>
#include <string>

#include "ReadTestFiles.h"
#include "gcode/read/ReadMessages.h"
#include "gcode/read/Explanation.h"
#include "gcode/read/PlanBridge.h"
#include "gcode/read/Reading.h"

namespace vellicor::gcode {
namespace {

std::string Load(const std::string& file) {
  const std::string prefix = "fixtures/";
  return file.rfind(prefix, 0) == 0 ? testing::Fixture(file.substr(prefix.size()))
                                    : testing::Example(file);
}

// Groups and strokes as one text, 1-based lines: "{own-last own-last* | kind@line}",
// a * marking a stroke kept in place.
std::string Describe(const Reading& r) {
  std::string text;
  for (const Group& g : r.Groups) {
    if (!text.empty()) text += ' ';
    text += '{';
    for (std::uint32_t k = g.FirstStroke; k < g.FirstStroke + g.StrokeCount; ++k) {
      const Stroke& s = r.Strokes[k];
      text += std::to_string(s.OwnLine + 1) + "-" + std::to_string(s.LastLine + 1);
      if (s.Kept != KeptReason::Movable) text += '*';
      text += ' ';
    }
    text += '|';
    if (g.Barrier) {
      text += ' ' + std::string(BarrierKindName(g.Barrier->Kind)) + '@' +
              std::to_string(g.Barrier->Line + 1);
    }
    text += '}';
  }
  return text;
}

struct StrokesCase {
  const char* File;
  const char* Groups;  // Describe()
};

class StrokesTable : public ::testing::TestWithParam<StrokesCase> {};

TEST_P(StrokesTable, FindsStrokesGroupsAndBarriers) {
  const Reading r = Read(Load(GetParam().File));
  ASSERT_FALSE(r.Refused) << r.Refused->Reason;
  EXPECT_EQ(Describe(r), GetParam().Groups);
}

INSTANTIATE_TEST_SUITE_P(
    Read, StrokesTable,
    ::testing::Values(
        StrokesCase{"servo-pen.gcode",
                    "{| homing@5} {9-16 18-23 25-29 31-36 | setting that cannot be restored@38}"},
        StrokesCase{"laser-onoff.gcode", "{6-11 13-16 18-20 22-25 | program end@27}"},
        StrokesCase{"laser-power.gcode", "{6-9 11-14 16-18 20-23 | program end@25}"},
        // The first cut's height is not known before it; the M5 after the last
        // lift is the job's, not the last stroke's: it stays in the tail.
        StrokesCase{"router-arcs.gcode",
                    "{| tape mark@1} {| tool change@7} {| move at a height not known@10} "
                    "{11-19* | stroke kept in place@11} "
                    "{21-24 26-29 31-33 | distance mode change@35} "
                    "{| distance mode change@36} {| program end@37} {| tape mark@38}"},
        // Each hole is a stroke; the M05 before each tool change is the tail's.
        StrokesCase{"drill-toolchange.gcode",
                    "{| tool change@6} {| tool change@7} {11-12 14-15 17-18 20-21 | tool "
                    "change@24} {| tool change@25} {29-30 32-33 35-36 | program end@39}"},
        StrokesCase{"fixtures/lead-comments.gcode", "{6-8 13-15 | program end@18}"},
        StrokesCase{"fixtures/pecking.gcode", "{5-8 10-11 |}"},
        // A later stroke sets F: the first relies on a feed that differs there.
        StrokesCase{"fixtures/feed-set-by-a-later-stroke.gcode",
                    "{5-7* | stroke kept in place@5} {9-11 |}"},
        StrokesCase{"fixtures/tool-down-at-end.gcode", "{5-7 | stroke kept in place@9} {9-10* | program end@11}"},
        StrokesCase{"fixtures/g92-after-stroke.gcode",
                    "{5-7 | stroke kept in place@9} {9-11* | coordinate offset@12} {14-16 |}"},
        StrokesCase{"fixtures/canned-drill.gcode",
                    "{| tool change@3} {| setting that cannot be restored@7} {| canned cycle@8} "
                    "{| canned cycle@9} {| program end@13}"},
        StrokesCase{"fixtures/g0-draws-at-z0.gcode", "{6-9 11-13 |}"},
        StrokesCase{"fixtures/servo-m3.gcode", "{6-9 11-15 |}"},
        StrokesCase{"fixtures/laser-m4-g0.gcode", "{6-7 9-9 |}"},
        StrokesCase{"fixtures/plasma-onoff.gcode", "{4-8 10-13 | program end@15}"},
        // A Z move with a comment after the travel (a pierce height) opens the
        // stroke it leads to; where a travel follows it with nothing cut, it
        // may not be dropped: a barrier.
        StrokesCase{"fixtures/torch-pierce-comments.gcode",
                    "{7-11 | setting that cannot be restored@14} {17-22 24-28 | program end@30}"},
        // Under the G0 rule nothing lifts: the M5 after the last cut is the
        // job's, not the last stroke's, and that stroke may move.
        StrokesCase{"fixtures/laser-g0-m5-after-last.gcode", "{6-6 8-8 10-10 | program end@13}"},
        StrokesCase{"fixtures/bom-crlf-lower-laser.gcode", "{4-6 8-10 |}"},
        StrokesCase{"fixtures/cr-only-pen.gcode", "{5-7 9-11 |}"},
        // Its travel line carries the comment that never closes: the line
        // opens the stroke it travels to.
        StrokesCase{"fixtures/unclosed-comment.gcode", "{4-7 |}"},
        // Travel lines with comments go with the strokes they lead to; one
        // followed by another travel, with nothing cut, is a barrier.
        StrokesCase{"fixtures/commented-travel.gcode",
                    "{4-7 8-11 | setting that cannot be restored@12} {13-16 17-20 | program end@21}"},
        StrokesCase{"fixtures/only-comments.gcode", "{|}"},
        StrokesCase{"fixtures/empty.gcode", ""}),
    [](const auto& info) {
      std::string name = info.param.File;
      for (char& ch : name) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      }
      return name;
    });

// What every reading holds, whatever the file: see Reading.h.
void ExpectWellFormed(const Reading& r, const std::string& what) {
  const auto& lines = r.Table.Lines;
  std::uint32_t nextLine = 0, nextStroke = 0;
  for (const Group& g : r.Groups) {
    EXPECT_EQ(g.FirstLine, nextLine) << what;
    EXPECT_EQ(g.FirstStroke, nextStroke) << what;
    EXPECT_LE(g.FirstLine, g.LastLine) << what;
    std::uint32_t line = g.FirstLine;
    for (std::uint32_t k = g.FirstStroke; k < g.FirstStroke + g.StrokeCount; ++k) {
      const Stroke& s = r.Strokes[k];
      if (s.Kept != KeptReason::Movable) {
        EXPECT_EQ(g.StrokeCount, 1U) << what << " stroke " << k;
      }
      EXPECT_LE(line, s.FirstLine) << what;
      for (; line < s.FirstLine; ++line) EXPECT_EQ(lines[line].Role, LineRole::Kept) << what << line;
      for (; line < s.OwnLine; ++line) {
        EXPECT_TRUE(lines[line].Role == LineRole::Lead || lines[line].Role == LineRole::Travel)
            << what << " line " << line;
      }
      for (; line <= s.LastLine; ++line) EXPECT_EQ(lines[line].Role, LineRole::Stroke) << what;
    }
    for (; line <= g.LastLine; ++line) {
      const bool barrier = g.Barrier && g.Barrier->Kind != BarrierKind::KeptStroke &&
                           line == g.Barrier->Line;
      EXPECT_EQ(lines[line].Role, barrier ? LineRole::Barrier : LineRole::Kept)
          << what << " line " << line;
    }
    nextLine = g.LastLine + 1;
    nextStroke = g.FirstStroke + g.StrokeCount;
  }
  if (!r.Refused) {
    EXPECT_EQ(nextLine, lines.size()) << what;
    EXPECT_EQ(nextStroke, r.Strokes.size()) << what;
  }
}

TEST(Reading, EveryExampleAndFixtureIsWellFormed) {
  for (const char* file :
       {"servo-pen.gcode", "laser-onoff.gcode", "laser-power.gcode", "router-arcs.gcode",
        "drill-toolchange.gcode", "drawing.gcode", "fixtures/inkscape-z-pen.gcode",
        "fixtures/g0-draws-at-z0.gcode", "fixtures/servo-m3.gcode", "fixtures/m300-servo.gcode",
        "fixtures/laser-m4-g0.gcode", "fixtures/plasma-onoff.gcode",
        "fixtures/mill-spindle-off-at-tool-change.gcode", "fixtures/g1-travel-pen.gcode",
        "fixtures/bom-crlf-lower-laser.gcode", "fixtures/cr-only-pen.gcode",
        "fixtures/canned-drill.gcode", "fixtures/tool-down-at-end.gcode",
        "fixtures/lead-comments.gcode", "fixtures/pecking.gcode", "fixtures/g92-after-stroke.gcode",
        "fixtures/unclosed-comment.gcode", "fixtures/only-comments.gcode",
        "fixtures/empty.gcode"}) {
    ExpectWellFormed(Read(Load(file)), file);
  }
}

TEST(Reading, StrokeGeometryAndState) {
  const Reading r = Read(testing::Fixture("lead-comments.gcode"));
  ASSERT_EQ(r.Strokes.size(), 2U);
  const Stroke& b = r.Strokes[1];
  // "(path b)" and "(plunge)" go with the stroke; the blank line too.
  EXPECT_EQ(b.FirstLine + 1, 9U);
  EXPECT_EQ(r.Table.Lines[10].Role, LineRole::Travel);
  EXPECT_EQ(r.Table.Lines[11].Role, LineRole::Lead);
  EXPECT_EQ(b.Start, (XY{9.0L, 9.0L}));
  EXPECT_EQ(b.End, (XY{9.0L, 5.0L}));
  EXPECT_TRUE(b.HasZ);
  EXPECT_EQ(b.ApproachZ, 5.0L);
  EXPECT_EQ(b.LowestZ, -1.0L);
  EXPECT_EQ(b.EndZ, 5.0L);
  EXPECT_TRUE(b.Reversible);
  EXPECT_EQ(r.Expected(b).Motion, MotionCode::G0);
  EXPECT_EQ(r.Expected(b).F, 300.0L);  // left by the first stroke
  // "(end)" and the return to the origin stay after the group's last stroke.
  const Group& g = r.Groups[0];
  EXPECT_EQ(r.Table.Lines[15].Role, LineRole::Kept);
  EXPECT_EQ(r.Table.Lines[16].Role, LineRole::Kept);
  ASSERT_TRUE(g.Exit);
  EXPECT_EQ(*g.Exit, (XY{0.0L, 0.0L}));
  EXPECT_FALSE(g.Start);  // nothing before the first travel says where the machine is
  EXPECT_EQ(g.EndModal.F, 300.0L);
  EXPECT_EQ(g.EndZ, 5.0L);
}

TEST(Reading, StrokesThatCannotBeDrawnBackwards) {
  // Power changes along the cut, a ramp, a feed change half way.
  const Reading r = Read(
      "G21\nG90\nG0 Z5\nG0 X0 Y0\nG1 Z-1 F100\nG1 X5 Y0 F300\nG1 X5 Y5 F200\nG0 Z5\n"
      "G0 X10 Y10\nG1 Z-1 F100\nG1 X15 Y10 Z-2 F300\nG0 Z5\n"
      "G0 X20 Y20\nG1 Z-1 F100\nG1 X25 Y20 F300\nG0 Z5\n");
  ASSERT_EQ(r.Strokes.size(), 3U);
  EXPECT_FALSE(r.Strokes[0].Reversible);
  EXPECT_FALSE(r.Strokes[1].Reversible);
  EXPECT_TRUE(r.Strokes[2].Reversible);
}

TEST(Reading, TheFilesOwnStyle) {
  const Reading drill = Read(testing::Example("drill-toolchange.gcode"));
  EXPECT_TRUE(drill.Style.TwoDigitG);
  EXPECT_FALSE(drill.Style.LowerCase);
  EXPECT_EQ(drill.Style.Decimals, 4);
  EXPECT_EQ(drill.Style.End, LineEnd::Lf);
  EXPECT_FALSE(drill.Style.TravelWithG1);
  const Reading laser = Read(testing::Fixture("bom-crlf-lower-laser.gcode"));
  EXPECT_TRUE(laser.Table.Bom);
  EXPECT_TRUE(laser.Style.LowerCase);
  EXPECT_EQ(laser.Style.End, LineEnd::CrLf);
  EXPECT_EQ(laser.Style.Decimals, 0);
  const Reading pen = Read(testing::Fixture("g1-travel-pen.gcode"));
  EXPECT_TRUE(pen.Style.TravelWithG1);
  ASSERT_TRUE(pen.Style.TravelFeed);
  EXPECT_EQ(*pen.Style.TravelFeed, 6000.0L);
  EXPECT_EQ(Read(testing::Fixture("cr-only-pen.gcode")).Style.End, LineEnd::Cr);
}

TEST(Reading, TravelIsEveryToolUpXYMove) {
  // 0,0 is not known at the start: the legs are (10,10)->(80,60) and so on.
  const Reading r = Read(testing::Example("laser-onoff.gcode"));
  const Extended legs = std::sqrt(70.0L * 70.0L + 50.0L * 50.0L) +
                        std::sqrt(68.0L * 68.0L + 58.0L * 58.0L) +
                        std::sqrt(55.0L * 55.0L + 13.0L * 13.0L) +
                        std::sqrt(95.0L * 95.0L + 15.0L * 15.0L);
  EXPECT_NEAR(static_cast<double>(r.Travel), static_cast<double>(legs), 1e-9);
}

struct RefusalCase {
  const char* Name;
  std::string Text;
  std::uint32_t Line;  // 1-based
  const char* Reason;
};

class RefusalTable : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(RefusalTable, RefusesWithTheLineAndTheReason) {
  const RefusalCase& c = GetParam();
  const Reading r = Read(c.Text);
  ASSERT_TRUE(r.Refused);
  EXPECT_EQ(r.Refused->Line + 1, c.Line);
  EXPECT_EQ(r.Refused->Reason, c.Reason);
  EXPECT_TRUE(r.Strokes.empty());
  EXPECT_TRUE(r.Groups.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Read, RefusalTable,
    ::testing::Values(
        RefusalCase{"Checksums", testing::Fixture("marlin-checksum.gcode"), 1, messages::kChecksum},
        RefusalCase{"Parameters", testing::Fixture("parameters.gcode"), 2, messages::kParameter},
        RefusalCase{"Extruder", testing::Fixture("printer-extruder.gcode"), 5, messages::kExtruder},
        RefusalCase{"RelativeXY", testing::Fixture("relative-xy.gcode"), 5, messages::kRelativeXY},
        RefusalCase{"RelativeLiftInsideAStroke", testing::Fixture("relative-z-in-stroke.gcode"), 8,
                    messages::kRelativeInStroke},
        RefusalCase{"HugeNumber", testing::Fixture("huge-number.gcode"), 3, messages::kNumberOutOfRange},
        RefusalCase{"NanLike", testing::Fixture("nan-like.gcode"), 3, messages::kWordWithoutNumber},
        RefusalCase{"Subroutine", "G21\nO100 sub\nG1 X1\nO100 endsub\n", 2, messages::kOWord},
        RefusalCase{"ProgramNumberAfterWords", "O1\nG21\nO2\n", 3, messages::kOWord},
        RefusalCase{"SubprogramCall", "O1\nG21\nM98 P1000\n", 3, messages::kSubprogramCall},
        RefusalCase{"Expression", "G21\nG90\nG1 X[2*3] F100\n", 3, messages::kExpression},
        RefusalCase{"TwoMotionWords", "G21\nG0 G1 X1 Y1\n", 2, messages::kTwoInOneGroup},
        RefusalCase{"InverseTime", "G21\nG93\n", 2, messages::kInverseTime},
        RefusalCase{"CrLineEndsCountToo", "G21\rG90\r#1=1\r", 3, messages::kParameter}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(Reading, AnyBytesGiveOneClearOutcome) {
  // Deterministic noise biased towards G-code's own characters: every text is
  // read well formed or refused, never a crash, a hang or an exception.
  const std::string alphabet = "GXYZIJFMS0123456789.-+ ()\n\r;%$#[]*NTRPE\t\xFF";
  std::uint64_t seed = 0x9E3779B97F4A7C15ULL;
  for (int round = 0; round < 400; ++round) {
    std::string text;
    const int length = round % 97 + 1;
    for (int k = 0; k < length; ++k) {
      seed ^= seed << 13;
      seed ^= seed >> 7;
      seed ^= seed << 17;
      text += alphabet[seed % alphabet.size()];
    }
    Reading r;
    ASSERT_NO_THROW(r = Read(text)) << text;
    if (r.Refused) {
      EXPECT_LT(r.Refused->Line, r.Table.Lines.size()) << text;
      EXPECT_FALSE(r.Refused->Reason.empty());
    } else {
      ExpectWellFormed(r, text);
    }
  }
}

TEST(Reading, RandomProgramsOfRealLinesAreWellFormed) {
  // Lines people's files are made of, in random order: strokes, kept strokes
  // and barriers in every combination the reader has to split.
  const char* const kLines[] = {
      "G0 X1 Y2",     "G0 X5 Y5 Z5", "G1 X3 Y1 F300", "G1 Z-1 F100",   "G0 Z5",
      "X7 Y3",        "G1 Z0",       "M3 S1000",      "M5",             "S0",
      "M280 P0 S30",  "M280 P0 S90", "G2 X4 Y4 I1 J0", "G3 X2 Y2 R3",   "(comment)",
      "",             "T2 M6",       "G92 X0 Y0",     "G28",            "G0 X9",
      "G4 P1",        "M0",          "F1200",         "G41 D1",         "G40",
      "G81 X1 Y1 Z-2 R1 F50",        "G80",           "M3 S30",         "M3 S90",
      "G0 X3 Y8 S0",  "G1 X1 Y1 M8", "G21",           "G20",            "%"};
  std::uint64_t seed = 0x2545F4914F6CDD1DULL;
  std::uint64_t kept = 0, movable = 0, refused = 0;
  for (int round = 0; round < 600; ++round) {
    std::string text;
    const int count = round % 40 + 1;
    for (int k = 0; k < count; ++k) {
      seed ^= seed << 13;
      seed ^= seed >> 7;
      seed ^= seed << 17;
      text += kLines[seed % (sizeof kLines / sizeof kLines[0])];
      text += '\n';
    }
    Reading r;
    ASSERT_NO_THROW(r = Read(text)) << text;
    ExpectWellFormed(r, text);
    ASSERT_NO_THROW(ToPlanGroups(r, text)) << text;
    ASSERT_NO_THROW(RenderExplanation(Explain(r, text))) << text;
    if (!r.Refused) {
      EXPECT_EQ(ToPlanGroups(r, text).size(), r.Groups.size());
    }
    refused += r.Refused ? 1 : 0;
    for (const Stroke& st : r.Strokes) (st.Kept == KeptReason::Movable ? movable : kept) += 1;
  }
  // The mix reaches every outcome, so the checks above saw each of them.
  EXPECT_GT(kept, 0U);
  EXPECT_GT(movable, 0U);
  EXPECT_GT(refused, 0U);
}

}  // namespace
}  // namespace vellicor::gcode
