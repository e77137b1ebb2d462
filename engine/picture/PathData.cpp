#include "picture/PathData.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "picture/ArcGeometry.h"
#include "picture/NumberText.h"

namespace vellicor::picture {

namespace {

// Commands per text line: keeps lines short enough for any editor.
constexpr int kCommandsPerLine = 12;

}  // namespace

int GridDecimals(const Bounds& bounds) {
  if (bounds.Empty) return 0;
  const Extended extent = std::max(bounds.Width(), bounds.Height());
  int decimals = 6;
  if (extent > 0) {
    decimals = std::min(6, static_cast<int>(std::ceil(std::log10(100000.0L / extent))));
  }
  const Extended largest = std::max({std::fabs(bounds.MinX), std::fabs(bounds.MaxX),
                                     std::fabs(bounds.MinY), std::fabs(bounds.MaxY)});
  // Differences of two coordinates must stay below 2^63 grid steps too.
  if (largest > 0) {
    decimals = std::min(decimals, static_cast<int>(std::floor(17 - std::log10(largest))));
  }
  return decimals;
}

PathData::PathData(int decimals)
    : decimals_(decimals), perUnit_(std::pow(10.0L, static_cast<Extended>(decimals))) {}

PathData::GridPoint PathData::OnGrid(const Point& p) const {
  return {std::llround(p.X * perUnit_), std::llround(p.Y * perUnit_)};
}

void PathData::Command(char letter) {
  if (onLine_ == kCommandsPerLine) {
    text_ += '\n';
    onLine_ = 0;
  }
  ++onLine_;
  // A command letter repeats itself implicitly, except after a move, whose
  // further pairs are lines.
  if (letter != last_ || letter == 'm') {
    text_ += letter;
  } else if (!text_.empty() && text_.back() != '\n') {
    text_ += ' ';
  }
  last_ = letter;
}

void PathData::Number(std::int64_t quanta) {
  const char previous = text_.empty() ? ' ' : text_.back();
  // A minus sign separates numbers by itself.
  if (quanta >= 0 && ((previous >= '0' && previous <= '9') || previous == '.')) text_ += ' ';
  AppendQuanta(text_, quanta, decimals_);
}

void PathData::MoveTo(GridPoint to) {
  Command('m');
  Number(to.X - at_.X);
  Number(to.Y - at_.Y);
  at_ = to;
  drawing_ = true;
}

void PathData::LineTo(GridPoint to) {
  const std::int64_t dx = to.X - at_.X, dy = to.Y - at_.Y;
  if (dy == 0 && dx != 0) {
    Command('h');
    Number(dx);
  } else if (dx == 0 && dy != 0) {
    Command('v');
    Number(dy);
  } else {
    Command('l');
    Number(dx);
    Number(dy);
  }
  at_ = to;
}

void PathData::ArcTo(std::int64_t radius, bool large, bool counterclockwise, GridPoint to) {
  Command('a');
  Number(radius);
  Number(radius);
  // The arc flags, after an x-axis rotation of 0.
  text_ += large ? " 0 1 " : " 0 0 ";
  text_ += counterclockwise ? '1' : '0';
  Number(to.X - at_.X);
  Number(to.Y - at_.Y);
  at_ = to;
}

void PathData::Add(const Move& move) {
  const GridPoint from = OnGrid(move.From), to = OnGrid(move.To);
  if (!drawing_ || !(from == at_)) MoveTo(from);
  if (!move.IsArc()) {
    // A move of zero length on the grid adds nothing visible.
    if (!(to == at_)) LineTo(to);
    return;
  }
  const std::int64_t radius = std::llround(ArcRadius(move) * perUnit_);
  if (radius == 0) {
    if (!(to == at_)) LineTo(to);
    return;
  }
  // The path data's y axis is the machine's: the picture flips it by a
  // transform, so counterclockwise is the positive angle direction.
  const bool counterclockwise = move.Shape == MoveShape::ArcCounterclockwise;
  const Extended sweep = ArcSweep(move);
  if (from == to) {
    // One SVG arc cannot end where it starts: two halves through the point
    // opposite the start.
    const GridPoint opposite =
        OnGrid(Point{2 * move.Centre.X - move.From.X, 2 * move.Centre.Y - move.From.Y});
    ArcTo(radius, false, counterclockwise, opposite);
    ArcTo(radius, false, counterclockwise, to);
    return;
  }
  ArcTo(radius, std::fabs(sweep) > std::numbers::pi_v<Extended>, counterclockwise, to);
}

void PathData::AddDot(const Point& p) {
  MoveTo(OnGrid(p));
  Command('h');
  Number(0);
  drawing_ = false;
}

}  // namespace vellicor::picture
