#include <gtest/gtest.h>

#if defined(_WIN32)
#include <process.h>
#else
#include <sys/resource.h>
#include <unistd.h>
#endif

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/Errors.h"
#include "core/FileAccess.h"

namespace vellicor {
namespace {

namespace fs = std::filesystem;

class FileAccess : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("vellicor-files-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // In the system's own form, as the messages name files.
  std::string Path(const std::string& name) const { return (dir_ / name).make_preferred().string(); }
  std::size_t FilesInDir() const {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()));
  }

  fs::path dir_;
};

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(FileAccess, RoundTripsEveryByte) {
  std::string bytes;
  for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
  WriteFileAtomically(Path("all.bin"), bytes);
  EXPECT_EQ(ReadFileBytes(Path("all.bin")), bytes);
  WriteFileAtomically(Path("empty.gcode"), "");
  EXPECT_EQ(fs::file_size(Path("empty.gcode")), 0u);
  EXPECT_EQ(FilesInDir(), 2u);  // no temporary file left behind
}

TEST_F(FileAccess, MissingFileNamesAbsolutePath) {
  const fs::path before = fs::current_path();
  fs::current_path(dir_);
  std::string message;
  try {
    ReadFileBytes("missing.gcode");
  } catch (const EFOpenError& e) {
    message = e.what();
  }
  fs::current_path(before);
  EXPECT_EQ(message, "Cannot open file \"" + Path("missing.gcode") + "\". No such file or directory");
}

TEST_F(FileAccess, DirectoryIsNotAFile) {
  try {
    ReadFileBytes(dir_.string());
    FAIL() << "read a directory";
  } catch (const EFOpenError& e) {
    EXPECT_EQ(std::string(e.what()), "Cannot open file \"" + dir_.string() + "\". Is a directory");
  }
  EXPECT_THROW(WriteFileAtomically(dir_.string(), "x"), EFCreateError);
}

TEST_F(FileAccess, FolderThatDoesNotExist) {
  try {
    WriteFileAtomically(Path("no/such/folder/out.gcode"), "G21\r\n");
    FAIL() << "wrote into a missing folder";
  } catch (const EFCreateError& e) {
    EXPECT_EQ(std::string(e.what()), "Cannot create file \"" + Path("no/such/folder/out.gcode") +
                                         "\". No such file or directory");
  }
}

TEST_F(FileAccess, ReplacesExistingFile) {
  WriteFileAtomically(Path("out.gcode"), "old\r\n");
  WriteFileAtomically(Path("out.gcode"), "new\r\n");
  EXPECT_EQ(Slurp(Path("out.gcode")), "new\r\n");
}

TEST_F(FileAccess, FailedWriteLeavesExistingFileAsItWas) {
#if defined(_WIN32)
  GTEST_SKIP() << "Windows has no file size limit to make a write fall short";
#else
  WriteFileAtomically(Path("out.gcode"), "precious\r\n");
  // A file size limit makes the write fall short, as a full disk would.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit old{};
  ::getrlimit(RLIMIT_FSIZE, &old);
  rlimit small = old;
  small.rlim_cur = 1024;
  ::setrlimit(RLIMIT_FSIZE, &small);
  EXPECT_THROW(WriteFileAtomically(Path("out.gcode"), std::string(100'000, 'x')), EWriteError);
  ::setrlimit(RLIMIT_FSIZE, &old);
  EXPECT_EQ(Slurp(Path("out.gcode")), "precious\r\n");
  EXPECT_EQ(FilesInDir(), 1u);
#endif
}

TEST_F(FileAccess, FullDeviceReportsWriteError) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  try {
    WriteFileAtomically("/dev/full", "G21\r\n");
    FAIL() << "wrote to a full device";
  } catch (const EWriteError& e) {
    EXPECT_STREQ(e.what(), "Stream write error");
  }
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

}  // namespace
}  // namespace vellicor
