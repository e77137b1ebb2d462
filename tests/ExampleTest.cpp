#include <gtest/gtest.h>

#include <string>

#include "EngineFixture.h"
#include "TestFiles.h"

namespace vellicor {
namespace {

TEST(Example, DrawingOptimizesToGoldenFile) {
  Workspace ws;
  EXPECT_EQ(testing::RunCommands(ws, testing::ExampleInput()), testing::ExampleOutput());
  EXPECT_EQ(ws.Memo3.Text(), "Full optimization\r\r\r\nnumbers of recors: 4\r\n");
  EXPECT_EQ(ws.CurX, 0.0L);  // the return-to-origin line comes last
}

}  // namespace
}  // namespace vellicor
