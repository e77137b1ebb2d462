#pragma once
// One toolpath made ready to paint many times: the moves of each kind as
// polylines of screen-ready doubles (joined moves share a point, arcs are
// flattened finely enough for deep zoom), and the stroke starts.
//
// Painting keeps a large drawing fast at any zoom: what lies off the image
// is skipped, points closer than a pixel to the last one drawn are merged
// into the next, and the lines are written as single pixels straight into
// the image (PixelLines.h). Small drawings are painted by QPainter,
// antialiased and with the widths of the SVG picture.

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <cstdint>
#include <vector>

#include "picture/Bounds.h"
#include "picture/Toolpath.h"

class PreviewDrawing {
 public:
  PreviewDrawing() = default;
  // A chord of a flattened arc strays from the arc by at most `chordError`
  // (in the drawing's units).
  PreviewDrawing(const vellicor::picture::Toolpath& toolpath, double chordError);

  // A chord error that keeps arcs round at deep zoom: 1/20000 of the larger
  // side of the box around the moves' ends of both toolpaths.
  static double ChordErrorFor(const vellicor::picture::Toolpath& before,
                              const vellicor::picture::Toolpath& after);

  // Everything painted: the points of the moves (flattened arcs included)
  // and the stroke starts.
  const vellicor::picture::Bounds& Bounds() const { return bounds_; }

  // Paints over `image` (Format_RGB32 or ARGB32_Premultiplied) at `view`,
  // in logical pixels, with `travelColour` for the travel. Returns the number
  // of lines drawn.
  std::size_t Paint(QImage& image, const vellicor::picture::Fit& view, QColor travelColour) const;

  std::size_t Points() const { return cut_.points.size() + travel_.points.size(); }
  // Below this many points a drawing is painted antialiased and wide, as the
  // SVG picture draws it; above, one pixel wide without smoothing.
  static constexpr std::size_t kFineDrawing = 20000;
  bool PaintedFine() const { return Points() < kFineDrawing; }
  bool Empty() const { return cut_.points.empty() && travel_.points.empty() && starts_.empty(); }

 private:
  // Polylines: run i is points[runStart[i]] .. points[runStart[i + 1] - 1].
  struct Runs {
    std::vector<QPointF> points;
    std::vector<std::uint32_t> runStart;
    void Add(const vellicor::picture::Move& move, double chordError);
    void Reserve(std::size_t moves);
  };
  template <typename DrawLine>
  static std::size_t PaintRuns(const Runs& runs, const QRectF& area,
                               const vellicor::picture::Fit& view, DrawLine&& drawLine);
  // The start dots' diameter for the starts within `area`, 0 for none.
  double StartDiameter(const QRectF& area, const vellicor::picture::Fit& view) const;
  std::size_t PaintFine(QImage& image, const vellicor::picture::Fit& view, QColor travel) const;
  std::size_t PaintFast(QImage& image, const vellicor::picture::Fit& view, QColor travel) const;

  Runs cut_, travel_;
  std::vector<QPointF> starts_;
  vellicor::picture::Bounds bounds_;
};
