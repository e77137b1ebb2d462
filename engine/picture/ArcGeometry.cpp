#include "picture/ArcGeometry.h"

#include <cmath>
#include <numbers>

namespace vellicor::picture {

namespace {

constexpr Extended kTurn = 2 * std::numbers::pi_v<Extended>;

// The angle of p seen from c, in [0, 2 pi).
Extended AngleOf(const Point& c, const Point& p) {
  const Extended a = std::atan2(p.Y - c.Y, p.X - c.X);
  return a < 0 ? a + kTurn : a;
}

}  // namespace

Extended ArcRadius(const Move& arc) {
  const Extended dx = arc.From.X - arc.Centre.X, dy = arc.From.Y - arc.Centre.Y;
  return std::sqrt(dx * dx + dy * dy);
}

Extended ArcSweep(const Move& arc) {
  const bool counterclockwise = arc.Shape == MoveShape::ArcCounterclockwise;
  if (arc.From == arc.To) return counterclockwise ? kTurn : -kTurn;
  const Extended sweep = AngleOf(arc.Centre, arc.To) - AngleOf(arc.Centre, arc.From);
  if (counterclockwise) return sweep <= 0 ? sweep + kTurn : sweep;
  return sweep >= 0 ? sweep - kTurn : sweep;
}

ArcExtremes ExtremesOf(const Move& arc) {
  ArcExtremes extremes;
  const Extended r = ArcRadius(arc);
  const Extended start = AngleOf(arc.Centre, arc.From);
  const Extended sweep = ArcSweep(arc);
  // The four axis directions, at angles 0, pi/2, pi and 3 pi/2.
  const Point axis[4] = {{arc.Centre.X + r, arc.Centre.Y},
                         {arc.Centre.X, arc.Centre.Y + r},
                         {arc.Centre.X - r, arc.Centre.Y},
                         {arc.Centre.X, arc.Centre.Y - r}};
  for (int quarter = 0; quarter < 4; ++quarter) {
    const Extended angle = quarter * kTurn / 4;
    // How far along the sweep's direction the axis lies from the start.
    Extended along = sweep > 0 ? angle - start : start - angle;
    if (along < 0) along += kTurn;
    if (along <= std::fabs(sweep)) extremes.Points[extremes.Count++] = axis[quarter];
  }
  return extremes;
}

}  // namespace vellicor::picture
