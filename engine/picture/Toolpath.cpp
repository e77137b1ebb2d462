#include "picture/Toolpath.h"

#include <cmath>
#include <stdexcept>

#include "picture/ArcGeometry.h"

namespace vellicor::picture {

namespace {

void RequireFinite(const Point& p) {
  if (!std::isfinite(p.X) || !std::isfinite(p.Y)) {
    throw std::invalid_argument("toolpath: a coordinate is not a finite number");
  }
}

}  // namespace

const char* UnitSymbol(Units units) { return units == Units::Inches ? "in" : "mm"; }

void Toolpath::AddLine(MoveKind kind, Point from, Point to) {
  RequireFinite(from);
  RequireFinite(to);
  moves_.push_back(Move{kind, MoveShape::Line, from, to, {}});
}

void Toolpath::AddArc(MoveKind kind, MoveShape shape, Point from, Point to, Point centre) {
  if (shape == MoveShape::Line) throw std::invalid_argument("toolpath: an arc needs a direction");
  RequireFinite(from);
  RequireFinite(to);
  RequireFinite(centre);
  moves_.push_back(Move{kind, shape, from, to, centre});
}

void Toolpath::AddStrokeStart(Point start) {
  RequireFinite(start);
  strokeStarts_.push_back(start);
}

Extended Toolpath::TravelLength() const {
  Extended length = 0.0L;
  for (const Move& move : moves_) {
    if (move.Kind != MoveKind::Travel) continue;
    if (move.IsArc()) {
      length += ArcRadius(move) * std::fabs(ArcSweep(move));
    } else {
      const Extended dx = move.To.X - move.From.X, dy = move.To.Y - move.From.Y;
      length += std::sqrt(dx * dx + dy * dy);
    }
  }
  return length;
}

}  // namespace vellicor::picture
