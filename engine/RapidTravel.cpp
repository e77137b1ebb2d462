#include "RapidTravel.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "Errors.h"
#include "NumberConversion.h"

namespace vellicor {

namespace {

struct Word {
  char letter;  // upper case
  Extended value;
};

bool IsPrintable(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u >= 0x21 && u <= 0x7E;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

char UpperLetter(char c) {
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
  return (c >= 'A' && c <= 'Z') ? c : '\0';
}

// The line's printable characters outside comments.
std::string WithoutComments(std::string_view line) {
  std::string out;
  out.reserve(line.size());
  bool inComment = false;
  for (const char c : line) {
    if (inComment) {
      inComment = c != ')';
    } else if (c == '(') {
      inComment = true;
    } else if (c == ';') {
      break;
    } else if (IsPrintable(c)) {
      out += c;
    }
  }
  return out;
}

// The words of a cleaned line, or nothing when it is not a row of words.
std::optional<std::vector<Word>> ReadWords(const std::string& s) {
  std::vector<Word> words;
  std::size_t i = 0;
  while (i < s.size()) {
    const char letter = UpperLetter(s[i++]);
    if (letter == '\0') return std::nullopt;

    // The engine's conversion reads "," as its decimal mark.
    std::string number;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) number += s[i++];
    bool digits = false;
    while (i < s.size() && IsDigit(s[i])) {
      number += s[i++];
      digits = true;
    }
    if (i < s.size() && s[i] == '.') {
      number += ',';
      ++i;
      while (i < s.size() && IsDigit(s[i])) {
        number += s[i++];
        digits = true;
      }
    }
    if (!digits) return std::nullopt;

    try {
      words.push_back({letter, StrToExtended(number)});
    } catch (const EConvertError&) {
      // The form is right, so only the range can have failed: such a line
      // is unreadable by this measurement's rules, not an error of the program.
      return std::nullopt;
    }
  }
  return words;
}

// Codes whose X and Y are not a target in the program's coordinates.
bool IsNonMotionCode(Extended g) {
  return g == 4 || g == 10 || g == 28 || g == 30 || g == 53 || g == 92;
}

}  // namespace

void RapidTravel::AddLine(std::string_view line) {
  const auto words = ReadWords(WithoutComments(line));
  if (!words) return;

  // Read the whole line first: a line that is left out changes nothing.
  Motion mode = mode_;
  Extended x = x_, y = y_;
  bool moves = false;
  for (const Word& w : *words) {
    switch (w.letter) {
      case 'G':
        if (w.value == 0) {
          mode = Motion::Rapid;
        } else if (w.value == 1 || w.value == 2 || w.value == 3) {
          mode = Motion::Feed;
        } else if (IsNonMotionCode(w.value)) {
          return;
        }
        break;
      case 'X':
        x = w.value;
        moves = true;
        break;
      case 'Y':
        y = w.value;
        moves = true;
        break;
      default:
        break;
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
