#pragma once
// File permissions do not stop root, and the tests run as root in CI. A test
// that needs a file or folder the user may not read or write runs that part
// as an unprivileged user: the process's effective ids change while the
// guard lives and are restored when it ends. Single-threaded tests only.

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace vellicor::testing {

class UnprivilegedUser {
 public:
  UnprivilegedUser() {
    if (::geteuid() != 0) return;  // permissions already apply
    constexpr uid_t kNobody = 65534;
    if (::setegid(kNobody) != 0) {
      whyNot_ = std::string("setegid: ") + std::strerror(errno);
      return;
    }
    if (::seteuid(kNobody) != 0) {
      whyNot_ = std::string("seteuid: ") + std::strerror(errno);
      ::setegid(0);
      return;
    }
    dropped_ = true;
  }
  ~UnprivilegedUser() {
    if (dropped_ && (::seteuid(0) != 0 || ::setegid(0) != 0)) std::abort();
  }
  UnprivilegedUser(const UnprivilegedUser&) = delete;
  UnprivilegedUser& operator=(const UnprivilegedUser&) = delete;

  // Empty when permissions now apply; otherwise why they do not.
  const std::string& WhyNot() const { return whyNot_; }

 private:
  bool dropped_ = false;
  std::string whyNot_;
};

}  // namespace vellicor::testing
