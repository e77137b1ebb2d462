// Where the result goes: never over the input unless --in-place says so,
// whatever name the output is given, and a failed write is reported.

#include <streambuf>
#include <string>

#include "CliFixture.h"

namespace vellicor::testing {
namespace {

class OutputTarget : public CliTest {
 protected:
  void SetUp() override {
    CliTest::SetUp();
    WriteBytes("drawing.gcode", ExampleInput());
  }
};

struct SameFileCase {
  const char* name;
  const char* output;  // "@DIR@" stands for the work folder

  friend void PrintTo(const SameFileCase& c, std::ostream* os) { *os << c.output; }
};

// Makes link.gcode a symbolic link to drawing.gcode. Windows offers them
// only with a privilege, and Wine not at all: false there when it cannot.
bool LinkToDrawing() {
#if defined(_WIN32)
  std::error_code unsupported;
  fs::create_symlink("drawing.gcode", "link.gcode", unsupported);
  return !unsupported;
#else
  fs::create_symlink("drawing.gcode", "link.gcode");
  return true;
#endif
}

class OutputNamesInput : public OutputTarget, public ::testing::WithParamInterface<SameFileCase> {};

TEST_P(OutputNamesInput, IsRefusedAndInputStaysAsItWas) {
  fs::create_directory("sub");
  fs::create_hard_link("drawing.gcode", "hard.gcode");
  const bool linked = LinkToDrawing();
  if (!linked && std::string(GetParam().name) == "SymbolicLink") GTEST_SKIP() << "no symbolic links here";
  std::string output = GetParam().output;
  if (output.rfind("@DIR@", 0) == 0) output.replace(0, 5, dir_.string());

  const CliOutcome outcome = Run({"-o", output, "drawing.gcode"});
  EXPECT_EQ(outcome.exitCode, 2);
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(outcome.err.rfind("vellicor-cli: --output " + output + " names the input file", 0), 0u)
      << outcome.err;
  EXPECT_EQ(ReadBytes("drawing.gcode"), ExampleInput());
  if (linked) {
    EXPECT_TRUE(fs::is_symlink("link.gcode"));
  }
}

INSTANTIATE_TEST_SUITE_P(Cli, OutputNamesInput,
                         ::testing::Values(SameFileCase{"SameName", "drawing.gcode"},
                                           SameFileCase{"ThroughFolder", "sub/../drawing.gcode"},
                                           SameFileCase{"AbsolutePath", "@DIR@/drawing.gcode"},
                                           SameFileCase{"HardLink", "hard.gcode"},
                                           SameFileCase{"SymbolicLink", "link.gcode"}),
                         [](const ::testing::TestParamInfo<SameFileCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(OutputTarget, InPlaceThroughSymbolicLinkReplacesTheFileAndKeepsTheLink) {
  if (!LinkToDrawing()) GTEST_SKIP() << "no symbolic links here";
  const CliOutcome outcome = Run({"--in-place", "link.gcode"});
  EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
  EXPECT_EQ(outcome.out, "");
  EXPECT_TRUE(fs::is_symlink("link.gcode"));
  EXPECT_EQ(ReadBytes("drawing.gcode"), ExampleOutput());
}

TEST_F(OutputTarget, OutputReplacesAnExistingFile) {
  WriteBytes("out.gcode", "old\r\n");
  const CliOutcome outcome = Run({"-o", "out.gcode", "drawing.gcode"});
  EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
  EXPECT_EQ(ReadBytes("out.gcode"), ExampleOutput());
  EXPECT_EQ(Files().size(), 2u);  // no temporary file left behind
}

TEST_F(OutputTarget, DashIsStandardOutput) {
  const CliOutcome outcome = Run({"-o", "-", "drawing.gcode"});
  EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
  EXPECT_EQ(outcome.out, ExampleOutput());
  EXPECT_EQ(Files().size(), 1u);  // no file named "-"
}

TEST_F(OutputTarget, OutputThroughSymbolicLinkReplacesTheFileAndKeepsTheLink) {
  WriteBytes("target.gcode", "old\r\n");
  std::error_code unsupported;
  fs::create_symlink("target.gcode", "link.gcode", unsupported);
  if (unsupported) GTEST_SKIP() << "no symbolic links here";

  const CliOutcome outcome = Run({"-o", "link.gcode", "drawing.gcode"});
  EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
  EXPECT_TRUE(fs::is_symlink("link.gcode"));
  EXPECT_EQ(ReadBytes("target.gcode"), ExampleOutput());
  EXPECT_EQ(Files().size(), 2u);  // drawing.gcode and target.gcode; no temporary file
}

// A stream that accepts nothing, as a closed pipe or a full disk behind
// standard output does.
class RefusingBuffer : public std::streambuf {
 protected:
  int_type overflow(int_type) override { return traits_type::eof(); }
  std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

// A stream that fails while reading, as a broken device behind standard input does.
class FailingBuffer : public std::streambuf {
 protected:
  int_type underflow() override { throw std::ios_base::failure("read"); }
};

TEST_F(OutputTarget, FailedWriteToStandardOutputIsReported) {
  RefusingBuffer refusing;
  std::ostream out(&refusing);
  std::istringstream in;
  std::ostringstream err;
  EXPECT_EQ(cli::run({"drawing.gcode"}, in, out, err, FixedConsole()), 2);
  EXPECT_EQ(err.str(), "vellicor-cli: Stream write error\n");
}

TEST_F(OutputTarget, FailedReadFromStandardInputIsReported) {
  FailingBuffer failing;
  std::istream in(&failing);
  std::ostringstream out, err;
  EXPECT_EQ(cli::run({"-"}, in, out, err, FixedConsole()), 2);
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(err.str(), "vellicor-cli: Cannot open file \"<stdin>\". Input/output error\n");
}

}  // namespace
}  // namespace vellicor::testing
