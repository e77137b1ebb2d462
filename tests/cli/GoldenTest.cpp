// Whole runs compared with files. Each folder under golden/ is one case:
//   args                  the arguments, one per line (an empty line is an empty argument)
//   stdin                 optional: standard input
//   in/                   optional: files put into the work folder, next to
//                         drawing.gcode (the example), which every case gets
//   stdout, stderr, exit  what the run must print and return; "@DIR@" in
//                         stderr stands for the work folder
//   out/                  optional: files the run must create or replace
// Afterwards the work folder must hold exactly its input files, unchanged
// unless out/ replaces them, and the files of out/: no partial output, no
// temporary file left behind.

#include <algorithm>
#include <string>
#include <vector>

#include "CliFixture.h"

namespace vellicor::testing {
namespace {

const fs::path kGoldenDir = VELLICOR_CLI_GOLDEN_DIR;

std::vector<std::string> GoldenCases() {
  std::vector<std::string> cases;
  for (const auto& entry : fs::directory_iterator(kGoldenDir)) {
    if (entry.is_directory()) cases.push_back(entry.path().filename().string());
  }
  std::sort(cases.begin(), cases.end());
  return cases;
}

std::vector<std::string> ReadArgs(const fs::path& path) {
  std::vector<std::string> args;
  std::istringstream lines(ReadBytes(path));
  for (std::string line; std::getline(lines, line);) args.push_back(line);
  return args;
}

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
  for (std::size_t p = text.find(from); p != std::string::npos;
       p = text.find(from, p + to.size())) {
    text.replace(p, from.size(), to);
  }
  return text;
}

// Copies the files below from into the work folder and notes them in files.
void AddFiles(const fs::path& from, const fs::path& workDir,
              std::map<std::string, std::string>& files) {
  if (!fs::exists(from)) return;
  for (const auto& entry : fs::recursive_directory_iterator(from)) {
    if (!entry.is_regular_file()) continue;
    const std::string relative = fs::relative(entry.path(), from).generic_string();
    files[relative] = ReadBytes(entry.path());
    if (!workDir.empty()) {
      fs::create_directories((workDir / relative).parent_path());
      WriteBytes(workDir / relative, files[relative]);
    }
  }
}

// The golden files name paths as POSIX systems do: "@DIR@/name", and the
// work folder itself as "@DIR@/". Windows names them with backslashes, and a
// folder without a separator at its end.
std::string InSystemForm(std::string text) {
#if defined(_WIN32)
  for (std::size_t p = text.find("@DIR@"); p != std::string::npos; p = text.find("@DIR@", p + 1)) {
    const std::size_t end = std::min(text.find('"', p), text.size());
    std::replace(text.begin() + static_cast<std::ptrdiff_t>(p), text.begin() + static_cast<std::ptrdiff_t>(end), '/', '\\');
    if (text[end - 1] == '\\') text.erase(end - 1, 1);
  }
#endif
  return text;
}

class Golden : public CliTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(Golden, RunMatchesExpectedFiles) {
  const fs::path golden = kGoldenDir / GetParam();
  std::map<std::string, std::string> expectedFiles{{"drawing.gcode", ExampleInput()}};
  WriteBytes(dir_ / "drawing.gcode", ExampleInput());
  AddFiles(golden / "in", dir_, expectedFiles);
  const std::string stdinBytes = fs::exists(golden / "stdin") ? ReadBytes(golden / "stdin") : "";

  const CliOutcome outcome = Run(ReadArgs(golden / "args"), stdinBytes);

  EXPECT_EQ(outcome.out, ReadBytes(golden / "stdout"));
  EXPECT_EQ(outcome.err, ReplaceAll(InSystemForm(ReadBytes(golden / "stderr")), "@DIR@", dir_.string()));
  EXPECT_EQ(outcome.exitCode, std::stoi(ReadBytes(golden / "exit")));
  AddFiles(golden / "out", {}, expectedFiles);
  EXPECT_EQ(Files(), expectedFiles);
}

INSTANTIATE_TEST_SUITE_P(Cli, Golden, ::testing::ValuesIn(GoldenCases()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           std::string name = info.param;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

}  // namespace
}  // namespace vellicor::testing
