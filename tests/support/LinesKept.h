#pragma once
// The optimizer's promise: the non-empty lines that come out are the
// non-empty lines that went in, each exactly as often. Shared by the tests
// and the fuzzer; deliberately written without the engine's own line
// handling, so that a fault there cannot hide itself.

#include <algorithm>
#include <string_view>
#include <vector>

namespace vellicor::testing {

// The non-empty lines of a file's bytes, sorted: CR LF, a lone CR and a lone
// LF each end a line, as they do when a file is opened.
inline std::vector<std::string_view> FileLines(std::string_view bytes) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= bytes.size(); ++i) {
    if (i < bytes.size() && bytes[i] != '\r' && bytes[i] != '\n') continue;
    if (i > start) lines.push_back(bytes.substr(start, i - start));
    if (i + 1 < bytes.size() && bytes[i] == '\r' && bytes[i + 1] == '\n') ++i;
    start = i + 1;
  }
  std::sort(lines.begin(), lines.end());
  return lines;
}

// The non-empty lines of an output text, sorted: only CR LF ends a line, so
// a stray CR or LF left inside a line shows up as a different line.
inline std::vector<std::string_view> OutputLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    if (end > start) lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  std::sort(lines.begin(), lines.end());
  return lines;
}

inline bool EveryLineKept(std::string_view inputBytes, std::string_view output) {
  return FileLines(inputBytes) == OutputLines(output);
}

}  // namespace vellicor::testing
