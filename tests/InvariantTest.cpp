// On generated programs that raise no error, optimizing keeps every line:
// the non-empty output lines are the non-empty input lines, each stroke stays
// in one piece, and the lines outside strokes keep their relative order.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "EngineFixture.h"

namespace vellicor {
namespace {

struct Program {
  std::string text;
  std::vector<std::string> strokes;       // each stroke's lines, CR LF after each
  std::vector<std::string> outsideLines;  // unique lines outside strokes, in order
};

class Generator {
 public:
  explicit Generator(unsigned seed) : rng_(seed) {}

  Program Make() {
    Program p;
    const int events = Pick(1, 60);
    for (int e = 0; e < events; ++e) {
      switch (Pick(0, 9)) {
        case 0: Outside(p, "(note " + Id() + ")"); break;
        case 1: Outside(p, "M0" + std::to_string(Pick(0, 9)) + " (" + Id() + ")"); break;
        case 2: Outside(p, "G00 Z5.0000 (retract " + Id() + ")"); break;
        case 3: Line(p, "G00 X0.0000 Y0.0000"); break;  // passes, the stroke goes on
        case 4: Line(p, ""); Close(p); break;
        case 5: {
          // Other G codes belong to the stroke they stand in.
          const std::string line = "G21 (" + Id() + ")";
          open_ ? Take(p, line) : Outside(p, line);
          break;
        }
        default: Stroke(p); break;
      }
    }
    if (open_) p.strokes.push_back(current_);
    return p;
  }

 private:
  int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  std::string Id() { return std::to_string(counter_++); }

  // Coordinates from a small set, so that ties and duplicates are common.
  // (An X of exactly the Z-up text would open a record by design.)
  std::string Coord() {
    static const char* kCoords[] = {"0", "1.5", "2.54", "10", "10.0001", "-3.25", "0.1", "7"};
    return kCoords[Pick(0, 7)];
  }

  void Line(Program& p, const std::string& line) { p.text += line + "\r\n"; }

  // A retract, a foreign or an empty line ends the group.
  void Close(Program& p) {
    if (open_) p.strokes.push_back(current_);
    open_ = false;
  }

  void Outside(Program& p, const std::string& line) {
    Line(p, line);
    p.outsideLines.push_back(line);
    Close(p);
  }

  void Stroke(Program& p) {
    if (open_) p.strokes.push_back(current_);
    current_.clear();
    open_ = true;
    Take(p, "G00 Z2.5400");
    if (Pick(0, 5) > 0) Take(p, "G00 X" + Coord() + " Y" + Coord());
    const int feeds = Pick(0, 4);
    for (int i = 0; i < feeds; ++i) {
      if (Pick(0, 6) == 0) {
        Take(p, "G02 X" + Coord() + " Y" + Coord() + " I1 J0 F" + Id());
      } else {
        Take(p, "G01 X" + Coord() + " Y" + Coord() + " F" + Id());
      }
    }
    if (Pick(0, 8) == 0) Take(p, "G00 X" + Coord() + " Y" + Coord());  // a second start move
  }

  void Take(Program& p, const std::string& line) {
    Line(p, line);
    current_ += line + "\r\n";
  }

  std::mt19937 rng_;
  int counter_ = 0;
  bool open_ = false;
  std::string current_;
};

std::vector<std::string> NonEmptyLines(std::string_view text) {
  Pane pane;
  pane.SetText(std::string(text));
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < pane.LineCount(); ++i) {
    if (!pane.Line(i).empty()) lines.emplace_back(pane.Line(i));
  }
  std::sort(lines.begin(), lines.end());
  return lines;
}

TEST(Invariant, NoLineLostOnGeneratedPrograms) {
  for (unsigned seed = 1; seed <= 400; ++seed) {
    const Program p = Generator(seed).Make();
    SCOPED_TRACE("seed " + std::to_string(seed));
    const std::string out = testing::Optimized(p.text);

    ASSERT_EQ(NonEmptyLines(out), NonEmptyLines(p.text)) << "seed " << seed;
    for (const auto& stroke : p.strokes) {
      EXPECT_NE(out.find(stroke), std::string::npos) << "seed " << seed << " stroke split:\n" << stroke;
    }
    std::size_t at = 0;
    for (const auto& line : p.outsideLines) {
      const std::size_t found = out.find(line + "\r\n", at);
      ASSERT_NE(found, std::string::npos) << "seed " << seed << " out of order: " << line;
      at = found + line.size();
    }
  }
}

}  // namespace
}  // namespace vellicor
