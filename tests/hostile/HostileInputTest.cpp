// Contents no G-code program should have, given to vellicor-cli. Each has
// one outcome: the file is optimized with every line kept, or the tool names
// the line and the failure, exits 1 and leaves the output file that was
// there exactly as it was.

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "LinesKept.h"
#include "RunCli.h"
#include "TempFolder.h"

namespace vellicor::testing {
namespace {

struct HostileContent {
  const char* name;
  std::string (*bytes)();
  std::optional<std::string> output;  // the whole output, where it says more than the lines
  // For contents that cannot be optimized: what follows the input's name on
  // standard error (the line's number and text, then the message).
  const char* failure = nullptr;
};

std::string EveryByteValue() {
  std::string bytes;
  for (int round = 0; round < 256; ++round) {
    for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
  }
  return bytes;
}

std::string MillionCharacterLine() {
  std::string line = "G01 X2 Y2 ";
  for (int i = 0; line.size() < 1'000'000; ++i) line += static_cast<char>('!' + i % 94);
  return "G00 Z2.5400\nG00 X1 Y1\n" + line + "\nG00 Z5.0000\n";
}

const HostileContent kContents[] = {
    {"EmptyFile", [] { return std::string(); }, ""},
    {"NulBytes", [] { return std::string(4096, '\0'); }, std::string(4096, '\0') + "\r\n"},
    {"EveryByteValue", EveryByteValue, std::nullopt},
    {"MillionCharacterLineInAStroke", MillionCharacterLine, std::nullopt},
    {"LoneCarriageReturns",
     [] {
       return std::string(
           "G21\rG00 Z2.5400\rG00 X9 Y9\rG01 X8 Y8\rG00 Z2.5400\rG00 X1 Y1\rG01 X2 Y2\rG00 Z5\rM30\r");
     },
     "G21\r\nG00 Z2.5400\r\nG00 X1 Y1\r\nG01 X2 Y2\r\nG00 Z2.5400\r\nG00 X9 Y9\r\nG01 X8 Y8\r\n"
     "G00 Z5\r\nM30\r\n"},
    // The mark is three bytes of the first line; they are not printable, so
    // the line is still read as G00 Z2.5400 and opens a stroke.
    {"Utf8ByteOrderMark",
     [] { return std::string("\xEF\xBB\xBFG00 Z2.5400\r\nG00 X9 Y9\r\nG00 Z2.5400\r\nG00 X1 Y1\r\nG00 Z5\r\n"); },
     "G00 Z2.5400\r\nG00 X1 Y1\r\n\xEF\xBB\xBFG00 Z2.5400\r\nG00 X9 Y9\r\nG00 Z5\r\n"},
    // 1E4000 is far inside the extended range, but its squared distance is
    // not: it becomes infinite, and that stroke simply comes last.
    {"CoordinateOf1E4000",
     [] {
       return std::string(
           "G00 Z2.5400\r\nG00 X1E4000 Y0\r\nG00 Z2.5400\r\nG00 X2 Y2\r\nG00 Z2.5400\r\nG00 X1 Y1\r\n"
           "G00 Z5\r\n");
     },
     "G00 Z2.5400\r\nG00 X1 Y1\r\nG00 Z2.5400\r\nG00 X2 Y2\r\nG00 Z2.5400\r\nG00 X1E4000 Y0\r\n"
     "G00 Z5\r\n"},
    {"CoordinateOf1E99999",
     [] { return std::string("G00 Z2.5400\r\nG00 X1E99999 Y0\r\nG01 X1 Y1\r\nG00 Z5\r\n"); },
     std::nullopt, ":2: G00 X1E99999 Y0: '1E99999' is not a valid floating point value\n"},
    {"RapidMoveOutsideAStroke",
     [] { return std::string("G21\r\nG00 X5 Y5\r\nG00 Z2.5400\r\nG00 X1 Y1\r\nG00 Z5\r\n"); },
     std::nullopt, ":2: G00 X5 Y5: GOO modulban vez=0\n"},
};

// Names the row instead of dumping its bytes.
void PrintTo(const HostileContent& c, std::ostream* os) { *os << c.name; }

class Hostile : public ::testing::TestWithParam<HostileContent> {};

TEST_P(Hostile, KeepsEveryLineOrFailsWritingNothing) {
  const HostileContent& c = GetParam();
  const TempFolder folder(std::string("hostile-") + c.name);
  const std::string input = c.bytes();
  const std::string inPath = folder.Write("in.gcode", input);
  const std::string outPath = folder.Write("out.gcode", "precious\r\n");

  const CliResult result = RunCli({"-o", outPath, inPath});

  EXPECT_EQ(result.out, "");
  EXPECT_EQ(folder.Entries(), 2u) << "a temporary file was left behind";
  if (c.failure != nullptr) {
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "vellicor-cli: " + inPath + c.failure);
    EXPECT_EQ(ReadAll(outPath), "precious\r\n");
    return;
  }
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.err, "");
  const std::string output = ReadAll(outPath);
  EXPECT_TRUE(EveryLineKept(input, output));
  if (c.output) {
    EXPECT_EQ(output, *c.output);
  }
}

INSTANTIATE_TEST_SUITE_P(Contents, Hostile, ::testing::ValuesIn(kContents),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vellicor::testing
