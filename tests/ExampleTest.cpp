#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "EngineFixture.h"

namespace vellicor {
namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << path;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

TEST(Example, DrawingOptimizesToGoldenFile) {
  const std::string dir = VELLICOR_EXAMPLES_DIR;
  Workspace ws;
  EXPECT_EQ(testing::RunCommands(ws, ReadFile(dir + "/drawing.gcode")),
            ReadFile(dir + "/drawing.optimized.gcode"));
  EXPECT_EQ(ws.Memo3.Text(), "Full optimization\r\r\r\nnumbers of recors: 4\r\n");
  EXPECT_EQ(ws.CurX, 0.0L);  // the return-to-origin line comes last
}

}  // namespace
}  // namespace vellicor
