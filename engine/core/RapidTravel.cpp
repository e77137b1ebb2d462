#include "core/RapidTravel.h"

#include <cmath>
#include <cstdint>

#include "core/Errors.h"
#include "core/NumberConversion.h"

namespace vellicor {

namespace {

bool IsPrintable(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u >= 0x21 && u <= 0x7E;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

char UpperLetter(char c) {
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
  return (c >= 'A' && c <= 'Z') ? c : '\0';
}

// The characters of a line that count: printable, outside comments.
class LineCursor {
 public:
  explicit LineCursor(std::string_view line) : line_(line) { Skip(); }

  bool AtEnd() const { return pos_ >= line_.size(); }
  char Peek() const { return line_[pos_]; }
  void Next() {
    ++pos_;
    Skip();
  }

 private:
  void Skip() {
    while (pos_ < line_.size()) {
      const char c = line_[pos_];
      if (c == ';') {
        pos_ = line_.size();
      } else if (c == '(') {
        const std::size_t close = line_.find(')', pos_);
        pos_ = close == std::string_view::npos ? line_.size() : close + 1;
      } else if (!IsPrintable(c)) {
        ++pos_;
      } else {
        return;
      }
    }
  }

  std::string_view line_;
  std::size_t pos_ = 0;
};

// A number after a word's letter, as its digits without the point.
struct WordNumber {
  std::uint64_t digits = 0;
  int significant = 0;  // digits from the first that is not 0; past 19 they overflow
  int decimals = 0;
  bool negative = false;

  bool Exact() const { return significant <= 19 && decimals <= kExactDecimals; }
};

// Reads a number after a word's letter. False when there is none.
bool ReadNumber(LineCursor& cursor, WordNumber& number) {
  number = WordNumber{};
  if (!cursor.AtEnd() && (cursor.Peek() == '+' || cursor.Peek() == '-')) {
    number.negative = cursor.Peek() == '-';
    cursor.Next();
  }
  bool digits = false;
  bool point = false;
  while (!cursor.AtEnd()) {
    const char c = cursor.Peek();
    if (IsDigit(c)) {
      digits = true;
      if (number.digits != 0 || c != '0') ++number.significant;
      number.digits = number.digits * 10 + static_cast<std::uint64_t>(c - '0');
      if (point) ++number.decimals;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
    cursor.Next();
  }
  return digits;
}

// The same number as text, with "," as the decimal mark as the engine's
// conversion reads it: for numbers too long to be read as digits.
void ReadNumberText(LineCursor& cursor, std::string& text) {
  text.clear();
  if (!cursor.AtEnd() && (cursor.Peek() == '+' || cursor.Peek() == '-')) {
    text += cursor.Peek();
    cursor.Next();
  }
  bool point = false;
  while (!cursor.AtEnd()) {
    const char c = cursor.Peek();
    if (c == '.' && !point) {
      point = true;
    } else if (!IsDigit(c)) {
      break;
    }
    text += c == '.' ? ',' : c;
    cursor.Next();
  }
}

// Codes whose X and Y are not a target in the program's coordinates.
bool IsNonMotionCode(Extended g) {
  return g == 4 || g == 10 || g == 28 || g == 30 || g == 53 || g == 92;
}

}  // namespace

void RapidTravel::AddLine(std::string_view line) {
  // Read the whole line first: a line that is left out changes nothing.
  Motion mode = mode_;
  Extended x = x_, y = y_;
  bool moves = false;
  LineCursor cursor(line);
  while (!cursor.AtEnd()) {
    const char letter = UpperLetter(cursor.Peek());
    if (letter == '\0') return;
    cursor.Next();
    const LineCursor numberStart = cursor;
    WordNumber number;
    if (!ReadNumber(cursor, number)) return;
    if (letter != 'G' && letter != 'X' && letter != 'Y') continue;

    Extended value = 0.0L;
    if (number.Exact()) {
      value = ScaledDecimal(number.digits, number.decimals, number.negative);
    } else {
      LineCursor again = numberStart;
      ReadNumberText(again, number_);
      try {
        value = StrToExtended(number_);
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
    } else if (value == 0) {
      mode = Motion::Rapid;
    } else if (value == 1 || value == 2 || value == 3) {
      mode = Motion::Feed;
    } else if (IsNonMotionCode(value)) {
      return;
    }
  }

  mode_ = mode;
  if (moves && mode == Motion::Rapid) length_ += std::hypot(x - x_, y - y_);
  x_ = x;
  y_ = y;
}

Extended MeasureRapidTravel(std::string_view text) {
  RapidTravel travel;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    travel.AddLine(text.substr(start, i - start));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) travel.AddLine(text.substr(start));
  return travel.Length();
}

}  // namespace vellicor
