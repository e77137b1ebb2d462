#include <gtest/gtest.h>

#include <string>

#include "Errors.h"
#include "NumberConversion.h"

namespace vellicor {
namespace {

struct Accepted {
  const char* text;
  Extended value;
};

class NumberAccepted : public ::testing::TestWithParam<Accepted> {};

TEST_P(NumberAccepted, GivesNearestExtended) {
  EXPECT_EQ(StrToExtended(GetParam().text), GetParam().value) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Number, NumberAccepted,
    ::testing::Values(Accepted{"0,0000", 0.0L}, Accepted{"12", 12.0L}, Accepted{"  12  ", 12.0L},
                      Accepted{"+1,5", 1.5L}, Accepted{"-1,5", -1.5L}, Accepted{",", 0.0L},
                      Accepted{"5,", 5.0L}, Accepted{",5", 0.5L}, Accepted{"1E3", 1000.0L},
                      Accepted{"1e+3", 1000.0L}, Accepted{"2,5E-1", 0.25L}, Accepted{"1E", 1.0L},
                      Accepted{"1e-", 1.0L}, Accepted{"0,1", 0.1L}, Accepted{"2,54", 2.54L},
                      Accepted{"-0,0001", -0.0001L}, Accepted{"123,4567", 123.4567L},
                      Accepted{"1234567890123456789", 1234567890123456789.0L},
                      // 2^64 + 1 and 2^64 + 3 lie halfway between neighbours: ties to even.
                      Accepted{"18446744073709551617", 18446744073709551616.0L},
                      Accepted{"18446744073709551619", 18446744073709551620.0L},
                      Accepted{"1E4932", 1e4932L}, Accepted{"1E-99999", 0.0L}));

class NumberRejected : public ::testing::TestWithParam<const char*> {};

TEST_P(NumberRejected, ThrowsConvertErrorNamingTheText) {
  const std::string text = GetParam();
  try {
    StrToExtended(text);
    FAIL() << "accepted '" << text << "'";
  } catch (const EConvertError& e) {
    EXPECT_EQ(std::string(e.what()), "'" + text + "' is not a valid floating point value");
  }
}

INSTANTIATE_TEST_SUITE_P(Number, NumberRejected,
                         ::testing::Values("", " ", "-", "+", "E5", "1.5", "2,5F100", "1 5",
                                           "\t1", "1\t", "1,2,3", "1'000", "0x10", "nan", "inf",
                                           "1E4933", "-1E99999", "1E+5000", "--1", "1E3,5"));

}  // namespace
}  // namespace vellicor
