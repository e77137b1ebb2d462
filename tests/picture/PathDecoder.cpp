/*
 * Turns relative path data into absolute segments in a single pass. A scanner walks the text and
 * hands out letters, numbers and arc flags, while the decoder keeps the current point and the last
 * command, which stays in force until another letter comes. Input outside this small grammar ends
 * in an exception rather than a partial path.
 */
#include "PathDecoder.h"

#include <cctype>
#include <stdexcept>
#include <string>

namespace picturetest {

namespace {

class Scanner {
 public:
  // Only a view is kept, so the text must outlive the scanner.
  explicit Scanner(std::string_view d) : d_(d) {}

  void SkipSeparators() {
    while (at_ < d_.size() && (d_[at_] == ' ' || d_[at_] == '\n' || d_[at_] == ',')) ++at_;
  }
  bool AtEnd() {
    SkipSeparators();
    return at_ >= d_.size();
  }
  bool AtLetter() {
    SkipSeparators();
    return at_ < d_.size() && std::isalpha(static_cast<unsigned char>(d_[at_]));
  }
  // Has no bounds check of its own; call it only after AtLetter() has returned true.
  char Letter() { return d_[at_++]; }
  // A minus sign is accepted only as the first character, so "10-5" reads as 10 and then -5 with
  // no separator. Exponents are not read.
  double Number() {
    SkipSeparators();
    const std::size_t start = at_;
    if (at_ < d_.size() && d_[at_] == '-') ++at_;
    while (at_ < d_.size() &&
           (std::isdigit(static_cast<unsigned char>(d_[at_])) || d_[at_] == '.')) {
      ++at_;
    }
    if (at_ == start) throw std::runtime_error("a number expected at " + std::to_string(start));
    return std::stod(std::string(d_.substr(start, at_ - start)));
  }
  // Takes exactly one character, so flags may run into what follows: "0110" is 0, 1 and then the
  // number 10.
  bool Flag() {
    SkipSeparators();
    if (at_ >= d_.size() || (d_[at_] != '0' && d_[at_] != '1')) {
      throw std::runtime_error("an arc flag expected at " + std::to_string(at_));
    }
    return d_[at_++] == '1';
  }

 private:
  std::string_view d_;
  std::size_t at_ = 0;
};

}  // namespace

DrawnPath DecodePath(std::string_view d) {
  DrawnPath path;
  Scanner scan(d);
  double x = 0, y = 0;
  char command = 0;
  bool justMoved = false;
  while (!scan.AtEnd()) {
    if (scan.AtLetter()) {
      command = scan.Letter();
    } else if (command == 'm') {
      command = 'l';  // further pairs after a move are lines
    } else if (command == 0) {
      throw std::runtime_error("path data must start with a command");
    }
    DrawnSegment segment;
    segment.FromX = x;
    segment.FromY = y;
    switch (command) {
      case 'm':
        x += scan.Number();
        y += scan.Number();
        ++path.Subpaths;
        justMoved = true;
        // Goes straight to the next command, keeping justMoved set and recording no segment for
        // the move.
        continue;
      case 'l':
        x += scan.Number();
        y += scan.Number();
        break;
      case 'h':
        x += scan.Number();
        break;
      case 'v':
        y += scan.Number();
        break;
      case 'a':
        segment.Command = 'a';
        segment.Radius = scan.Number();
        if (scan.Number() != segment.Radius) throw std::runtime_error("an elliptic arc");
        if (scan.Number() != 0) throw std::runtime_error("a rotated arc");
        segment.Large = scan.Flag();
        segment.Sweep = scan.Flag();
        x += scan.Number();
        y += scan.Number();
        break;
      default:
        throw std::runtime_error(std::string("unexpected command ") + command);
    }
    segment.ToX = x;
    segment.ToY = y;
    // "m5 5h0" becomes one dot at (5, 5) and no segment. A zero-length step later in a subpath
    // stays a segment.
    if (justMoved && segment.FromX == x && segment.FromY == y) {
      path.Dots.emplace_back(x, y);
    } else {
      path.Segments.push_back(segment);
    }
    justMoved = false;
  }
  return path;
}

}  // namespace picturetest
