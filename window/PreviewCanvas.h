#pragma once
// The drawing area of the Preview: one toolpath pair in one view, showing
// either the order before or the order after, at the same place and scale,
// so that switching shows only what reordering changed (the travel).
//
// View: machine coordinates, y up, at a scale and offset (picture::Fit).
// The wheel zooms about the cursor, dragging with the left button pans, a
// double click or FitToWindow() shows the whole drawing; until the user
// zooms or pans, the drawing stays fitted as the canvas is resized.
//
// Smooth on large drawings: the drawing is rendered into a cached image,
// which is what every paint shows. While a gesture goes on (a drag, a burst
// of wheel steps) the cache is shown moved and scaled; the drawing is
// rendered anew once the gesture ends, at full detail for the new view.

#include <QColor>
#include <QElapsedTimer>
#include <QImage>
#include <QPointF>
#include <QTimer>
#include <QWidget>

#include "PreviewDrawing.h"
#include "picture/Bounds.h"
#include "picture/Toolpath.h"

class PreviewCanvas : public QWidget {
  Q_OBJECT

 public:
  explicit PreviewCanvas(QWidget* parent = nullptr);

  // Copies what it needs of both toolpaths, shows the order before, fitted.
  void SetToolpaths(const vellicor::picture::Toolpath& before,
                    const vellicor::picture::Toolpath& after);
  void ShowAfter(bool after);
  bool ShowsAfter() const { return showAfter_; }
  // False when either order has too many points to be painted at full
  // detail (antialiased, at the picture's widths).
  bool PaintedFine() const { return before_.PaintedFine() && after_.PaintedFine(); }

  void FitToWindow();
  // Zooms by `factor` keeping the machine point under `at` (widget
  // coordinates) in place; the scale stays within a range about the fit.
  void ZoomAt(QPointF at, double factor);
  void PanBy(QPointF delta);

  const vellicor::picture::Fit& View() const { return view_; }
  QPointF ToWidget(const vellicor::picture::Point& machine) const;
  // True once the cached image shows the current view (no render pending).
  bool RenderIsCurrent() const;
  // Lines and seconds of the last render, for the window's status and the bench.
  std::size_t LastRenderLines() const { return lastLines_; }
  double LastRenderSeconds() const { return lastSeconds_; }

  QSize sizeHint() const override { return {800, 560}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  void Render();
  bool GestureGoesOn() const { return dragging_ || settle_.isActive(); }
  vellicor::picture::Fit FittedView() const;

  PreviewDrawing before_, after_;
  vellicor::picture::Bounds bounds_;
  bool showAfter_ = false;
  bool fitted_ = true;  // the view follows the canvas's size
  vellicor::picture::Fit view_;

  QImage cache_;
  vellicor::picture::Fit cacheView_;
  bool cacheShowsAfter_ = false;
  bool cacheValid_ = false;

  bool dragging_ = false;
  QPointF dragFrom_;
  QTimer settle_;  // runs while wheel steps keep coming
  std::size_t lastLines_ = 0;
  double lastSeconds_ = 0;
};
