#include "core/FileAccess.h"

#include <fcntl.h>
#include <sys/stat.h>

#if defined(_WIN32)
#include <io.h>
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#undef FormatMessage  // a macro of the Windows API; the engine has its own
#else
#include <unistd.h>
#endif

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>

#include "core/Errors.h"
#include "core/LargePages.h"
#include "core/Messages.h"

namespace vellicor {

namespace {

#if defined(_WIN32)
// Binary, so that the bytes are written as they are, not with LF turned into CR LF.
constexpr int kNewFileFlags = O_WRONLY | O_CREAT | O_EXCL | O_BINARY | O_NOINHERIT;

int SyncToDisk(int fd) { return ::_commit(fd) == 0 ? 0 : errno; }

// The C library's rename refuses to replace an existing file on Windows.
int RenameOver(const std::string& from, const std::string& to) {
  if (::MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return 0;
  }
  switch (::GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return EACCES;
    default:
      return EIO;
  }
}
#else
constexpr int kNewFileFlags = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC;

int SyncToDisk(int fd) { return ::fsync(fd) == 0 ? 0 : errno; }

int RenameOver(const std::string& from, const std::string& to) {
  return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}
#endif

std::string AbsolutePath(const std::string& path) {
  std::error_code ec;
  const auto absolute = std::filesystem::absolute(path, ec);
  return ec ? path : absolute.lexically_normal().string();
}

[[noreturn]] void ThrowOpenError(const std::string& path, int error) {
  throw EFOpenError(FormatMessage(messages::kCannotOpenFile, AbsolutePath(path),
                                  SystemErrorText(error)));
}

[[noreturn]] void ThrowCreateError(const std::string& path, int error) {
  throw EFCreateError(FormatMessage(messages::kCannotCreateFile, AbsolutePath(path),
                                    SystemErrorText(error)));
}

// Writes every byte or reports the error number of the failure.
int WriteAll(std::FILE* file, std::string_view bytes) {
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
    return errno ? errno : EIO;
  }
  if (std::fflush(file) != 0) return errno ? errno : EIO;
  return 0;
}

void WriteInPlace(const std::string& path, std::string_view bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) ThrowCreateError(path, errno);
  const int error = WriteAll(file, bytes);
  const bool closed = std::fclose(file) == 0;
  if (error != 0 || !closed) throw EWriteError(messages::kStreamWriteError);
}

std::string TemporaryNameBeside(const std::string& path) {
  static std::mt19937_64 rng{std::random_device{}()};
  const std::filesystem::path target(path);
  std::string name = "." + target.filename().string() + ".vellicor-";
  static const char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  for (int i = 0; i < 10; ++i) name += kDigits[rng() % 36];
  return (target.parent_path() / name).string();
}

}  // namespace

std::string SystemErrorText(int error) {
  std::string text = std::strerror(error);
  while (!text.empty()) {
    const auto c = static_cast<unsigned char>(text.back());
    if (c <= ' ' || c == '.') {
      text.pop_back();
    } else {
      break;
    }
  }
  return text;
}

std::string ReadFileBytes(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    // Windows refuses to open a folder at all, with "Permission denied": say
    // what the path is instead, as for a folder that does open.
    const int error = errno;
    struct stat info {};
    const bool folder = error == EACCES && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
    ThrowOpenError(path, folder ? EISDIR : error);
  }
  struct stat info {};
  if (fstat(fileno(file), &info) == 0 && S_ISDIR(info.st_mode)) {
    std::fclose(file);
    ThrowOpenError(path, EISDIR);
  }
  std::string bytes;
  // Twice the size: loading into the input pane turns each lone line end
  // into CR LF, and with the room it does so in this same buffer. Room that
  // is never written to costs address space only.
  // A regular file is read straight into the string, in one piece; what
  // else is read (a pipe, a file that grew meanwhile) goes through a chunk.
  if (S_ISREG(info.st_mode) && info.st_size > 0) {
    const auto size = static_cast<std::size_t>(info.st_size);
    bytes.reserve(2 * size);
    PreferLargePages(bytes.data(), bytes.capacity());
    bytes.resize(size);
    bytes.resize(std::fread(bytes.data(), 1, size, file));
  }
  char chunk[1 << 16];
  std::size_t got = 0;
  while (!std::ferror(file) && (got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
    bytes.append(chunk, got);
  }
  const bool failed = std::ferror(file) != 0;
  const int error = errno;
  std::fclose(file);
  if (failed) ThrowOpenError(path, error ? error : EIO);
  return bytes;
}

void WriteFileAtomically(const std::string& path, std::string_view bytes) {
  struct stat existing {};
  const bool exists = ::stat(path.c_str(), &existing) == 0;
  if (exists && !S_ISREG(existing.st_mode)) {
    if (S_ISDIR(existing.st_mode)) ThrowCreateError(path, EISDIR);
    WriteInPlace(path, bytes);
    return;
  }

  const std::string temporary = TemporaryNameBeside(path);
  const int fd = ::open(temporary.c_str(), kNewFileFlags, 0666);
  if (fd < 0) ThrowCreateError(path, errno);
#if !defined(_WIN32)
  // A replaced file keeps its permissions; a new one gets the usual ones.
  if (exists) ::fchmod(fd, existing.st_mode & 07777);
#endif

  std::FILE* file = ::fdopen(fd, "wb");
  if (file == nullptr) {
    const int error = errno;
    ::close(fd);
    std::remove(temporary.c_str());
    ThrowCreateError(path, error);
  }
  int error = WriteAll(file, bytes);
  if (error == 0) error = SyncToDisk(fd);
  if (std::fclose(file) != 0 && error == 0) error = errno ? errno : EIO;
  if (error != 0) {
    std::remove(temporary.c_str());
    throw EWriteError(messages::kStreamWriteError);
  }
  error = RenameOver(temporary, path);
  if (error != 0) {
    std::remove(temporary.c_str());
    ThrowCreateError(path, error);
  }
}

}  // namespace vellicor
