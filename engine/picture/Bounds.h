#pragma once
// The smallest upright rectangle that holds a drawing, and the scale and
// offset that fit it into an area of a screen or a page.

#include "core/ExtendedReal.h"
#include "picture/Toolpath.h"

namespace vellicor::picture {

struct Bounds {
  Extended MinX = 0.0L, MinY = 0.0L, MaxX = 0.0L, MaxY = 0.0L;
  bool Empty = true;  // nothing to hold: the other fields mean nothing

  void Include(const Point& p);
  void Include(const Bounds& other);
  Extended Width() const { return Empty ? 0.0L : MaxX - MinX; }
  Extended Height() const { return Empty ? 0.0L : MaxY - MinY; }
};

// Every move's ends, every stroke start, and the points of arcs furthest
// along each axis: an arc bulges beyond its ends.
Bounds DrawingBounds(const Toolpath& toolpath);

// Machine coordinates (y up) to the coordinates of an area (y down):
//   area x = OffsetX + Scale * machine x,   area y = OffsetY - Scale * machine y.
struct Fit {
  double Scale = 1.0;
  double OffsetX = 0.0;
  double OffsetY = 0.0;

  double AreaX(Extended x) const { return OffsetX + Scale * static_cast<double>(x); }
  double AreaY(Extended y) const { return OffsetY - Scale * static_cast<double>(y); }
};

// The largest scale at which `bounds` fits into a width x height area less a
// margin on every side, centred. Bounds without extent (empty, one point, a
// line along an axis) take the scale of the extent they have, or 1 when
// they have none, so the result is always finite and positive.
Fit FitToArea(const Bounds& bounds, double width, double height, double margin);

}  // namespace vellicor::picture
