#pragma once
// Files of the examples and fixtures folders, for the read stage's tests.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace vellicor::gcode::testing {

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << path;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

inline std::string Example(const std::string& name) {
  return ReadBytes(std::string(VELLICOR_EXAMPLES_DIR) + "/" + name);
}

inline std::string Fixture(const std::string& name) {
  return ReadBytes(std::string(VELLICOR_GCODE_FIXTURES_DIR) + "/" + name);
}

inline std::string Style(const std::string& name) {
  return ReadBytes(std::string(VELLICOR_GCODE_STYLES_DIR) + "/" + name);
}

}  // namespace vellicor::gcode::testing
