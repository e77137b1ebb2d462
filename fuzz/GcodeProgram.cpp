#include "GcodeProgram.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace vellicor::fuzz {

namespace {

// How the program writes its lines: the habits of one generator.
struct Style {
  bool lower = false;
  bool twoDigitG = false;
  std::string gap = " ";       // between words
  int decimals = 3;
  std::string end = "\n";
  bool semicolonComments = false;
};

class Writer {
 public:
  Writer(Choices& c, Style s) : c_(c), s_(std::move(s)) {}

  // A grid coordinate (in tenths of a unit) as the style writes it.
  std::string Number(std::int64_t tenths) const {
    char buf[64];
    const long double v = static_cast<long double>(tenths) / 10.0L;
    std::snprintf(buf, sizeof buf, "%.*Lf", s_.decimals < 1 ? 1 : s_.decimals, v);
    return buf;
  }
  std::string Word(char letter, const std::string& number) const {
    const char l = s_.lower ? static_cast<char>(letter - 'A' + 'a') : letter;
    return std::string(1, l) + number;
  }
  std::string G(int code) const {
    std::string n = std::to_string(code);
    if (s_.twoDigitG && code < 10) n = "0" + n;
    return Word('G', n);
  }
  void Line(std::initializer_list<std::string> words) {
    std::string line;
    for (const std::string& w : words) {
      if (w.empty()) continue;
      if (!line.empty()) line += s_.gap;
      line += w;
    }
    Raw(line);
  }
  void Comment(const std::string& text) {
    Raw(s_.semicolonComments ? "; " + text : "(" + text + ")");
  }
  void Raw(const std::string& line) { out_ += line + s_.end; }
  // Now and then a blank line or a comment, as generators put between strokes.
  void Noise() {
    switch (c_.Below(8)) {
      case 0: Raw(""); break;
      case 1: Comment("path " + std::to_string(++paths_)); break;
      default: break;
    }
  }
  std::string& Out() { return out_; }

 private:
  Choices& c_;
  Style s_;
  std::string out_;
  int paths_ = 0;
};

struct Point {
  std::int64_t x = 0, y = 0;  // tenths
};

Point PickPoint(Choices& c) {
  // A small grid, so that equal distances (ties) are common.
  return {static_cast<std::int64_t>(c.Below(41)) * 5, static_cast<std::int64_t>(c.Below(41)) * 5};
}

// Cutting moves from p: lines (with or without a G word), and quarter arcs
// whose end lies exactly on the grid.
void Moves(Choices& c, Writer& w, Point& p, int& motion, bool arcs, bool feedOnMoves) {
  const Point start = p;
  const int count = 1 + static_cast<int>(c.Below(6));
  for (int k = 0; k < count; ++k) {
    const std::string f = feedOnMoves && c.Below(4) == 0
                              ? w.Word('F', std::to_string(200 + 100 * c.Below(20)))
                              : std::string();
    if (arcs && c.Below(3) == 0) {
      const std::int64_t i = (static_cast<std::int64_t>(c.Below(9)) - 4) * 5;
      const std::int64_t j = (static_cast<std::int64_t>(c.Below(9)) - 4) * 5;
      if (i == 0 && j == 0) continue;
      const bool cw = c.Flip();
      const Point centre{p.x + i, p.y + j};
      const std::int64_t dx = p.x - centre.x, dy = p.y - centre.y;
      p = cw ? Point{centre.x + dy, centre.y - dx} : Point{centre.x - dy, centre.y + dx};
      motion = cw ? 2 : 3;
      w.Line({w.G(cw ? 2 : 3), w.Word('X', w.Number(p.x)), w.Word('Y', w.Number(p.y)),
              w.Word('I', w.Number(i)), w.Word('J', w.Number(j)), f});
      continue;
    }
    const Point q = (k == count - 1 && c.Below(3) == 0) ? start : PickPoint(c);
    // A line without a G word continues a G1 only.
    const bool modal = motion == 1 && c.Flip();
    motion = 1;
    const bool onlyX = q.y == p.y && c.Flip();
    p = q;
    w.Line({modal ? std::string() : w.G(1), w.Word('X', w.Number(q.x)),
            onlyX ? std::string() : w.Word('Y', w.Number(q.y)), f});
    if (c.Below(10) == 0) w.Comment("inside");
  }
}

}  // namespace

