#include "core/NumberConversion.h"

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/Errors.h"
#include "core/Messages.h"

#include <locale.h>

namespace vellicor {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

[[noreturn]] void Reject(std::string_view text) {
  throw EConvertError(FormatMessage(messages::kInvalidFloat, text));
}

// Correctly rounded conversion of a text in the C library's own form
// ("-123.45e-6"), independent of the process locale.
Extended ParseCForm(const std::string& cform, bool& overflow) {
  errno = 0;
#if defined(_WIN32)
  // The MinGW runtime's own conversion is correctly rounded at full extended
  // precision, but reads the decimal mark of the process's C locale, which a
  // front end or a library may have set: speak its language.
  std::string localForm = cform;
  const std::size_t point = localForm.find('.');
  if (point != std::string::npos) localForm.replace(point, 1, std::localeconv()->decimal_point);
  const Extended value = __mingw_strtold(localForm.c_str(), nullptr);
#else
  static locale_t c_locale = newlocale(LC_ALL_MASK, "C", locale_t{});
  const Extended value = strtold_l(cform.c_str(), nullptr, c_locale);
#endif
  overflow = std::isinf(value);
  return value;
}

// Powers of ten whose value is exact in the extended format: 10^k is
// 2^k * 5^k, and 5^27 still fits in its 64-bit significand.
constexpr Extended kPowerOfTen[kExactDecimals + 1] = {
    1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,
    1e10L, 1e11L, 1e12L, 1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L,
    1e20L, 1e21L, 1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L};

// The common case, a plain decimal without an exponent, of at most 19
// significant digits (so that they fit in 64 bits) and at most
// kExactDecimals decimals: ScaledDecimal. False when the text is anything
// else; the full conversion then decides.
bool PlainDecimal(std::string_view text, Extended& value) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n && text[i] == ' ') ++i;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::uint64_t digits = 0;
  int significant = 0, decimals = 0;
  bool any = false, comma = false;
  for (; i < n; ++i) {
    const char c = text[i];
    if (IsDigit(c)) {
      any = true;
      if (digits != 0 || c != '0') ++significant;
      digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
      if (comma) ++decimals;
    } else if (c == ',' && !comma) {
      any = comma = true;
    } else {
      break;
    }
  }
  while (i < n && text[i] == ' ') ++i;
  if (!any || i != n || significant > 19 || decimals > kExactDecimals) return false;
  value = ScaledDecimal(digits, decimals, negative);
  return true;
}

}  // namespace

Extended ScaledDecimal(std::uint64_t digits, int decimals, bool negative) {
  const Extended magnitude = static_cast<Extended>(digits) / kPowerOfTen[decimals];
  return negative ? -magnitude : magnitude;
}

Extended StrToExtended(std::string_view text) {
  if (Extended value; PlainDecimal(text, value)) return value;

  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n && text[i] == ' ') ++i;

  std::string cform;
  cform.reserve(n + 4);
  if (i < n && (text[i] == '+' || text[i] == '-')) {
    if (text[i] == '-') cform += '-';
    ++i;
  }

  bool any = false;
  std::string mantissa;
  while (i < n && IsDigit(text[i])) {
    mantissa += text[i++];
    any = true;
  }
  if (i < n && text[i] == ',') {
    any = true;
    mantissa += '.';
    ++i;
    while (i < n && IsDigit(text[i])) mantissa += text[i++];
  }
  if (!any) Reject(text);
  // "," alone, or digits missing on either side of it, still make a number.
  cform += '0';
  cform += mantissa;
  if (mantissa.back() == '.') cform += '0';

  if (i < n && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    std::string exponent = "e";
    if (i < n && (text[i] == '+' || text[i] == '-')) exponent += text[i++];
    bool digits = false;
    while (i < n && IsDigit(text[i])) {
      exponent += text[i++];
      digits = true;
    }
    if (digits) cform += exponent;
  }

  while (i < n && text[i] == ' ') ++i;
  if (i != n) Reject(text);

  bool overflow = false;
  const Extended value = ParseCForm(cform, overflow);
  if (overflow) Reject(text);
  return value;
}

}  // namespace vellicor
