// Every usage error prints its message and the short usage line on standard
// error, writes nothing on standard output, reads no input and exits 2. An
// argument starting with "/" is a file name, never an option.

#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "CliFixture.h"
#include "CommandLine.h"

namespace vellicor::testing {
namespace {

struct UsageCase {
  const char* name;
  std::vector<std::string> args;
  const char* message;

  friend void PrintTo(const UsageCase& c, std::ostream* os) { *os << c.name; }
};

class Usage : public CliTest, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(Usage, PrintsMessageAndUsageLineAndExits2) {
  WriteBytes("drawing.gcode", ExampleInput());
  const CliOutcome outcome = Run(GetParam().args, ExampleInput());
  EXPECT_EQ(outcome.exitCode, 2);
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(outcome.err,
            std::string("vellicor-cli: ") + GetParam().message +
                "\nusage: vellicor-cli [options] INPUT  (vellicor-cli --help tells more)\n");
  EXPECT_EQ(Files().size(), 1u);  // nothing written
}

INSTANTIATE_TEST_SUITE_P(
    Cli, Usage,
    ::testing::Values(
        UsageCase{"NoInput", {}, "INPUT is required"},
        UsageCase{"TwoInputs",
                  {"drawing.gcode", "other.gcode"},
                  "The following argument was not expected: other.gcode"},
        UsageCase{"UnknownOption",
                  {"--fast", "drawing.gcode"},
                  "The following argument was not expected: --fast"},
        UsageCase{
            "OutputWithoutFile", {"drawing.gcode", "-o"}, "--output: 1 required FILE missing"},
        UsageCase{"ZUpWithoutText", {"drawing.gcode", "--z-up"}, "--z-up: 1 required TEXT missing"},
        UsageCase{"TwoOutputs",
                  {"-o", "a.gcode", "-o", "b.gcode", "drawing.gcode"},
                  "--output: At Most 1 required but received 2"},
        UsageCase{
            "StatsAndJson", {"--stats", "--json", "drawing.gcode"}, "--stats excludes --json"},
        UsageCase{"QuietAndStats", {"-q", "--stats", "drawing.gcode"}, "--stats excludes --quiet"},
        UsageCase{
            "QuietAndJson", {"--json", "--quiet", "drawing.gcode"}, "--json excludes --quiet"},
        UsageCase{"InPlaceAndOutput",
                  {"--in-place", "-o", "out.gcode", "drawing.gcode"},
                  "--output excludes --in-place"},
        UsageCase{"InPlaceOnStandardInput",
                  {"--in-place", "-"},
                  "--in-place needs an INPUT file, not standard input"}),
    [](const ::testing::TestParamInfo<UsageCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vellicor::testing

namespace vellicor::testing {
namespace {

// Windows users give paths like these too; none of them is an option (CLI11
// would read "/q" as -q on Windows unless told otherwise).
TEST(CommandLine, ArgumentStartingWithSlashIsAFileName) {
  for (const char* path : {"/home/me/plot.gcode", "/q", "/o"}) {
    std::ostringstream out, err;
    const auto parsed = cli::ParseCommandLine({path}, out, err);
    ASSERT_TRUE(std::holds_alternative<cli::CliOptions>(parsed)) << path << ": " << err.str();
    const auto& options = std::get<cli::CliOptions>(parsed);
    EXPECT_EQ(options.input, path);
    EXPECT_FALSE(options.quiet);
    EXPECT_EQ(options.output, "");
  }
}

}  // namespace
}  // namespace vellicor::testing
