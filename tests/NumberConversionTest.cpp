/*
 * Checks StrToExtended against two tables, one of texts with the value they must give and one of
 * texts that must throw EConvertError, and against the C library on 20000 generated decimals.
 * Values are compared exactly, without a tolerance, since the conversion has to give the nearest
 * Extended. The locale test changes a setting of the whole process, so it puts the old one back on
 * both of its ways out.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <random>
#include <string>

#include "core/Errors.h"
#include "core/NumberConversion.h"

namespace vellicor {
namespace {

struct Accepted {
  const char* text;
  Extended value;
};

class NumberAccepted : public ::testing::TestWithParam<Accepted> {};

TEST_P(NumberAccepted, GivesNearestExtended) {
  // EXPECT_EQ holds -0 and 0 equal, so the sign of a zero goes unchecked here; the comparison with
  // the C library looks at it.
  EXPECT_EQ(StrToExtended(GetParam().text), GetParam().value) << GetParam().text;
}

// Digits may be missing on either side of the comma, and even on both: "," is 0. An exponent
// letter without digits after it counts for nothing, so "1E" and "1e-" are 1. A value too small to
// hold becomes 0, while one too large is an error and stands in the other table.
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
                      // A digit far past the halfway point still decides.
                      Accepted{"18446744073709551617,0000000000000000000001", 18446744073709551618.0L},
                      Accepted{"18446744073709551616,9999999999999999999999", 18446744073709551616.0L},
                      Accepted{"1E4932", 1e4932L}, Accepted{"1E-99999", 0.0L}));

class NumberRejected : public ::testing::TestWithParam<const char*> {};

TEST_P(NumberRejected, ThrowsConvertErrorNamingTheText) {
  const std::string text = GetParam();
  EXPECT_THAT([&] { StrToExtended(text); },
              ::testing::ThrowsMessage<EConvertError>(
                  ::testing::StrEq("'" + text + "' is not a valid floating point value")));
}

// Spaces around a number pass, but a tab does not, nor does a space between digits. "1E4933" is
// just past the range, where "1E4932" is still accepted, so overflow throws instead of giving
// infinity.
INSTANTIATE_TEST_SUITE_P(Number, NumberRejected,
                         ::testing::Values("", " ", "-", "+", "E5", "1.5", "2,5F100", "1 5",
                                           "\t1", "1\t", "1,2,3", "1'000", "0x10", "nan", "inf",
                                           "1E4933", "-1E99999", "1E+5000", "--1", "1E3,5"));

// A front end or a library may set a C locale whose decimal mark is ",";
// the conversion must read its own form all the same.
TEST(Number, IgnoresTheProcessLocale) {
  // The pointer from setlocale may be overwritten by a later call, so the name is copied before
  // the loop sets other locales.
  const std::string found = std::setlocale(LC_ALL, nullptr);
  const char* comma = nullptr;
  for (const char* name : {"German_Germany.1252", "de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"}) {
    if (std::setlocale(LC_ALL, name) != nullptr && std::string(std::localeconv()->decimal_point) == ",") {
      comma = name;
      break;
    }
  }
  if (comma == nullptr) {
    // A locale may have been set and then passed over for its decimal mark, so the old one is
    // restored here too.
    std::setlocale(LC_ALL, found.c_str());
    GTEST_SKIP() << "no locale with a decimal comma is installed";
  }
  // Just the conversions run under the comma locale; the results are compared after it is put
  // back.
  const Extended halfAndOne = StrToExtended("1,5");
  const Extended zUp = StrToExtended("2,5400");
  const Extended scaled = StrToExtended("-12,25E-2");
  std::setlocale(LC_ALL, found.c_str());
  EXPECT_EQ(halfAndOne, 1.5L) << comma;
  EXPECT_EQ(zUp, 2.54L) << comma;
  EXPECT_EQ(scaled, -0.1225L) << comma;
}

// Plain decimals take a shorter road than the rest (one exact division);
// it must give the C library's correctly rounded value, bit for bit, for
// every length of digits and decimals on either side of where it ends.
TEST(Number, PlainDecimalsMatchTheCLibrary) {
  // The fixed seed gives the same texts in every run, so a failure can be repeated.
  std::mt19937_64 rng(15);
  for (int n = 0; n < 20000; ++n) {
    const int integerDigits = static_cast<int>(rng() % 12);
    const int decimals = static_cast<int>(rng() % 30);
    std::string digits;
    for (int i = 0; i < integerDigits + decimals; ++i) {
      digits += static_cast<char>('0' + rng() % 10);
    }
    // When both counts are 0 there is no digit at all; a single "0" gives "0," to compare with
    // "00.0".
    if (digits.empty()) digits = "0";
    const std::string sign = rng() % 3 == 0 ? "-" : (rng() % 5 == 0 ? "+" : "");
    // The index where the decimals begin: "12345" with 2 decimals gives 3, so ours is "123,45" and
    // theirs "0123.450".
    const std::size_t point = digits.size() - std::min<std::size_t>(decimals, digits.size());
    const std::string ours = sign + digits.substr(0, point) + "," + digits.substr(point);
    // The added zeros leave the value alone and make sure that strtold finds digits on both sides
    // of the point.
    const std::string theirs = sign + "0" + digits.substr(0, point) + "." + digits.substr(point) + "0";
#if defined(_WIN32)
    // The Microsoft runtime's long double is no wider than double, so MinGW's own function
    // supplies the extended value.
    const Extended expected = __mingw_strtold(theirs.c_str(), nullptr);
#else
    const Extended expected = std::strtold(theirs.c_str(), nullptr);
#endif
    const Extended got = StrToExtended(ours);
    ASSERT_EQ(got, expected) << ours;
    // Equality cannot tell -0 from 0, so a text such as "-0,00" needs this second check.
    ASSERT_EQ(std::signbit(got), std::signbit(expected)) << ours;
  }
}

}  // namespace
}  // namespace vellicor
