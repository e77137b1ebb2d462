#include "core/RapidTravel.h"

#include <array>
#include <cmath>
#include <cstdint>

#include "core/Errors.h"
#include "core/NumberConversion.h"

namespace vellicor {

namespace {

// What a byte is to the reading of a line; kSkipped and kCounts are also
// how many of it are kept.
enum CharKind : unsigned char { kSkipped = 0, kCounts = 1, kCommentToEnd, kCommentOpen };

constexpr std::array<CharKind, 256> MakeCharKinds() {
  std::array<CharKind, 256> kinds{};
  for (int c = 0; c < 256; ++c) kinds[c] = (c >= 0x21 && c <= 0x7E) ? kCounts : kSkipped;
  kinds[';'] = kCommentToEnd;
  kinds['('] = kCommentOpen;
  return kinds;
}

constexpr std::array<CharKind, 256> kCharKinds = MakeCharKinds();

char UpperLetter(char c) {
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
  return (c >= 'A' && c <= 'Z') ? c : '\0';
}

// Copies the characters of a line that count (printable, outside comments)
// to out, which has room for the whole line; returns how many.
std::size_t CountedChars(std::string_view line, char* out) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    const CharKind kind = kCharKinds[static_cast<unsigned char>(c)];
    if (kind <= kCounts) {
      out[n] = c;
      n += kind;
    } else if (kind == kCommentToEnd) {
      break;
    } else {
      i = line.find(')', i);
      if (i == std::string_view::npos) break;
    }
  }
  return n;
}

// A number after a word's letter, as its digits without the point.
struct WordNumber {
  std::uint64_t digits = 0;
  int count = 0;  // of digits; past 19 they may overflow
  int decimals = 0;
  bool negative = false;

  // Held exactly; a longer number is read from its text instead.
  bool Exact() const { return count <= 19 && decimals <= kExactDecimals; }
};

// Reads a number (an optional sign, digits with an optional ".") from
// chars at pos, moving pos past it. False when there is no digit.
bool ReadNumber(std::string_view chars, std::size_t& pos, WordNumber& number) {
  if (pos < chars.size() && (chars[pos] == '+' || chars[pos] == '-')) {
    number.negative = chars[pos++] == '-';
  }
  int beforePoint = -1;
  for (; pos < chars.size(); ++pos) {
    const char c = chars[pos];
    const auto digit = static_cast<unsigned>(static_cast<unsigned char>(c) - '0');
    if (digit <= 9) {
      number.digits = number.digits * 10 + digit;
      ++number.count;
    } else if (c == '.' && beforePoint < 0) {
      beforePoint = number.count;
    } else {
      break;
    }
  }
  if (beforePoint >= 0) number.decimals = number.count - beforePoint;
  return number.count > 0;
}

// Codes whose X and Y are not a target in the program's coordinates.
bool IsNonMotionCode(Extended g) {
  return g == 4 || g == 10 || g == 28 || g == 30 || g == 53 || g == 92;
}

// The whole number a plain decimal equals, or -1 when it is negative (but
// not zero) or has a fraction: all that a G number is compared for.
std::int64_t WholeNumber(WordNumber number) {
  while (number.decimals > 0 && number.digits % 10 == 0) {
    number.digits /= 10;
    --number.decimals;
  }
  if (number.decimals > 0 || number.digits > 1000) return -1;
  if (number.negative && number.digits != 0) return -1;
  return static_cast<std::int64_t>(number.digits);
}

}  // namespace

Extended RapidTravel::Coordinate::Value() {
  if (!converted) {
    value = ScaledDecimal(digits, decimals, negative);
    converted = true;
  }
  return value;
}

void RapidTravel::AddLine(std::string_view line) {
  if (counted_.size() < line.size()) counted_.resize(line.size());
  const std::string_view chars(counted_.data(), CountedChars(line, counted_.data()));

  // Read the whole line first: a line that is left out changes nothing.
  Motion mode = mode_;
  Coordinate x = x_, y = y_;
  bool moves = false;
  std::size_t pos = 0;
  while (pos < chars.size()) {
    const char letter = UpperLetter(chars[pos++]);
    if (letter == '\0') return;
    const std::size_t numberStart = pos;
    WordNumber number;
    if (!ReadNumber(chars, pos, number)) return;
    if (letter != 'G' && letter != 'X' && letter != 'Y') continue;

    Coordinate value;
    if (number.Exact()) {
      value.digits = number.digits;
      value.decimals = number.decimals;
      value.negative = number.negative;
      value.converted = false;
    } else {
      // Too long to hold as digits: the conversion reads the text, with ","
      // as its decimal mark.
      number_.assign(chars.substr(numberStart, pos - numberStart));
      for (char& c : number_) {
        if (c == '.') c = ',';
      }
      try {
        value.value = StrToExtended(number_);
      } catch (const EConvertError&) {
        // The form is right, so only the range can have failed: such a line
        // is unreadable by this measurement's rules, not an error of the program.
        return;
      }
    }
    if (letter == 'X') {
      x = value;
      moves = true;
    } else if (letter == 'Y') {
      y = value;
      moves = true;
    } else {
      // The G code, compared as a number: G00 and G0.0 are both 0.
      const Extended g = number.Exact() ? static_cast<Extended>(WholeNumber(number)) : value.value;
      if (g == 0) {
        mode = Motion::Rapid;
      } else if (g == 1 || g == 2 || g == 3) {
        mode = Motion::Feed;
      } else if (IsNonMotionCode(g)) {
        return;
      }
    }
  }

  mode_ = mode;
  if (moves && mode == Motion::Rapid) {
    length_ += std::hypot(x.Value() - x_.Value(), y.Value() - y_.Value());
  }
  x_ = x;
  y_ = y;
}

Extended MeasureRapidTravel(std::string_view text) {
  RapidTravel travel;
  constexpr std::size_t npos = std::string_view::npos;
  // Each line ends at its first CR or LF; the next LF is looked for only
  // once it has been passed, so that a text of lone CRs stays linear.
  std::size_t start = 0;
  std::size_t lf = text.find('\n');
  while (start < text.size()) {
    if (lf != npos && lf < start) lf = text.find('\n', start);
    const std::size_t limit = lf == npos ? text.size() : lf;
    const std::size_t cr = text.substr(start, limit - start).find('\r');
    if (cr != npos) {
      travel.AddLine(text.substr(start, cr));
      start += cr + (start + cr + 1 == lf ? 2 : 1);
    } else {
      travel.AddLine(text.substr(start, limit - start));
      start = limit + 1;
    }
  }
  return travel.Length();
}

}  // namespace vellicor
