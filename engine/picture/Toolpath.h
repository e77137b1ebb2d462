#pragma once
// The toolpath as a picture sees it: what the machine does in the XY plane,
// move by move, in program order. Each move either cuts (the tool is down:
// a pen draws, a laser burns, a router mills) or travels (the tool is up),
// and is a straight line or a circular arc about a centre in XY. The points
// where strokes begin, where the tool goes down, are kept beside the moves,
// since a cut may follow a Z plunge that has no XY move of its own.
//
// Whoever reads a program fills one Toolpath for the order before and one
// for the order after; the SVG writer and the Preview window only draw them.
//
// Contract: the Add functions refuse (std::invalid_argument, nothing added)
// a coordinate that is not a finite number; everything else is kept as
// given, including moves of zero length and arcs whose end lies off the
// start's circle (a controller's tolerance: the radius is taken at the start).

#include <cstddef>
#include <vector>

#include "core/ExtendedReal.h"

namespace vellicor::picture {

struct Point {
  Extended X = 0.0L;
  Extended Y = 0.0L;
  friend bool operator==(const Point&, const Point&) = default;
};

// Tool down or tool up during a move.
enum class MoveKind { Cut, Travel };

// The motion in XY. An arc whose end equals its start is a full circle, as a
// G2 or G3 to the point it starts from is on the machine.
enum class MoveShape { Line, ArcClockwise, ArcCounterclockwise };

struct Move {
  MoveKind Kind = MoveKind::Cut;
  MoveShape Shape = MoveShape::Line;
  Point From;
  Point To;
  Point Centre;  // arcs only

  bool IsArc() const { return Shape != MoveShape::Line; }
};

// The units of the program's coordinates, written beside the lengths.
enum class Units { Millimetres, Inches };

const char* UnitSymbol(Units units);

class Toolpath {
 public:
  explicit Toolpath(Units units = Units::Millimetres) : units_(units) {}

  void AddLine(MoveKind kind, Point from, Point to);
  void AddArc(MoveKind kind, MoveShape shape, Point from, Point to, Point centre);
  // Where the tool goes down to begin a stroke.
  void AddStrokeStart(Point start);
  void Reserve(std::size_t moves) { moves_.reserve(moves); }

  Units GetUnits() const { return units_; }
  const std::vector<Move>& Moves() const { return moves_; }
  const std::vector<Point>& StrokeStarts() const { return strokeStarts_; }
  bool Empty() const { return moves_.empty() && strokeStarts_.empty(); }

  // The length in XY of every travel move, arcs along the arc: the figure
  // that reordering makes shorter.
  Extended TravelLength() const;

 private:
  Units units_;
  std::vector<Move> moves_;
  std::vector<Point> strokeStarts_;
};

}  // namespace vellicor::picture
