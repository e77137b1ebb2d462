#include "core/NumberConversion.h"

#include <cerrno>
#include <clocale>
#include <cmath>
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

}  // namespace

Extended StrToExtended(std::string_view text) {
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
