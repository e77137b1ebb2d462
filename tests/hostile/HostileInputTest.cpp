// Contents no G-code program should have, given to vellicor-cli. Each has
// one outcome: the file is optimized with every line kept, or the tool names
// the line and the failure, exits 1 and leaves the output file that was
// there exactly as it was.

#include <gtest/gtest.h>

#include <string>

#include "HostileContents.h"
#include "LinesKept.h"
#include "RunCli.h"
#include "TempFolder.h"

namespace vellicor::testing {
namespace {

class Hostile : public ::testing::TestWithParam<HostileContent> {};

TEST_P(Hostile, KeepsEveryLineOrFailsWritingNothing) {
  const HostileContent& c = GetParam();
  const TempFolder folder(std::string("hostile-") + c.name);
  const std::string input = c.bytes();
  const std::string inPath = folder.Write("in.gcode", input);
  const std::string outPath = folder.Write("out.gcode", "precious\r\n");

  const CliOutcome result = RunCli({"-o", outPath, inPath});

  EXPECT_EQ(result.out, "");
  EXPECT_EQ(folder.Entries(), 2u) << "a temporary file was left behind";
  const std::string hint = c.zUpHint ? ZUpHintLine() : "";
  if (c.failure != nullptr) {
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "vellicor-cli: " + inPath + ":" + std::to_string(c.failureLine) + ": " +
                              c.failureText + ": " + c.failure + "\n" + hint);
    EXPECT_EQ(ReadBytes(outPath), "precious\r\n");
    return;
  }
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.err, hint);
  const std::string output = ReadBytes(outPath);
  EXPECT_TRUE(EveryLineKept(input, output));
  if (c.output) {
    EXPECT_EQ(output, *c.output);
  }
}

INSTANTIATE_TEST_SUITE_P(Contents, Hostile, ::testing::ValuesIn(kHostileContents),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vellicor::testing
