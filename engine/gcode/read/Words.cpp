#include "gcode/read/Words.h"

#include <string>

#include "core/NumberConversion.h"
#include "gcode/FirmwareCommand.h"
#include "gcode/read/ReadMessages.h"

namespace vellicor::gcode {

namespace {

// Powers of ten that the extended format holds exactly (5^27 < 2^64), so
// digits / 10^k is one correctly rounded division.
constexpr Extended kPow10[] = {1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,
                               1e7L,  1e8L,  1e9L,  1e10L, 1e11L, 1e12L, 1e13L,
                               1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L, 1e20L,
                               1e21L, 1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L};
constexpr int kMaxExactFraction = 27;
constexpr int kMaxMantissaDigits = 19;  // < 2^64
constexpr int kMaxIntegerDigits = 15;   // beyond any machine's travel in any unit

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

enum class NumberStatus { Ok, Missing, OutOfRange, TooPrecise };

// The most significant digits (to the last one not zero) a number may have:
// every number is one the writer can put back exactly (a travel to a moved
// stroke's start, a move drawn backwards). A double's repr has 17.
constexpr int kMaxSignificantDigits = 18;

struct Number {
  Extended Value = 0.0L;
  std::uint8_t Decimals = 0;
  // For G and M codes: ten times the value when it has at most one decimal
  // that is not zero, else -1.
  int Code10 = -1;
  bool LeadingZero = false;  // "00", "01": two or more integer digits, the first 0
  bool Point = false;        // written with a decimal point ("60." too)
};

// The common number, written without blanks inside and with at most 19
// digits: one pass over its digits. Returns false, changing nothing, for any
// other, which the general reading below takes.
bool ReadPlainNumber(std::string_view text, std::size_t start, bool negative, std::size_t& i,
                     Number& out) {
  const std::size_t n = text.size();
  std::size_t k = start;
  std::uint64_t digits = 0;
  while (k < n && IsDigit(text[k])) digits = digits * 10 + static_cast<std::uint64_t>(text[k++] - '0');
  const std::size_t integerCount = k - start;
  const std::uint64_t integerPart = digits;
  std::size_t fractionCount = 0;
  int firstFraction = 0;
  bool restFractionNonZero = false;
  if (k < n && text[k] == '.') {
    const std::size_t first = ++k;
    while (k < n && IsDigit(text[k])) {
      const int d = text[k] - '0';
      if (k == first) {
        firstFraction = d;
      } else if (d != 0) {
        restFractionNonZero = true;
      }
      digits = digits * 10 + static_cast<std::uint64_t>(d);
      ++k;
    }
    fractionCount = k - first;
  }
  if (integerCount + fractionCount == 0 || integerCount > kMaxIntegerDigits ||
      integerCount + fractionCount > kMaxSignificantDigits) {
    return false;
  }
  std::size_t after = k;
  while (after < n && IsBlank(text[after])) ++after;
  if (after > k && after < n && (IsDigit(text[after]) || text[after] == '.')) return false;
  Extended value = digits < (std::uint64_t{1} << 63)
                       ? static_cast<Extended>(static_cast<std::int64_t>(digits))
                       : static_cast<Extended>(digits);
  if (fractionCount > 0) value = value / kPow10[fractionCount];
  out.Value = negative ? -value : value;
  out.Decimals = static_cast<std::uint8_t>(fractionCount);
  out.Point = k > start + integerCount;
  out.LeadingZero = integerCount >= 2 && text[start] == '0';
  out.Code10 = -1;
  if (!negative && !restFractionNonZero && integerPart <= 9999) {
    out.Code10 = static_cast<int>(integerPart) * 10 + firstFraction;
  }
  i = k;
  return true;
}

// Reads a number at text[i...], blanks allowed anywhere in it. On Ok, i is
// just after its last digit or point.
NumberStatus ReadNumber(std::string_view text, std::size_t& i, Number& out) {
  const std::size_t n = text.size();
  std::size_t j = i;
  while (j < n && IsBlank(text[j])) ++j;
  bool negative = false;
  if (j < n && (text[j] == '+' || text[j] == '-')) {
    negative = text[j] == '-';
    ++j;
  }
  if (ReadPlainNumber(text, j, negative, i, out)) return NumberStatus::Ok;
  std::uint64_t mantissa = 0;
  int significant = 0, integerDigits = 0, rawIntegerDigits = 0, fractionDigits = 0;
  int seen = 0, toLastNonZero = 0;  // significant digits, and up to the last not zero
  bool point = false, any = false, tooLong = false, firstIsZero = false;
  std::uint64_t integerPart = 0;
  int firstFraction = 0;
  bool restFractionNonZero = false;
  std::string digits;  // only filled for the rare long number
  std::size_t last = j;
  for (std::size_t k = j; k < n; ++k) {
    const char c = text[k];
    if (IsDigit(c)) {
      const int d = c - '0';
      any = true;
      last = k + 1;
      if (!point) {
        if (rawIntegerDigits == 0) firstIsZero = d == 0;
        ++rawIntegerDigits;
        if (integerPart != 0 || d != 0) ++integerDigits;
        if (integerDigits <= 18) integerPart = integerPart * 10 + static_cast<std::uint64_t>(d);
      } else {
        ++fractionDigits;
        if (fractionDigits == 1) {
          firstFraction = d;
        } else if (d != 0) {
          restFractionNonZero = true;
        }
      }
      if (seen > 0 || d != 0) ++seen;
      if (d != 0) toLastNonZero = seen;
      if (mantissa == 0 && d == 0) {
        // a leading zero adds no significant digit
      } else if (significant < kMaxMantissaDigits) {
        mantissa = mantissa * 10 + static_cast<std::uint64_t>(d);
        ++significant;
      } else {
        tooLong = true;
      }
      if (tooLong || fractionDigits > kMaxExactFraction) tooLong = true;
      continue;
    }
    if (c == '.' && !point) {
      point = true;
      last = k + 1;
      continue;
    }
    if (IsBlank(c)) continue;
    break;
  }
  if (!any) return NumberStatus::Missing;
  if (integerDigits > kMaxIntegerDigits) return NumberStatus::OutOfRange;
  if (toLastNonZero > kMaxSignificantDigits) return NumberStatus::TooPrecise;
  i = last;
  Extended value;
  if (!tooLong) {
    // A signed conversion is one instruction; 19 digits may pass 2^63.
    value = mantissa < (std::uint64_t{1} << 63)
                ? static_cast<Extended>(static_cast<std::int64_t>(mantissa))
                : static_cast<Extended>(mantissa);
    if (fractionDigits > 0) value = value / kPow10[fractionDigits];
  } else {
    // Many digits: the general correctly rounded conversion, which takes ','.
    for (std::size_t k = j; k < last; ++k) {
      const char c = text[k];
      if (IsDigit(c)) digits += c;
      if (c == '.') digits += ',';
    }
    value = StrToExtended(digits);
  }
  out.Value = negative ? -value : value;
  out.Decimals = static_cast<std::uint8_t>(fractionDigits > 255 ? 255 : fractionDigits);
  out.Point = point;
  out.LeadingZero = rawIntegerDigits >= 2 && firstIsZero;
  out.Code10 = -1;
  if (!negative && !restFractionNonZero && integerDigits <= 4) {
    out.Code10 = static_cast<int>(integerPart) * 10 + firstFraction;
  }
  return NumberStatus::Ok;
}

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Whether the text at line[i...] (after blanks) is a message: two letters.
bool MessageFollows(std::string_view line, std::size_t i) {
  while (i < line.size() && IsBlank(line[i])) ++i;
  return i + 1 < line.size() && IsAsciiLetter(line[i]) && IsAsciiLetter(line[i + 1]);
}

}  // namespace

bool ParseGcodeNumber(std::string_view text, Extended& value) {
  std::size_t i = 0;
  Number number;
  if (ReadNumber(text, i, number) != NumberStatus::Ok) return false;
  while (i < text.size() && IsBlank(text[i])) ++i;
  if (i != text.size()) return false;
  value = number.Value;
  return true;
}

Words ParseWords(std::string_view line) {
  Words w;
  const std::size_t n = line.size();
  std::size_t i = 0;
  while (i < n && IsBlank(line[i])) ++i;
  if (i < n && line[i] == '%') {
    w.Form = LineForm::Percent;
    return w;
  }
  // An MS-DOS end-of-file mark (Ctrl-Z) on its own: nothing to a controller.
  if (i < n && line[i] == '\x1a' &&
      line.find_first_not_of("\x1a \t", i) == std::string_view::npos) {
    w.Form = LineForm::Blank;
    return w;
  }
  if (i < n && (line[i] == '$' || IsFirmwareCommand(line, i))) {
    w.Form = LineForm::Dollar;
    w.Jog = line[i] == '$' && i + 1 < n && (line[i + 1] == 'J' || line[i + 1] == 'j');
    return w;
  }
  if (i < n && line[i] == '/') {
    w.BlockDelete = true;
    ++i;
  }
  bool comment = false, words = false;
  while (i < n) {
    const char c = line[i];
    if (IsBlank(c)) {
      ++i;
      continue;
    }
    if (c == '(') {
      comment = true;
      w.HasComment = true;
      while (i < n && line[i] != ')') ++i;
      if (i < n) ++i;
      continue;
    }
    if (c == ';') {
      comment = true;
      w.HasComment = true;
      break;
    }
    if (c == ':' && !words && !w.ProgramNumber) {
      // ":1234", a Fanuc program number in its colon form: as "O1234".
      ++i;
      Number number;
      if (ReadNumber(line, i, number) != NumberStatus::Ok || number.Decimals != 0 ||
          number.Value < 0.0L) {
        w.Problem = messages::kUnexpectedCharacter;
        return w;
      }
      w.ProgramNumber = true;
      continue;
    }
    const bool lower = c >= 'a' && c <= 'z';
    const char letter = lower ? static_cast<char>(c - 'a' + 'A') : c;
    if (letter < 'A' || letter > 'Z') {
      w.Problem = c == '#'   ? messages::kParameter
                  : c == '[' ? messages::kExpression
                  : c == '*' ? messages::kChecksum
                             : messages::kUnexpectedCharacter;
      return w;
    }
    if (w.ProgramNumber) {  // "O100 sub", "O1000 G21": more than a program number
      w.Problem = messages::kOWord;
      return w;
    }
    ++i;
    Number number;
    const NumberStatus status = ReadNumber(line, i, number);
    if (letter == 'O') {
      // "O1000" alone on its line names the program (Fanuc-style controls);
      // any other O word opens or calls a subroutine or a loop.
      const bool programNumber = status == NumberStatus::Ok && !words &&
                                 number.Decimals == 0 && number.Value >= 0.0L;
      if (!programNumber) {
        w.Problem = messages::kOWord;
        return w;
      }
      w.ProgramNumber = true;
      continue;
    }
    if (status == NumberStatus::Missing && (letter == 'X' || letter == 'Y' || letter == 'Z')) {
      std::size_t next = i;
      while (next < n && IsBlank(line[next])) ++next;
      const bool signOrPoint =
          next < n && (line[next] == '+' || line[next] == '-' || line[next] == '.');
      if (!signOrPoint) {
        w.BareAxis = true;
        words = true;
        continue;
      }
    }
    if (status != NumberStatus::Ok) {
      // "F#<_hal[...]>", "X[1+2]": a parameter or an expression where the
      // number should be.
      std::size_t next = i;
      while (next < n && IsBlank(line[next])) ++next;
      const char at = next < n ? line[next] : '\0';
      w.Problem = status == NumberStatus::Missing && at == '#'   ? messages::kParameter
                  : status == NumberStatus::Missing && at == '[' ? messages::kExpression
                  : status == NumberStatus::Missing              ? messages::kWordWithoutNumber
                  : status == NumberStatus::TooPrecise           ? messages::kNumberTooPrecise
                                                                 : messages::kNumberOutOfRange;
      return w;
    }
    if (letter == 'N') {
      comment = true;  // a line of only an N number is as good as a comment
      continue;
    }
    words = true;
    w.LowerCase = w.LowerCase || lower;
    if (letter == 'G' || letter == 'M') {
      if (number.Code10 < 0) {
        w.Problem = messages::kBadCode;
        return w;
      }
      const auto code = static_cast<std::uint16_t>(number.Code10);
      if (letter == 'G') {
        if (w.GCount == w.G.size()) {
          w.Problem = messages::kTwoInOneGroup;
          return w;
        }
        w.G[w.GCount++] = code;
        w.GTwoDigits = w.GTwoDigits || number.LeadingZero;
      } else {
        if (w.MCount == w.M.size()) {
          w.Problem = messages::kTwoInOneGroup;
          return w;
        }
        w.M[w.MCount++] = code;
        // Marlin's messages: the rest of the line is text, not words.
        if (code == 1170 || code == 1180) break;
        // Marlin's pauses may show one too ("M0 Swap card"): two letters in a
        // row start it, where a word would have a number.
        if ((code == 0 || code == 10) && MessageFollows(line, i)) break;
      }
      continue;
    }
    const auto bit = static_cast<std::uint32_t>(letter - 'A');
    if ((w.Letters >> bit) & 1U) {
      w.Problem = messages::kLetterTwice;
      return w;
    }
    w.Letters |= 1U << bit;
    w.Value[bit] = number.Value;
    w.Decimals[bit] = number.Decimals;
    if (number.Point) w.Points |= 1U << bit;
  }
  w.Form = words ? LineForm::Words
         : comment || w.BlockDelete || w.ProgramNumber ? LineForm::Comment : LineForm::Blank;
  return w;
}

}  // namespace vellicor::gcode
