// The entry point for a whole run: the same output as the window's commands,
// the counts and travel the fronts report, rejected lines as results, and
// progress as often as promised.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "EngineFixture.h"
#include "Optimize.h"
#include "core/RapidTravel.h"

namespace vellicor {
namespace {

using testing::Crlf;

const std::string kTwoStrokes = Crlf({"G21", "G00 Z2.5400", "G00 X9 Y9", "G01 X8 Y8",
                                      "G00 Z2.5400", "G00 X1 Y1", "G01 X2 Y2", "G00 Z5", "M30"});

TEST(Optimize, WholeRunMatchesTheCommandsAndCountsWhatItDid) {
  OptimizeOptions options;
  options.measureTravel = true;
  const OptimizeResult result = Optimize(kTwoStrokes, options);

  Workspace ws;
  EXPECT_EQ(result.output, testing::RunCommands(ws, kTwoStrokes));
  EXPECT_FALSE(result.rejected);
  EXPECT_EQ(result.linesRead, 9u);
  EXPECT_EQ(result.linesWritten, 9u);
  EXPECT_EQ(result.recordsEmitted, 2);
  ASSERT_TRUE(result.travel);
  EXPECT_EQ(result.travel->before, MeasureRapidTravel(kTwoStrokes));
  EXPECT_EQ(result.travel->after, MeasureRapidTravel(result.output));
  EXPECT_LT(result.travel->after, result.travel->before);
}

TEST(Optimize, OptionsReachTheRun) {
  OptimizeOptions noFinish;
  noFinish.classic.finish = false;
  const OptimizeResult kept = Optimize(kTwoStrokes, noFinish);
  Workspace ws;
  ws.Open(kTwoStrokes);
  ws.BatchRun();
  EXPECT_EQ(kept.output, ws.memo4.Text());  // the empty line after each stroke stays
  EXPECT_EQ(kept.linesWritten, 11u);
  EXPECT_FALSE(kept.travel);  // not asked for

  // With another Z-up text no line opens a stroke, and the rapid move is the G00 error.
  OptimizeOptions otherZUp;
  otherZUp.classic.zUp = "5";
  const OptimizeResult rejected = Optimize(kTwoStrokes, otherZUp);
  ASSERT_TRUE(rejected.rejected);
  EXPECT_EQ(rejected.rejected->number, 3u);
}

struct RejectionCase {
  const char* name;
  std::string program;
  RejectedLine expected;
  std::int64_t recordsEmitted;

  friend void PrintTo(const RejectionCase& c, std::ostream* os) { *os << c.name; }
};

class Rejection : public ::testing::TestWithParam<RejectionCase> {};

TEST_P(Rejection, NamesTheLineAndLeavesNothingToSave) {
  OptimizeOptions options;
  options.measureTravel = true;
  const OptimizeResult result = Optimize(GetParam().program, options);
  ASSERT_TRUE(result.rejected);
  const RejectedLine& expected = GetParam().expected;
  EXPECT_EQ(result.rejected->reason, expected.reason);
  EXPECT_EQ(result.rejected->number, expected.number);
  EXPECT_EQ(result.rejected->text, expected.text);
  EXPECT_EQ(result.rejected->message, expected.message);
  EXPECT_EQ(result.output, "");
  EXPECT_FALSE(result.travel);
  EXPECT_EQ(result.recordsEmitted, GetParam().recordsEmitted);
}

INSTANTIATE_TEST_SUITE_P(
    Optimize, Rejection,
    ::testing::Values(
        RejectionCase{"RapidMoveOnTheFirstLine",
                      "G00 X5 Y5\n",
                      {RejectedLine::Reason::RapidOutsideStroke, 1, "G00 X5 Y5", "GOO modulban vez=0"},
                      0},
        // Lone CRs are line ends: the number counts them.
        RejectionCase{"RapidMoveAfterFlushedStrokes",
                      "G00 Z2.5400\rG00 X1 Y1\rG00 Z5\rG00 X5 Y5\rM30\r",
                      {RejectedLine::Reason::RapidOutsideStroke, 4, "G00 X5 Y5", "GOO modulban vez=0"},
                      1},
        RejectionCase{"StartPointThatDoesNotConvert",
                      Crlf({"G21", "G00 Z2.5400", "G00 X1.5 Y2.5 F100"}),
                      {RejectedLine::Reason::BadNumber, 3, "G00 X1.5 Y2.5 F100",
                       "'2,5F100' is not a valid floating point value"},
                      0},
        RejectionCase{"RejectedLineKeepsItsBytes",
                      "G00 X5\x1b Y5\t\r\n",
                      {RejectedLine::Reason::RapidOutsideStroke, 1, "G00 X5\x1b Y5\t",
                       "GOO modulban vez=0"},
                      0}),
    [](const auto& info) { return std::string(info.param.name); });

// The progress callback reports a slice of kStepsPerReport steps at a time
// and once more for the last, partial slice.
TEST(Optimize, ProgressComesEverySliceAndAtTheEnd) {
  const std::size_t lines = Workspace::kStepsPerReport * 2 + 5;
  std::string program;
  for (std::size_t i = 0; i < lines; ++i) program += "M05\n";
  std::vector<std::pair<std::size_t, std::size_t>> calls;
  OptimizeOptions options;
  options.progress = [&](std::size_t done, std::size_t total) { calls.emplace_back(done, total); };

  Optimize(program, options);
  const std::vector<std::pair<std::size_t, std::size_t>> expected{
      {Workspace::kStepsPerReport, lines}, {2 * Workspace::kStepsPerReport, lines}, {lines, lines}};
  EXPECT_EQ(calls, expected);

  calls.clear();
  Optimize("", options);
  EXPECT_TRUE(calls.empty());
}

}  // namespace
}  // namespace vellicor
