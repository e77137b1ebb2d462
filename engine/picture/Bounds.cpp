/*
 * Grows a rectangle over the points of a toolpath, then derives the scale and offsets that centre
 * it in an area. DrawingBounds feeds every point through Include, and FitToArea needs only the
 * finished rectangle.
 */
#include "picture/Bounds.h"

#include <algorithm>
#include <cmath>

#include "picture/ArcGeometry.h"

namespace vellicor::picture {

void Bounds::Include(const Point& p) {
  // The first point sets all four sides; taking min and max with the initial zeros would wrongly
  // pull in the origin.
  if (Empty) {
    MinX = MaxX = p.X;
    MinY = MaxY = p.Y;
    Empty = false;
    return;
  }
  MinX = std::min(MinX, p.X);
  MaxX = std::max(MaxX, p.X);
  MinY = std::min(MinY, p.Y);
  MaxY = std::max(MaxY, p.Y);
}

void Bounds::Include(const Bounds& other) {
  if (other.Empty) return;
  // Two opposite corners are enough to cover the other rectangle.
  Include(Point{other.MinX, other.MinY});
  Include(Point{other.MaxX, other.MaxY});
}

Bounds DrawingBounds(const Toolpath& toolpath) {
  Bounds bounds;
  for (const Move& move : toolpath.Moves()) {
    bounds.Include(move.From);
    bounds.Include(move.To);
    if (move.IsArc()) {
      const ArcExtremes extremes = ExtremesOf(move);
      for (int i = 0; i < extremes.Count; ++i) bounds.Include(extremes.Points[i]);
    }
  }
  for (const Point& start : toolpath.StrokeStarts()) bounds.Include(start);
  return bounds;
}

Fit FitToArea(const Bounds& bounds, double width, double height, double margin) {
  const double usableWidth = std::max(width - 2 * margin, 1.0);
  const double usableHeight = std::max(height - 2 * margin, 1.0);
  const double w = static_cast<double>(bounds.Width()), h = static_cast<double>(bounds.Height());
  double scale = 1.0;
  if (w > 0 && h > 0) {
    scale = std::min(usableWidth / w, usableHeight / h);
  } else if (w > 0) {
    scale = usableWidth / w;
  } else if (h > 0) {
    scale = usableHeight / h;
  }
  // A tiny extent can push the quotient to infinity.
  if (!std::isfinite(scale) || scale <= 0) scale = 1.0;
  Fit fit;
  fit.Scale = scale;
  const double centreX = bounds.Empty ? 0.0 : static_cast<double>((bounds.MinX + bounds.MaxX) / 2);
  const double centreY = bounds.Empty ? 0.0 : static_cast<double>((bounds.MinY + bounds.MaxY) / 2);
  fit.OffsetX = width / 2 - scale * centreX;
  // The sign differs from OffsetX because AreaY subtracts: the centre maps to height / 2 + scale *
  // centreY - scale * centreY = height / 2.
  fit.OffsetY = height / 2 + scale * centreY;
  return fit;
}

}  // namespace vellicor::picture
