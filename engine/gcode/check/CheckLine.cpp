#include "gcode/check/CheckLine.h"

#include <algorithm>
#include <cmath>

#include "gcode/FirmwareCommand.h"

namespace vellicor::gcode::check {
namespace {

bool IsBlank(unsigned char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool IsLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// 10^n, exact for n <= 27 (5^27 < 2^64); beyond, a fixed chain of products,
// so every platform rounds the same way.
Extended PowerOfTen(int n) {
  Extended result = 1.0L;
  Extended step = 10.0L;
  while (n > 0) {
    if ((n & 1) != 0) {
      result *= step;
    }
    step *= step;
    n >>= 1;
  }
  return result;
}

struct NumberText {
  bool Negative = false;
  std::uint64_t Mantissa = 0;  // the first 19 significant digits
  int Exponent = 0;            // value = Mantissa * 10^Exponent
  int Decimals = 0;
  int IntegerPart = 0;         // for G and M codes; -1 when too large
  int Fraction = 0;            // the digits after the point, while they fit
  bool HasPoint = false;
  bool HasDigit = false;
};

// Reads a number starting at `pos` (blanks allowed anywhere inside it).
// Returns false when no number stands there.
bool ReadNumber(std::string_view text, std::size_t& pos, NumberText& number) {
  std::size_t i = pos;
  while (i < text.size() && IsBlank(static_cast<unsigned char>(text[i]))) {
    ++i;
  }
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    number.Negative = text[i] == '-';
    ++i;
  }
  int significant = 0;
  for (; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (IsBlank(c)) {
      continue;
    }
    if (c == '.') {
      if (number.HasPoint) {
        return false;
      }
      number.HasPoint = true;
      continue;
    }
    if (!IsDigit(c)) {
      break;
    }
    number.HasDigit = true;
    const int digit = c - '0';
    if (number.HasPoint) {
      ++number.Decimals;
      if (number.Decimals <= 4) {
        number.Fraction = number.Fraction * 10 + digit;
      } else if (digit != 0) {
        number.Fraction = -1;
      }
    } else if (number.IntegerPart >= 0) {
      number.IntegerPart = number.IntegerPart > 100000 ? -1 : number.IntegerPart * 10 + digit;
    }
    if (significant == 0 && digit == 0) {
      if (number.HasPoint) {
        --number.Exponent;
      }
      continue;
    }
    if (significant < 19) {
      number.Mantissa = number.Mantissa * 10 + static_cast<std::uint64_t>(digit);
      ++significant;
      if (number.HasPoint) {
        --number.Exponent;
      }
    } else if (!number.HasPoint) {
      ++number.Exponent;  // digits beyond the 19th count only by their place
    }
  }
  if (!number.HasDigit) {
    return false;
  }
  pos = i;
  return true;
}

// The powers most numbers need, made once by the same chain of products.
struct PowersOfTen {
  static constexpr int kCount = 64;
  Extended Values[kCount];
  PowersOfTen() {
    for (int n = 0; n < kCount; ++n) {
      Values[n] = PowerOfTen(n);
    }
  }
  Extended operator()(int n) const { return n < kCount ? Values[n] : PowerOfTen(n); }
};

// The form almost every number has: an optional sign straight after the
// letter, digits with at most one point among them, at most 18 digits in
// all, and after any blanks nothing that could go on with the number. Fills
// `number` exactly as ReadNumber would (with at most 18 digits every digit is
// significant and the mantissa fits; IntegerPart and Fraction, which only a
// code needs, only `forCode`) and returns true; false leaves `pos` and
// `number` for ReadNumber, which reads every other form.
bool ReadPlainNumber(std::string_view text, std::size_t& pos, NumberText& number, bool forCode) {
  const char* at = text.data() + pos;
  const char* const end = text.data() + text.size();
  bool negative = false;
  if (at < end && (*at == '+' || *at == '-')) {
    negative = *at == '-';
    ++at;
  }
  std::uint64_t mantissa = 0;
  int integerPart = 0;
  const char* const integerStart = at;
  for (; at < end && IsDigit(static_cast<unsigned char>(*at)); ++at) {
    const int digit = *at - '0';
    mantissa = mantissa * 10 + static_cast<std::uint64_t>(digit);
    if (forCode && integerPart >= 0) {
      integerPart = integerPart > 100000 ? -1 : integerPart * 10 + digit;
    }
  }
  const auto integerDigits = at - integerStart;
  bool point = false;
  int decimals = 0;
  int fraction = 0;
  if (at < end && *at == '.') {
    point = true;
    ++at;
    for (; at < end && IsDigit(static_cast<unsigned char>(*at)); ++at) {
      const int digit = *at - '0';
      mantissa = mantissa * 10 + static_cast<std::uint64_t>(digit);
      ++decimals;
      if (!forCode) {
        continue;
      }
      if (decimals <= 4) {
        fraction = fraction * 10 + digit;
      } else if (digit != 0) {
        fraction = -1;
      }
    }
  }
  const auto digits = integerDigits + decimals;
  if (digits == 0 || digits > 18) {
    return false;
  }
  const char* next = at;
  while (next < end && IsBlank(static_cast<unsigned char>(*next))) {
    ++next;
  }
  if (next < end && (IsDigit(static_cast<unsigned char>(*next)) || *next == '.')) {
    return false;
  }
  number.Negative = negative;
  number.Mantissa = mantissa;
  number.Exponent = -decimals;
  number.Decimals = decimals;
  number.IntegerPart = integerPart;
  number.Fraction = fraction;
  number.HasPoint = point;
  number.HasDigit = true;
  pos = static_cast<std::size_t>(next - text.data());
  return true;
}

Extended ValueOf(const NumberText& number) {
  static const PowersOfTen kPowers;
  auto value = static_cast<Extended>(number.Mantissa);
  if (number.Exponent > 0) {
    value *= kPowers(number.Exponent);
  } else if (number.Exponent < 0) {
    value /= kPowers(-number.Exponent);
  }
  if (value == 0.0L) {
    return 0.0L;  // "-0" is 0
  }
  return number.Negative ? -value : value;
}

int CodeOf(const NumberText& number) {
  if (number.Negative || number.IntegerPart < 0 || number.IntegerPart > 100000) {
    return -1;
  }
  int tenth = 0;
  if (number.Decimals > 0) {
    if (number.Fraction < 0) {
      return -1;
    }
    int scaled = number.Fraction;
    for (int d = number.Decimals; d < 4; ++d) {
      scaled *= 10;
    }
    if (scaled % 1000 != 0) {
      return -1;
    }
    tenth = scaled / 1000;
  }
  return number.IntegerPart * 10 + tenth;
}

void Refuse(CheckLine& line, std::string reason) {
  line.Kind = CheckLineKind::Unreadable;
  line.Words.clear();
  line.Reason = std::move(reason);
}

}  // namespace

void ReadCheckLine(std::string_view text, CheckLine& line) {
  line.Kind = CheckLineKind::Blank;
  line.Words.clear();
  line.HasComment = false;
  line.Reason.clear();

  std::size_t pos = 0;
  while (pos < text.size() && IsBlank(static_cast<unsigned char>(text[pos]))) {
    ++pos;
  }
  if (pos < text.size() && text[pos] == '%') {
    line.Kind = CheckLineKind::Percent;
    return;
  }
  // An MS-DOS end-of-file mark (Ctrl-Z) on its own: nothing to a controller.
  if (pos < text.size() && text[pos] == '\x1a' &&
      text.find_first_not_of("\x1a \t", pos) == std::string_view::npos) {
    return;
  }
  if (pos < text.size() && (text[pos] == '$' || IsFirmwareCommand(text, pos))) {
    line.Kind = CheckLineKind::Dollar;
    return;
  }
  if (pos < text.size() && text[pos] == '/') {
    ++pos;  // block delete: the line runs as written
  }
  bool bareAxis = false;
  bool programNumber = false;
  while (pos < text.size()) {
    const auto c = static_cast<unsigned char>(text[pos]);
    if (IsBlank(c)) {
      ++pos;
    } else if (c == '(') {
      line.HasComment = true;
      const auto close = text.find(')', pos);
      pos = close == std::string_view::npos ? text.size() : close + 1;
    } else if (c == ';') {
      line.HasComment = true;
      pos = text.size();
    } else if (c == ':' && line.Words.empty() && !programNumber) {
      // ":1234", a Fanuc program number in its colon form: as "O1234".
      ++pos;
      NumberText number;
      if (!ReadNumber(text, pos, number) || number.Decimals != 0 || number.Negative) {
        Refuse(line, "a character that is not part of a word");
        return;
      }
      programNumber = true;
    } else if (IsLetter(c)) {
      if (programNumber) {
        Refuse(line, "O-words and subroutines are not followed");
        return;
      }
      CheckWord word;
      word.Letter = static_cast<char>(c >= 'a' ? c - ('a' - 'A') : c);
      ++pos;
      NumberText number;
      const bool forCode = word.Letter == 'G' || word.Letter == 'M';
      const bool read =
          ReadPlainNumber(text, pos, number, forCode) || ReadNumber(text, pos, number);
      if (word.Letter == 'O') {
        // A program number alone on its line says nothing to the machine.
        if (!read || !line.Words.empty() || programNumber || number.Decimals != 0 ||
            number.Negative) {
          Refuse(line, "O-words and subroutines are not followed");
          return;
        }
        programNumber = true;
        continue;
      }
      if (!read) {
        // "G28 X Y": homing names its axes without a value.
        std::size_t next = pos;
        while (next < text.size() && IsBlank(static_cast<unsigned char>(text[next]))) ++next;
        const bool signOrPoint = next < text.size() &&
                                 (text[next] == '+' || text[next] == '-' || text[next] == '.');
        if ((word.Letter == 'X' || word.Letter == 'Y' || word.Letter == 'Z') && !signOrPoint) {
          bareAxis = true;
          continue;
        }
        Refuse(line, std::string("the letter ") + word.Letter + " has no number");
        return;
      }
      word.Value = ValueOf(number);
      if (!std::isfinite(word.Value)) {
        Refuse(line, std::string("the number of ") + word.Letter + " is out of range");
        return;
      }
      word.Decimals = number.Decimals;
      if (word.Letter == 'G' || word.Letter == 'M') {
        word.Code = CodeOf(number);
      }
      line.Words.push_back(word);
      // Marlin's messages: the rest of the line is text for the display; a
      // pause may show one too ("M0 Swap card": two letters in a row).
      if (word.Letter == 'M' && (word.Value == 117.0L || word.Value == 118.0L)) break;
      if (word.Letter == 'M' && (word.Value == 0.0L || word.Value == 1.0L)) {
        std::size_t next = pos;
        while (next < text.size() && IsBlank(static_cast<unsigned char>(text[next]))) ++next;
        if (next + 1 < text.size() && IsLetter(static_cast<unsigned char>(text[next])) &&
            IsLetter(static_cast<unsigned char>(text[next + 1]))) {
          break;
        }
      }
    } else if (c == '#' || c == '[' || c == '=') {
      Refuse(line, "parameters and expressions are not followed");
      return;
    } else if (c == '*') {
      Refuse(line, "line checksums are not followed");
      return;
    } else {
      Refuse(line, "a character that starts no word");
      return;
    }
  }
  if (bareAxis) {
    const bool homing = std::any_of(line.Words.begin(), line.Words.end(), [](const CheckWord& w) {
      return w.Letter == 'G' && (w.Value == 28.0L || w.Value == 30.0L);
    });
    if (!homing) {
      Refuse(line, "an axis letter without a number outside homing");
      return;
    }
  }
  if (programNumber) line.HasComment = true;
  if (!line.Words.empty() || line.HasComment) {
    line.Kind = CheckLineKind::Words;
  }
}

}  // namespace vellicor::gcode::check
