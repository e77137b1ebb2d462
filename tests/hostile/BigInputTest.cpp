// Inputs of extreme size given to vellicor-cli, generated in the test's own
// folder. They are kept few and run as their own executable, labelled "big"
// in ctest, so that `ctest -LE big` leaves them out.

#include <gtest/gtest.h>

#include <string>

#include "LinesKept.h"
#include "RunCli.h"
#include "TempFolder.h"

namespace vellicor::testing {
namespace {

class BigInput : public ::testing::Test {
 protected:
  BigInput()
      : folder_(std::string("big-") + ::testing::UnitTest::GetInstance()->current_test_info()->name()) {}

  // Optimizes the bytes and returns the output file's bytes.
  std::string Optimize(const std::string& input) {
    const std::string in = folder_.Write("in.gcode", input);
    const CliOutcome result = RunCli({"-o", folder_.File("out.gcode"), in});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    return ReadBytes(folder_.File("out.gcode"));
  }

  TempFolder folder_;
};

TEST_F(BigInput, HundredMegabyteLine) {
  std::string line = "G01 X1 Y1 ";
  line.reserve(100'000'000);
  for (int i = 0; line.size() < 100'000'000; ++i) line += static_cast<char>('!' + i % 94);
  const std::string output = Optimize(line);
  EXPECT_EQ(output.size(), line.size() + 2);
  EXPECT_TRUE(output == line + "\r\n");
}

// Finishing removes empty lines until it meets a run of more than 20 of them;
// from there on the output stays as it is.
TEST_F(BigInput, TenMillionEmptyLines) {
  const std::size_t lines = 10'000'000;
  const std::string output = Optimize(std::string(lines, '\n'));
  EXPECT_EQ(output.size(), 2 * (lines - 21));
  EXPECT_EQ(output.find_first_not_of("\r\n"), std::string::npos);
  EXPECT_EQ(output.find("\n\n"), std::string::npos);
}

// Every stroke starts at the same point, so every choice is a tie, which the
// lowest slot wins: the strokes keep their order.
TEST_F(BigInput, StrokesWithTheSameStartPoint) {
  std::string input;
  for (int i = 0; i < 200'000; ++i) {
    input += "G00 Z2.5400\r\nG00 X5 Y5\r\nG01 X" + std::to_string(i) + " Y1\r\n";
  }
  input += "G00 Z5.0000\r\n";
  const std::string output = Optimize(input);
  EXPECT_TRUE(EveryLineKept(input, output));
  EXPECT_TRUE(output == input);
}

}  // namespace
}  // namespace vellicor::testing
