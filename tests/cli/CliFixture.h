#pragma once
// Runs vellicor-cli in-process inside a work folder of its own.
//
// Each test gets an empty folder under the system's temporary folder and
// runs with it as the current folder, so that arguments and messages use
// short relative names; the folder is removed afterwards. Nothing is ever
// written into the source tree.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "Run.h"

namespace vellicor::testing {

namespace fs = std::filesystem;

struct CliOutcome {
  int exitCode = -1;
  std::string out;
  std::string err;
};

inline std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << path;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(out) << path;
}

inline std::string ExampleInput() {
  return ReadBytes(fs::path(VELLICOR_EXAMPLES_DIR) / "drawing.gcode");
}
inline std::string ExampleOutput() {
  return ReadBytes(fs::path(VELLICOR_EXAMPLES_DIR) / "drawing.optimized.gcode");
}

class CliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    for (char& c : name) {
      if (c == '/') c = '-';
    }
    dir_ = fs::temp_directory_path() / ("vellicor-cli-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    previous_ = fs::current_path();
    fs::current_path(dir_);
    dir_ = fs::current_path();  // as the messages spell it
  }

  void TearDown() override {
    fs::current_path(previous_);
    fs::remove_all(dir_);
  }

  // A console whose clock advances by a quarter second per reading, so that
  // reports are the same on every run.
  static cli::Console FixedConsole() {
    cli::Console console;
    console.seconds = [t = 10.0]() mutable { return t += 0.25; };
    return console;
  }

  CliOutcome Run(const std::vector<std::string>& args, const std::string& stdinBytes = {},
                 const cli::Console& console = FixedConsole()) {
    std::istringstream in(stdinBytes);
    std::ostringstream out, err;
    CliOutcome outcome;
    outcome.exitCode = cli::run(args, in, out, err, console);
    outcome.out = out.str();
    outcome.err = err.str();
    return outcome;
  }

  // Every regular file below the work folder, by relative path, with its bytes.
  std::map<std::string, std::string> Files() const {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir_)) {
      if (entry.is_regular_file() && !entry.is_symlink()) {
        files[fs::relative(entry.path(), dir_).generic_string()] = ReadBytes(entry.path());
      }
    }
    return files;
  }

  fs::path dir_;

 private:
  fs::path previous_;
};

}  // namespace vellicor::testing