std::string GenerateProgram(std::string_view bytes) {
  Choices c(bytes);
  Style s;
  s.lower = c.Below(4) == 0;
  s.twoDigitG = c.Flip();
  s.gap = c.Below(4) == 0 ? "" : " ";
  s.decimals = static_cast<int>(c.Below(5));
  s.end = c.Below(6) == 0 ? "\r\n" : (c.Below(10) == 0 ? "\r" : "\n");
  s.semicolonComments = c.Flip();
  const auto conv = static_cast<Convention>(c.Below(static_cast<std::uint32_t>(Convention::kCount)));
  Writer w(c, s);

  const bool percent = c.Below(4) == 0;
  if (percent) w.Raw("%");
  w.Comment("generated drawing");
  w.Line({w.G(c.Flip() ? 21 : 20)});
  w.Line({w.G(90)});

  // The words that put the tool down and up in this convention.
  const std::string zUp = w.Number(50), zDown = w.Number(c.Flip() ? 0 : -5);
  const std::string servoUp = std::to_string(30 + c.Below(3) * 10);
  const std::string servoDown = std::to_string(90 + c.Below(3) * 10);
  const int servoForm = static_cast<int>(c.Below(3));
  const std::string offPower = c.Flip() ? "0" : "1";
  const auto servo = [&](const std::string& value) {
    if (servoForm == 0) {
      w.Line({w.Word('M', "280"), w.Word('P', "0"), w.Word('S', value)});
    } else if (servoForm == 1) {
      w.Line({w.Word('M', "300"), w.Word('S', value)});
    } else {
      w.Line({w.Word('M', "3"), w.Word('S', value)});
    }
  };
  const auto down = [&] {
    switch (conv) {
      case Convention::ZPen:
      case Convention::Knife: w.Line({w.G(1), w.Word('Z', zDown), w.Word('F', "500")}); break;
      case Convention::ServoPen: servo(servoDown); break;
      case Convention::LaserOnOff: w.Line({w.Word('M', c.Flip() ? "3" : "4"), w.Word('S', "800")}); break;
      case Convention::LaserPower: w.Line({w.Word('S', std::to_string(100 + c.Below(9) * 100))}); break;
      case Convention::Router:
        w.Line({w.G(1), w.Word('Z', w.Number(-10 - 5 * static_cast<std::int64_t>(c.Below(3)))),
                w.Word('F', "300")});
        break;
      default: break;
    }
  };
  const auto up = [&] {
    switch (conv) {
      case Convention::ZPen:
      case Convention::Knife:
      case Convention::Router: w.Line({w.G(0), w.Word('Z', zUp)}); break;
      case Convention::ServoPen: servo(servoUp); break;
      case Convention::LaserOnOff: w.Line({w.Word('M', "5")}); break;
      case Convention::LaserPower: w.Line({w.Word('S', offPower)}); break;
      default: break;
    }
  };

  if (conv == Convention::Router) w.Line({w.Word('M', "3"), w.Word('S', "12000")});
  if (conv == Convention::LaserPower) w.Line({w.Word('M', "4"), w.Word('S', offPower)});
  if (conv == Convention::LaserOnOff) w.Line({w.Word('M', "5")});
  up();
  if (conv != Convention::Drill) w.Line({w.G(1), w.Word('F', std::to_string(1000 + 500 * c.Below(4)))});

  const int strokes = 1 + static_cast<int>(c.Below(14));
  Point p;
  for (int k = 0; k < strokes; ++k) {
    w.Noise();
    if (c.Below(12) == 0) {
      // A barrier between strokes.
      switch (c.Below(3)) {
        case 0: w.Line({w.Word('T', "2"), w.Word('M', "6")}); break;
        case 1: w.Line({w.Word('M', "0")}); break;
        default: w.Comment("tool change"); w.Line({w.Word('M', "1")}); break;
      }
    }
    const Point target = PickPoint(c);
    if (conv == Convention::Drill) {
      w.Line({k == 0 ? w.G(81) : std::string(), w.Word('X', w.Number(target.x)),
              w.Word('Y', w.Number(target.y)),
              k == 0 ? w.Word('Z', w.Number(-20)) : std::string(),
              k == 0 ? w.Word('R', w.Number(20)) : std::string(),
              k == 0 ? w.Word('F', "100") : std::string()});
      p = target;
      continue;
    }
    const bool combined = conv == Convention::Router && c.Below(4) == 0;
    w.Line({w.G(0), w.Word('X', w.Number(target.x)), w.Word('Y', w.Number(target.y)),
            combined ? w.Word('Z', zUp) : std::string()});
    p = target;
    int motion = 0;
    down();
    if (conv == Convention::ZPen || conv == Convention::Knife || conv == Convention::Router) motion = 1;
    Moves(c, w, p, motion, conv == Convention::Router || conv == Convention::ZPen || conv == Convention::LaserOnOff,
          conv != Convention::ServoPen);
    up();
  }
  if (conv == Convention::Drill) w.Line({w.G(80)});
  if (conv == Convention::Router || conv == Convention::LaserPower) w.Line({w.Word('M', "5")});
  if (c.Flip()) w.Line({w.G(0), w.Word('X', w.Number(0)), w.Word('Y', w.Number(0))});
  w.Line({w.Word('M', c.Flip() ? "2" : "30")});
  if (percent) w.Raw("%");
  return std::move(w.Out());
}

}  // namespace vellicor::fuzz
