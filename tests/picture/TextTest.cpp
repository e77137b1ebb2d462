// Numbers and texts as the picture writes them: exact grid numbers without
// noise, and text of any origin kept well-formed.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "picture/NumberText.h"
#include "picture/XmlText.h"

namespace vellicor::picture {
namespace {

// The number written is quanta * 10^-decimals: 12345 with 3 decimals is 12.345, and 12 with -2 is
// 1200.
struct QuantaRow {
  std::int64_t quanta;
  int decimals;
  const char* text;
};

class QuantaRows : public ::testing::TestWithParam<QuantaRow> {};

TEST_P(QuantaRows, Written) {
  // Starting from a non-empty string shows that AppendQuanta adds to the text and does not replace
  // it.
  std::string out = "x";
  AppendQuanta(out, GetParam().quanta, GetParam().decimals);
  EXPECT_EQ(out, std::string("x") + GetParam().text);
}

// Trailing zeros go only after the point: 3010 with 3 decimals is 3.01, but 100 with 0 stays 100.
// INT64_MIN is here because its magnitude does not fit in int64_t, so simply negating it would
// overflow.
INSTANTIATE_TEST_SUITE_P(Numbers, QuantaRows,
                         ::testing::Values(QuantaRow{0, 3, "0"}, QuantaRow{0, -2, "0"},
                                           QuantaRow{12345, 3, "12.345"},
                                           QuantaRow{-125, 1, "-12.5"}, QuantaRow{3000, 3, "3"},
                                           QuantaRow{3010, 3, "3.01"}, QuantaRow{5, 3, "0.005"},
                                           QuantaRow{-50, 3, "-0.05"}, QuantaRow{12, -2, "1200"},
                                           QuantaRow{-7, 0, "-7"}, QuantaRow{100, 0, "100"},
                                           QuantaRow{INT64_MIN, 6, "-9223372036854.775808"},
                                           QuantaRow{INT64_MAX, 0, "9223372036854775807"}));

// FixedText keeps its decimals and the sign even when the value rounds to zero. ShortText counts
// significant digits, so 0.000123456 with 3 gives 0.000123, yet 123456789 with 4 keeps its whole
// part in full. In double, 0.1 + 0.2 is slightly above 0.3, and that excess must not show.
TEST(NumberText, FixedAndShortKeepAPointAndDropNoise) {
  EXPECT_EQ(FixedText(1234.5678, 3), "1234.568");
  EXPECT_EQ(FixedText(-0.04, 1), "-0.0");
  EXPECT_EQ(ShortText(0.1 + 0.2), "0.3");
  EXPECT_EQ(ShortText(2.0 / 3.0, 4), "0.6667");
  EXPECT_EQ(ShortText(123456789.0, 4), "123456789");
  EXPECT_EQ(ShortText(0.000123456, 3), "0.000123");
  EXPECT_EQ(ShortText(-560), "-560");
}

struct EscapeRow {
  const char* name;
  // A std::string and not a char pointer, since one row holds a zero byte.
  std::string text;
  std::string escaped;
  // Failures name the row instead of dumping its bytes.
  friend void PrintTo(const EscapeRow& row, std::ostream* os) { *os << row.name; }
};

class EscapeRows : public ::testing::TestWithParam<EscapeRow> {};

TEST_P(EscapeRows, Escaped) { EXPECT_EQ(EscapeXml(GetParam().text), GetParam().escaped); }

// Bytes that cannot stand in XML text become U+FFFD (EF BF BD) one by one, so a cut-off sequence
// of two bytes gives two marks. U+FFFF is well-formed UTF-8 but not an XML character, hence three.
// An ampersand is escaped even where it already looks like an entity. The last row passes its
// length, 11, because the constructor would otherwise stop at the zero byte.
INSTANTIATE_TEST_SUITE_P(
    Texts, EscapeRows,
    ::testing::Values(
        EscapeRow{"plain", "part 1.gcode", "part 1.gcode"},
        EscapeRow{"markup", "a<b>&\"c\"'d'", "a&lt;b&gt;&amp;&quot;c&quot;&apos;d&apos;"},
        EscapeRow{"entityLookalike", "&amp;", "&amp;amp;"},
        EscapeRow{"utf8Kept", "Z\xC3\xBCrich \xE2\x82\xAC \xF0\x9F\x98\x80",
                  "Z\xC3\xBCrich \xE2\x82\xAC \xF0\x9F\x98\x80"},
        EscapeRow{"latin1Replaced", "Z\xFCrich", "Z\xEF\xBF\xBDrich"},
        EscapeRow{"truncatedSequence", "ab\xE2\x82", "ab\xEF\xBF\xBD\xEF\xBF\xBD"},
        EscapeRow{"overlongSlash", "\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        EscapeRow{"surrogate", "\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        EscapeRow{"nonCharacterFFFF", "\xEF\xBF\xBF", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        EscapeRow{"controlsDroppedBlanksKept", std::string("a\0b\x01\tc\nd\re\x1F", 11),
                  "ab\tc\nd\re"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vellicor::picture
