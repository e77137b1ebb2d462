/*
 * Tests whole-file reading and atomic writing against a real folder on disk. Each test works in
 * its own temporary folder, provokes a success or a failure, then looks at the file's bytes, at
 * the exact exception text or at the number of entries left in the folder. That count is how a
 * leftover temporary file shows up.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#if !defined(_WIN32)
#include "FileSizeLimit.h"
#endif

#include <filesystem>
#include <fstream>
#include <string>

#include "core/Errors.h"
#include "core/FileAccess.h"
#include "TempFolder.h"

namespace vellicor {
namespace {

namespace fs = std::filesystem;

using ::testing::StrEq;
using ::testing::ThrowsMessage;
using testing::ReadBytes;

class FileAccess : public ::testing::Test {
 protected:
  // The running test's name goes into the folder name, which keeps different tests apart. The
  // fixture is built while its test is current, so current_test_info() is not null here.
  FileAccess()
      : folder_(std::string("files-") +
                ::testing::UnitTest::GetInstance()->current_test_info()->name()),
        dir_(folder_.Path()) {}

  // In the system's own form, as the messages name files.
  std::string Path(const std::string& name) const { return folder_.File(name); }
  std::size_t FilesInDir() const { return folder_.Entries(); }

  // Must stay declared before dir_, which is initialised from folder_.Path().
  testing::TempFolder folder_;
  fs::path dir_;
};

TEST_F(FileAccess, RoundTripsEveryByte) {
  std::string bytes;
  // All 256 values take in NUL, CR and LF, which text-mode or C-string handling would change or
  // cut short.
  for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
  WriteFileAtomically(Path("all.bin"), bytes);
  EXPECT_EQ(ReadFileBytes(Path("all.bin")), bytes);
  WriteFileAtomically(Path("empty.gcode"), "");
  EXPECT_EQ(fs::file_size(Path("empty.gcode")), 0u);
  EXPECT_EQ(FilesInDir(), 2u);  // no temporary file left behind
}

TEST_F(FileAccess, MissingFileNamesAbsolutePath) {
  const fs::path before = fs::current_path();
  // The relative name below resolves in the test's folder, yet the message has to name the
  // absolute path.
  fs::current_path(dir_);
  std::string message;
  try {
    ReadFileBytes("missing.gcode");
  } catch (const EFOpenError& e) {
    message = e.what();
  }
  // Restored before the check. If nothing was thrown, message is still empty and the comparison
  // fails.
  fs::current_path(before);
  EXPECT_EQ(message, "Cannot open file \"" + Path("missing.gcode") + "\". No such file or directory");
}

TEST_F(FileAccess, DirectoryIsNotAFile) {
  EXPECT_THAT([&] { ReadFileBytes(dir_.string()); },
              ThrowsMessage<EFOpenError>(
                  StrEq("Cannot open file \"" + dir_.string() + "\". Is a directory")));
  EXPECT_THROW(WriteFileAtomically(dir_.string(), "x"), EFCreateError);
}

TEST_F(FileAccess, FolderThatDoesNotExist) {
  EXPECT_THAT([&] { WriteFileAtomically(Path("no/such/folder/out.gcode"), "G21\r\n"); },
              ThrowsMessage<EFCreateError>(StrEq("Cannot create file \"" +
                                                 Path("no/such/folder/out.gcode") +
                                                 "\". No such file or directory")));
}

TEST_F(FileAccess, ReplacesExistingFile) {
  WriteFileAtomically(Path("out.gcode"), "old\r\n");
  WriteFileAtomically(Path("out.gcode"), "new\r\n");
  EXPECT_EQ(ReadBytes(Path("out.gcode")), "new\r\n");
}

TEST_F(FileAccess, FailedWriteLeavesExistingFileAsItWas) {
#if defined(_WIN32)
  GTEST_SKIP() << "Windows has no file size limit to make a write fall short";
#else
  WriteFileAtomically(Path("out.gcode"), "precious\r\n");
  // A file size limit makes the write fall short, as a full disk would.
  {
    // 100,000 bytes against a limit of 1,024. The block ends the limit's scope before the results
    // are examined.
    const testing::FileSizeLimit limit(1024);
    EXPECT_THROW(WriteFileAtomically(Path("out.gcode"), std::string(100'000, 'x')), EWriteError);
  }
  EXPECT_EQ(ReadBytes(Path("out.gcode")), "precious\r\n");
  EXPECT_EQ(FilesInDir(), 1u);
#endif
}

TEST_F(FileAccess, FullDeviceReportsWriteError) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  EXPECT_THAT([] { WriteFileAtomically("/dev/full", "G21\r\n"); },
              ThrowsMessage<EWriteError>(StrEq("Stream write error")));
  // Still a character device, so the write did not put a regular file in its place.
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

}  // namespace
}  // namespace vellicor
