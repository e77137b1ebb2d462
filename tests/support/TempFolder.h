#pragma once
// A folder of its own for each test, removed afterwards, so that parallel
// tests and failed runs leave nothing behind and never meet.

#if defined(_WIN32)
#include <process.h>
#else
#include <unistd.h>
#endif

#include <filesystem>
#include <iterator>
#include <string>
#include <string_view>

#include "TestFiles.h"

namespace vellicor::testing {

class TempFolder {
 public:
  // The folder's name holds `name` (a "/" of it made "-") and the process id.
  explicit TempFolder(std::string_view name)
      : path_(std::filesystem::temp_directory_path() /
              ("vellicor-" + Flat(name) + "-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ignored;  // a failed clean-up must not hide the test's result
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // A file in the folder, named in the system's own form, as messages name files.
  std::string File(std::string_view name) const {
    return (path_ / name).make_preferred().string();
  }

  std::string Write(std::string_view name, std::string_view bytes) const {
    WriteBytes(File(name), bytes);
    return File(name);
  }

  std::size_t Entries() const {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(path_),
                                                  std::filesystem::directory_iterator()));
  }

 private:
  static std::string Flat(std::string_view name) {
    std::string flat(name);
    for (char& c : flat) {
      if (c == '/') c = '-';
    }
    return flat;
  }

  std::filesystem::path path_;
};

}  // namespace vellicor::testing
