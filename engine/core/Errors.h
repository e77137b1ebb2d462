#pragma once
// The failures a command can raise. Each carries the message the user sees;
// the front end decides how to show it (a message box, a line on stderr).

#include <stdexcept>
#include <string>
#include <string_view>

namespace vellicor {

class Exception : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A number that does not have the accepted decimal form, or lies beyond the
// extended range.
class EConvertError : public Exception {
 public:
  using Exception::Exception;
};

// A file that cannot be opened for reading.
class EFOpenError : public Exception {
 public:
  using Exception::Exception;
};

// A file that cannot be created for writing.
class EFCreateError : public Exception {
 public:
  using Exception::Exception;
};

// A content that cannot be loaded into the input pane.
class EOutOfResources : public Exception {
 public:
  using Exception::Exception;
};

// Fewer bytes written than the text holds.
class EWriteError : public Exception {
 public:
  using Exception::Exception;
};

// Fills the %s placeholders of a message template in order.
std::string FormatMessage(std::string_view templ, std::string_view first,
                          std::string_view second = {});

}  // namespace vellicor
