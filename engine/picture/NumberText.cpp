/*
 * Turns doubles and scaled integers into plain decimal text with std::to_chars, which ignores the
 * locale. ShortText picks a number of decimals and leaves the digits to FixedText; AppendQuanta
 * places the point by string work alone, so no rounding enters.
 */
#include "picture/NumberText.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace vellicor::picture {

std::string FixedText(double value, int decimals) {
  // The largest double has 309 digits before the point, which leaves room for a sign and decimals.
  char buffer[400];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  return std::string(buffer, result.ptr);
}

std::string ShortText(double value, int significant) {
  if (value == 0 || !std::isfinite(value)) return "0";
  const int magnitude = static_cast<int>(std::floor(std::log10(std::fabs(value))));
  // For 1234.5 and 6 digits, magnitude is 3 and decimals 2: "1234.50", trimmed to "1234.5".
  const int decimals = significant - 1 - magnitude;
  std::string text = FixedText(value, decimals > 0 ? decimals : 0);
  if (text.find('.') != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  return text;
}

void AppendQuanta(std::string& out, std::int64_t quanta, int decimals) {
  const bool negative = quanta < 0;
  // Negating as unsigned also works for the smallest int64, whose positive value does not fit in
  // int64.
  std::uint64_t magnitude =
      negative ? 0 - static_cast<std::uint64_t>(quanta) : static_cast<std::uint64_t>(quanta);
  int fraction = decimals > 0 ? decimals : 0;
  while (fraction > 0 && magnitude % 10 == 0) {
    magnitude /= 10;
    --fraction;
  }
  char digits[24];
  const char* end = std::to_chars(digits, digits + sizeof digits, magnitude).ptr;
  std::string_view text(digits, static_cast<std::size_t>(end - digits));
  if (negative && magnitude != 0) out += '-';
  if (fraction == 0) {
    out.append(text);
    if (magnitude != 0) out.append(static_cast<std::size_t>(decimals < 0 ? -decimals : 0), '0');
    return;
  }
  const std::size_t wanted = static_cast<std::size_t>(fraction);
  // For 5 quanta at 3 decimals, two zeros are put in: "0.005".
  if (text.size() <= wanted) {
    out += "0.";
    out.append(wanted - text.size(), '0');
    out.append(text);
  } else {
    out.append(text.substr(0, text.size() - wanted));
    out += '.';
    out.append(text.substr(text.size() - wanted));
  }
}

}  // namespace vellicor::picture
