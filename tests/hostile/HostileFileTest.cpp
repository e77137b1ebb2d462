// Files and folders that cannot be read or written, given to vellicor-cli.
// Each failure prints the system's message, exits 2, writes nothing and
// leaves an existing output as it was. An output that is a folder, or lies
// in a folder that does not exist, is a golden case (tests/cli/golden), which
// checks the same and the exact set of files afterwards.

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "FileSizeLimit.h"
#include "RunCli.h"
#include "TempFolder.h"
#include "UnprivilegedUser.h"

namespace vellicor::testing {
namespace {

namespace fs = std::filesystem;

const char kProgram[] = "G21\r\nG00 Z2.5400\r\nG00 X1 Y1\r\nG01 X2 Y2\r\nG00 Z5\r\nM30\r\n";

std::string CannotOpen(const std::string& path, const char* reason) {
  return "Cannot open file \"" + path + "\". " + reason;
}
std::string CannotCreate(const std::string& path, const char* reason) {
  return "Cannot create file \"" + path + "\". " + reason;
}

class HostileFiles : public ::testing::Test {
 protected:
  HostileFiles()
      : folder_(std::string("files-") +
                ::testing::UnitTest::GetInstance()->current_test_info()->name()) {}

  // Runs the tool and checks what every such failure must leave: the
  // message, no new file, and nothing on standard output.
  void ExpectFailure(const std::string& in, const std::string& out, const std::string& message) {
    const std::size_t entries = folder_.Entries();
    const CliOutcome result = RunCli({"-o", out, in});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.err, FailureLine(message));
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(folder_.Entries(), entries) << "a file was left behind";
  }

  TempFolder folder_;
};

TEST_F(HostileFiles, MissingInput) {
  const std::string out = folder_.Write("out.gcode", "precious\r\n");
  ExpectFailure(folder_.File("missing.gcode"), out,
                CannotOpen(folder_.File("missing.gcode"), "No such file or directory"));
  EXPECT_EQ(ReadBytes(out), "precious\r\n");
}

TEST_F(HostileFiles, UnreadableInput) {
  const std::string in = folder_.Write("in.gcode", kProgram);
  const std::string out = folder_.Write("out.gcode", "precious\r\n");
  fs::permissions(in, fs::perms::none);
  {
    const UnprivilegedUser user;
    if (!user.WhyNot().empty()) GTEST_SKIP() << "root reads every file: " << user.WhyNot();
    ExpectFailure(in, out, CannotOpen(in, "Permission denied"));
  }
  EXPECT_EQ(ReadBytes(out), "precious\r\n");
}

// A file that opens but fails when read: the process's own memory file
// fails at offset 0, where nothing is mapped.
TEST_F(HostileFiles, InputFailsWhileRead) {
  if (!fs::exists("/proc/self/mem")) GTEST_SKIP() << "this system has no /proc/self/mem";
  const std::string out = folder_.Write("out.gcode", "precious\r\n");
  ExpectFailure("/proc/self/mem", out, CannotOpen("/proc/self/mem", "Input/output error"));
  EXPECT_EQ(ReadBytes(out), "precious\r\n");
}

TEST_F(HostileFiles, DirectoryAsInput) {
  const std::string out = folder_.Write("out.gcode", "precious\r\n");
  ExpectFailure(folder_.Path().string(), out, CannotOpen(folder_.Path().string(), "Is a directory"));
  EXPECT_EQ(ReadBytes(out), "precious\r\n");
}

TEST_F(HostileFiles, OutputFolderReadOnly) {
  const std::string in = folder_.Write("in.gcode", kProgram);
  fs::create_directory(folder_.File("locked"));
  const std::string out = folder_.Write("locked/out.gcode", "precious\r\n");
  fs::permissions(folder_.File("locked"), fs::perms::owner_read | fs::perms::owner_exec |
                                              fs::perms::group_read | fs::perms::group_exec |
                                              fs::perms::others_read | fs::perms::others_exec);
  {
    const UnprivilegedUser user;
    if (!user.WhyNot().empty()) GTEST_SKIP() << "root writes into every folder: " << user.WhyNot();
    ExpectFailure(in, out, CannotCreate(out, "Permission denied"));
  }
  EXPECT_EQ(ReadBytes(out), "precious\r\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_.File("locked")), fs::directory_iterator()), 1);
}

TEST_F(HostileFiles, FullDevice) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "this system has no /dev/full";
  const std::string in = folder_.Write("in.gcode", kProgram);
  ExpectFailure(in, "/dev/full", "Stream write error");
}

// A disk that fills up while the output is written: a tiny tmpfs where one
// can be mounted (root with the right to mount).
TEST_F(HostileFiles, DiskFullWhileWriting) {
  fs::create_directory(folder_.File("disk"));
  const std::string disk = folder_.File("disk");
  if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0) {
    GTEST_SKIP() << "cannot mount a small tmpfs here (" << std::strerror(errno)
                 << "); FileLimitReachedWhileWriting covers the short write";
  }
  struct Unmount {
    std::string at;
    ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
  } unmount{disk};

  std::string big;
  while (big.size() < 512 * 1024) big += kProgram;
  const std::string in = folder_.Write("in.gcode", big);
  const std::string out = folder_.Write("disk/out.gcode", "precious\r\n");
  ExpectFailure(in, out, "Stream write error");
  EXPECT_EQ(ReadBytes(out), "precious\r\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(disk), fs::directory_iterator()), 1);
}

// The same short write anywhere: a file size limit stops the write midway.
TEST_F(HostileFiles, FileLimitReachedWhileWriting) {
  std::string big;
  while (big.size() < 256 * 1024) big += kProgram;
  const std::string in = folder_.Write("in.gcode", big);
  const std::string out = folder_.Write("out.gcode", "precious\r\n");

  {
    const FileSizeLimit limit(64 * 1024);
    ExpectFailure(in, out, "Stream write error");
  }

  EXPECT_EQ(ReadBytes(out), "precious\r\n");
}

}  // namespace
}  // namespace vellicor::testing
