// Lines counted as an editor shows them, whatever ends them.

#include <gtest/gtest.h>

#include <string_view>

#include "core/LineCount.h"

namespace {

struct Case {
  std::string_view text;
  std::size_t lines;
};

TEST(LineCount, CountsLinesWhateverEndsThem) {
  const Case cases[] = {
      {"", 0},
      {"G0", 1},
      {"G0\n", 1},
      {"G0\nG1", 2},
      {"G0\r\nG1\r\n", 2},
      {"G0\rG1\r", 2},
      {"G0\r", 1},
      {"\n\n", 2},
      {"\r\n\r\n", 2},
      {"\r\r\n", 2},       // a lone CR, then a CR LF
      {"G0\n\rG1", 3},     // LF, then a lone CR
      {"G0\rG1\nG2\r\nG3", 4},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(vellicor::CountLines(c.text), c.lines) << '"' << c.text << '"';
  }
}

}  // namespace
