#pragma once
// Runs vellicor-cli in-process inside a work folder of its own.
//
// Each test gets an empty folder (support/TempFolder.h) and runs with it as
// the current folder, so that arguments and messages use short relative
// names; the folder is removed afterwards. Nothing is ever written into the
// source tree.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "RunCli.h"
#include "TempFolder.h"
#include "TestFiles.h"

namespace vellicor::testing {

namespace fs = std::filesystem;

class CliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = std::make_unique<TempFolder>(std::string("cli-") + info->test_suite_name() + "-" +
                                           info->name());
    previous_ = fs::current_path();
    fs::current_path(folder_->Path());
    dir_ = fs::current_path();  // as the messages spell it
  }

  void TearDown() override {
    fs::current_path(previous_);
    folder_.reset();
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
    return RunCli(args, stdinBytes, console);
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
  std::unique_ptr<TempFolder> folder_;
  fs::path previous_;
};

}  // namespace vellicor::testing
