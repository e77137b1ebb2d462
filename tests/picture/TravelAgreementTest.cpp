// The travel the picture writes beside the drawing (the Preview's and the
// SVG's "Travel before / after") against the travel the G-code mode reports
// for the same run (--stats, the window's summary): one result, one figure.
//
// The picture measures what the programs do: every tool-up XY move of the
// input, and of the output read under the rule the run used. The engine's
// figure is the order stage's sum over groups. Where they part, a user is
// shown two numbers for one result; every example is compared, under the
// options the window offers.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "Optimize.h"
#include "TestFiles.h"
#include "gcode/ToolpathOf.h"

namespace vellicor {
namespace {

struct Choice {
  const char* name;
  std::optional<bool> reverse;
  int improve;
};

// The window's choices: the machine's own defaults, reversal forced either
// way, and the Improve order box.
constexpr Choice kChoices[] = {
    {"defaults", std::nullopt, 0},
    {"reverse", true, 0},
    {"noreverse", false, 0},
    {"improve", std::nullopt, 1},
};

struct Row {
  std::string example;  // file name without ".gcode"
  Choice choice;
};

std::ostream& operator<<(std::ostream& out, const Row& row) {
  return out << row.example << " " << row.choice.name;
}

std::vector<Row> Rows() {
  std::vector<std::string> examples;
  for (const auto& entry : std::filesystem::directory_iterator(VELLICOR_EXAMPLES_DIR)) {
    if (entry.path().extension() == ".gcode") examples.push_back(entry.path().stem().string());
  }
  std::sort(examples.begin(), examples.end());
  std::vector<Row> rows;
  for (const std::string& example : examples) {
    for (const Choice& choice : kChoices) rows.push_back({example, choice});
  }
  return rows;
}

std::string RowName(const ::testing::TestParamInfo<Row>& info) {
  std::string name = info.param.example + "_" + info.param.choice.name;
  std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
  return name;
}

// Equal to the last few digits an x87 sum in another order may differ in.
void ExpectSameLength(Extended picture, Extended engine, const char* which) {
  const Extended tolerance = 1e-9L * std::max<Extended>(1.0L, std::fabs(engine));
  EXPECT_LE(std::fabs(picture - engine), tolerance)
      << which << ": picture " << static_cast<double>(picture) << ", engine "
      << static_cast<double>(engine);
}

class TravelAgreementTest : public ::testing::TestWithParam<Row> {};

TEST_P(TravelAgreementTest, PictureAndEngineGiveOneTravelFigure) {
  const Row& row = GetParam();
  const std::string input =
      testing::ReadBytes(std::filesystem::path(VELLICOR_EXAMPLES_DIR) / (row.example + ".gcode"));
  OptimizeOptions options;
  options.mode = Mode::GCode;
  options.gcode.Reverse = row.choice.reverse;
  options.gcode.Improve = row.choice.improve;
  const OptimizeResult result = Optimize(input, options);
  ASSERT_FALSE(result.rejected) << result.rejected->message;
  ASSERT_TRUE(result.travel && result.gcode);
  ASSERT_FALSE(result.output.empty());

  // As the window's Preview and --svg draw them: the output under the rule
  // the run read the input by.
  const picture::Toolpath before =
      gcode::ToolpathOf(input, gcode::ReadOptions{result.gcode->machine, result.gcode->rule});
  const picture::Toolpath after =
      gcode::ToolpathOf(result.output, result.gcode->rule, before.GetUnits());
  ExpectSameLength(before.TravelLength(), result.travel->before, "before");
  ExpectSameLength(after.TravelLength(), result.travel->after, "after");
  // Not a vacuous comparison: every example travels.
  EXPECT_GT(before.TravelLength(), 0.0L);
}

INSTANTIATE_TEST_SUITE_P(Examples, TravelAgreementTest, ::testing::ValuesIn(Rows()), RowName);

}  // namespace
}  // namespace vellicor
