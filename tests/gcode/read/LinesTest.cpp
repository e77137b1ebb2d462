#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gcode/read/Lines.h"

namespace vellicor::gcode {
namespace {

struct LinesCase {
  const char* Name;
  std::string Text;
  bool Bom;
  std::vector<std::string> Lines;
  std::vector<LineEnd> Ends;
};

class LinesTable : public ::testing::TestWithParam<LinesCase> {};

TEST_P(LinesTable, CutsTheTextIntoLinesThatCoverEveryByte) {
  const LinesCase& c = GetParam();
  const LineTable table = ScanLines(c.Text);
  EXPECT_EQ(table.Bom, c.Bom);
  ASSERT_EQ(table.Lines.size(), c.Lines.size());
  std::string rebuilt = table.Bom ? "\xEF\xBB\xBF" : "";
  for (std::size_t i = 0; i < table.Lines.size(); ++i) {
    EXPECT_EQ(LineText(c.Text, table.Lines[i]), c.Lines[i]) << "line " << i;
    EXPECT_EQ(table.Lines[i].End, c.Ends[i]) << "line " << i;
    rebuilt += std::string(LineText(c.Text, table.Lines[i]));
    rebuilt += std::string(LineEndText(table.Lines[i].End));
  }
  EXPECT_EQ(rebuilt, c.Text);
}

using E = LineEnd;
INSTANTIATE_TEST_SUITE_P(
    Read, LinesTable,
    ::testing::Values(
        LinesCase{"Empty", "", false, {}, {}},
        LinesCase{"OnlyBom", "\xEF\xBB\xBF", true, {}, {}},
        LinesCase{"Lf", "G0 X1\nG1 Y2\n", false, {"G0 X1", "G1 Y2"}, {E::Lf, E::Lf}},
        LinesCase{"CrLf", "G0\r\nG1\r\n", false, {"G0", "G1"}, {E::CrLf, E::CrLf}},
        LinesCase{"CrOnly", "G0\rG1\r", false, {"G0", "G1"}, {E::Cr, E::Cr}},
        LinesCase{"NoFinalEnd", "G0\nG1", false, {"G0", "G1"}, {E::Lf, E::None}},
        LinesCase{"MixedEnds", "a\r\nb\nc\rd", false, {"a", "b", "c", "d"},
                  {E::CrLf, E::Lf, E::Cr, E::None}},
        LinesCase{"CrCrLfIsTwoLines", "a\r\r\nb", false, {"a", "", "b"}, {E::Cr, E::CrLf, E::None}},
        LinesCase{"BlankLines", "\n\n", false, {"", ""}, {E::Lf, E::Lf}},
        LinesCase{"BomAndCrLf", "\xEF\xBB\xBFG21\r\nM2", true, {"G21", "M2"}, {E::CrLf, E::None}},
        LinesCase{"BomNotAtStartIsText", "G0\n\xEF\xBB\xBF", false, {"G0", "\xEF\xBB\xBF"},
                  {E::Lf, E::None}},
        LinesCase{"NulBytesStayInTheLine", std::string("G0\0X1\n", 6), false,
                  {std::string("G0\0X1", 5)}, {E::Lf}},
        // The table keeps lengths below 65535; longer lines are found again.
        LinesCase{"LongLinesEveryEnd",
                  std::string(65534, 'a') + "\n" + std::string(65535, 'b') + "\r\n" +
                      std::string(65536, 'c') + "\r" + std::string(200000, 'd'),
                  false,
                  {std::string(65534, 'a'), std::string(65535, 'b'), std::string(65536, 'c'),
                   std::string(200000, 'd')},
                  {E::Lf, E::CrLf, E::Cr, E::None}},
        LinesCase{"LongLineThenShort", std::string(70000, '(') + "\nG0\n", false,
                  {std::string(70000, '('), "G0"}, {E::Lf, E::Lf}}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace vellicor::gcode
