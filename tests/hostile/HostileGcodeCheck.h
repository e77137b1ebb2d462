/*
 * Optimizes one content in the G-code mode and holds the result to its table row. A row with a
 * refusal text must be rejected at the given line with empty output; the others must cut the same
 * and travel no further than before.
 */
#pragma once
// The one check every hostile content gets in the G-code mode, through the
// engine's entry point (the same road the command line takes).

#include <gtest/gtest.h>

#include <string>

#include "HostileGcodeContents.h"
#include "Optimize.h"

namespace vellicor::testing {

inline void ExpectGcodeOutcome(const HostileGcodeContent& c) {
  const std::string input = c.bytes();
  OptimizeOptions options;
  options.mode = Mode::GCode;
  const OptimizeResult result = Optimize(input, options);
  if (c.refusedBecause != nullptr) {
    // A failed ASSERT returns from this helper, so the reads of the optional below are reached
    // only when it holds a value.
    ASSERT_TRUE(result.rejected.has_value()) << "optimized, not refused";
    EXPECT_EQ(result.rejected->reason, RejectedLine::Reason::Refused);
    EXPECT_EQ(result.rejected->number, c.refusedLine);
    EXPECT_NE(result.rejected->message.find(c.refusedBecause), std::string::npos)
        << result.rejected->message;
    EXPECT_TRUE(result.output.empty());
    return;
  }
  // The streamed text is evaluated only on failure, when rejected does hold a value.
  ASSERT_FALSE(result.rejected.has_value())
      << "refused at line " << result.rejected->number << ": " << result.rejected->message;
  ASSERT_TRUE(result.check.has_value());
  std::string differences;
  for (const auto& d : result.check->result.Differences) differences += d.Description + "\n";
  ASSERT_TRUE(result.check->result.Same) << differences;
  ASSERT_TRUE(result.travel.has_value());
  EXPECT_LE(result.travel->after, result.travel->before);
  if (c.unchanged) {
    EXPECT_TRUE(result.output == input);
  } else {
    EXPECT_FALSE(result.output.empty());
  }
}

}  // namespace vellicor::testing
