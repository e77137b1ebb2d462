#pragma once
// The "d" attribute of one SVG path holding many moves: each coordinate
// rounded once to a grid of 10^-decimals (in the drawing's own units), then
// written relative to the previous point, so that the differences are exact
// and carry no drift, and a long drawing costs a few bytes per move.
// Consecutive moves that join (the next starts where the last ended, on the
// grid) continue one subpath; a gap starts a new one.

#include <cstdint>
#include <string>

#include "picture/Bounds.h"
#include "picture/Toolpath.h"

namespace vellicor::picture {

// The grid for a drawing: about 1/100000 of its extent, at most 6 decimals,
// and coarse enough that every coordinate fits in 64 bits as a count of
// grid steps.
int GridDecimals(const Bounds& bounds);

class PathData {
 public:
  explicit PathData(int decimals);

  // A line or an arc (a full circle as two halves, an arc without radius
  // as a line).
  void Add(const Move& move);
  // A subpath of zero length at p: drawn as a dot by a round line cap.
  void AddDot(const Point& p);

  bool Empty() const { return text_.empty(); }
  const std::string& Text() const { return text_; }

 private:
  struct GridPoint {
    std::int64_t X = 0, Y = 0;
    friend bool operator==(const GridPoint&, const GridPoint&) = default;
  };
  GridPoint OnGrid(const Point& p) const;
  void Command(char letter);
  void Number(std::int64_t quanta);
  void MoveTo(GridPoint to);
  void LineTo(GridPoint to);
  void ArcTo(std::int64_t radius, bool large, bool counterclockwise, GridPoint to);

  int decimals_;
  Extended perUnit_;  // grid steps per drawing unit
  GridPoint at_;
  bool drawing_ = false;  // a subpath is open and ends at at_
  char last_ = 0;         // the last command letter written
  int onLine_ = 0;        // commands on the current text line
  std::string text_;
};

}  // namespace vellicor::picture
