#pragma once
// Files as the tests read and write them: whole, byte for byte. A file that
// cannot be read or written throws, which fails the test that asked.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vellicor::testing {

inline std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

// The example drawing and what the optimizer makes of it (examples/).
inline std::string ExampleInput() {
  return ReadBytes(std::filesystem::path(VELLICOR_EXAMPLES_DIR) / "drawing.gcode");
}
inline std::string ExampleOutput() {
  return ReadBytes(std::filesystem::path(VELLICOR_EXAMPLES_DIR) / "drawing.optimized.gcode");
}

}  // namespace vellicor::testing
