#pragma once
// One toolpath made ready to paint many times: the moves of each kind as
// polylines of screen-ready doubles (joined moves share a point, arcs are
// flattened finely enough for deep zoom), and the stroke starts.
//
// Painting keeps a large drawing fast at any zoom: what lies off the screen
// is skipped, points closer than a pixel to the last one drawn are merged
// into the next, and lines go to the painter in batches with cosmetic
// (one-pixel, unscaled) pens; small drawings are painted antialiased and
// with the widths of the SVG picture.

#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <cstdint>
#include <vector>

#include "picture/Bounds.h"
#include "picture/Toolpath.h"

class PreviewDrawing {
 public:
  PreviewDrawing() = default;
  // `bounds` sets how finely arcs are flattened: a chord strays from its arc
  // by at most 1/20000 of the larger side.
  PreviewDrawing(const vellicor::picture::Toolpath& toolpath,
                 const vellicor::picture::Bounds& bounds);

  // Paints into `area` (the painter's own coordinates) at `view`, in
  // `travelColour` for the travel. Returns the number of lines drawn.
  std::size_t Paint(QPainter& painter, const QRectF& area, const vellicor::picture::Fit& view,
                    QColor travelColour) const;

  std::size_t Points() const { return cut_.points.size() + travel_.points.size(); }
  bool Empty() const { return cut_.points.empty() && travel_.points.empty() && starts_.empty(); }

 private:
  // Polylines: run i is points[runStart[i]] .. points[runStart[i + 1] - 1].
  struct Runs {
    std::vector<QPointF> points;
    std::vector<std::uint32_t> runStart;
    void Add(const vellicor::picture::Move& move, double chordError);
  };
  static std::size_t PaintRuns(QPainter& painter, const Runs& runs, const QRectF& area,
                               const vellicor::picture::Fit& view);

  Runs cut_, travel_;
  std::vector<QPointF> starts_;
};
