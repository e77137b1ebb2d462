#include "PreviewCanvas.h"

#include <QMouseEvent>
#include <QPainter>
#include <QThread>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <memory>

#include "picture/PictureStyle.h"

namespace {

using vellicor::picture::Fit;
namespace style = vellicor::picture::style;

constexpr double kMargin = 12;
// How far the view may zoom out and in, as multiples of the fitted scale.
constexpr double kZoomOutLimit = 0.05;
constexpr double kZoomInLimit = 1e6;
// The wheel's usual step (120) zooms by this factor.
constexpr double kWheelStepFactor = 1.25;
// A gesture ends when no wheel step has come for this long.
constexpr int kSettleMilliseconds = 180;

bool SameView(const Fit& a, const Fit& b) {
  return a.Scale == b.Scale && a.OffsetX == b.OffsetX && a.OffsetY == b.OffsetY;
}

}  // namespace

PreviewCanvas::PreviewCanvas(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("previewCanvas"));
  setAttribute(Qt::WA_OpaquePaintEvent);
  setCursor(Qt::OpenHandCursor);
  settle_.setSingleShot(true);
  settle_.setInterval(kSettleMilliseconds);
  connect(&settle_, &QTimer::timeout, this, qOverload<>(&QWidget::update));
}

void PreviewCanvas::SetToolpaths(const vellicor::picture::Toolpath& before,
                                 const vellicor::picture::Toolpath& after) {
  const double chordError = PreviewDrawing::ChordErrorFor(before, after);
  // The two conversions share nothing: the order after on a thread of its
  // own, which halves the wait on a machine with two cores or more.
  std::unique_ptr<QThread> converting(
      QThread::create([&] { after_ = PreviewDrawing(after, chordError); }));
  converting->start();
  before_ = PreviewDrawing(before, chordError);
  converting->wait();
  bounds_ = before_.Bounds();
  bounds_.Include(after_.Bounds());
  showAfter_ = false;
  cacheValid_ = false;  // it shows the drawing before this one
  FitToWindow();
}

void PreviewCanvas::ShowAfter(bool after) {
  if (showAfter_ == after) return;
  showAfter_ = after;
  update();
}

Fit PreviewCanvas::FittedView() const {
  return vellicor::picture::FitToArea(bounds_, width(), height(), kMargin);
}

void PreviewCanvas::FitToWindow() {
  fitted_ = true;
  view_ = FittedView();
  update();
}

void PreviewCanvas::ZoomAt(QPointF at, double factor) {
  const double fittedScale = FittedView().Scale;
  const double scale =
      std::clamp(view_.Scale * factor, fittedScale * kZoomOutLimit, fittedScale * kZoomInLimit);
  // The machine point under the cursor, before and after.
  const double machineX = (at.x() - view_.OffsetX) / view_.Scale;
  const double machineY = (view_.OffsetY - at.y()) / view_.Scale;
  view_.Scale = scale;
  view_.OffsetX = at.x() - scale * machineX;
  view_.OffsetY = at.y() + scale * machineY;
  fitted_ = false;
  update();
}

void PreviewCanvas::PanBy(QPointF delta) {
  view_.OffsetX += delta.x();
  view_.OffsetY += delta.y();
  fitted_ = false;
  update();
}

QPointF PreviewCanvas::ToWidget(const vellicor::picture::Point& machine) const {
  return {view_.AreaX(machine.X), view_.AreaY(machine.Y)};
}

bool PreviewCanvas::RenderIsCurrent() const {
  return cacheValid_ && SameView(cacheView_, view_) && cacheShowsAfter_ == showAfter_ &&
         cache_.size() == size() * devicePixelRatioF();
}

void PreviewCanvas::Render() {
  QElapsedTimer timer;
  timer.start();
  const double ratio = devicePixelRatioF();
  cache_ = QImage(size() * ratio, QImage::Format_ARGB32_Premultiplied);
  cache_.setDevicePixelRatio(ratio);
  cache_.fill(Qt::white);
  const PreviewDrawing& drawing = showAfter_ ? after_ : before_;
  const QColor travel =
      QColor::fromRgb(showAfter_ ? style::kTravelAfterColour : style::kTravelBeforeColour);
  if (drawing.Empty()) {
    QPainter painter(&cache_);
    painter.setPen(QColor(0x86, 0x8e, 0x96));
    painter.drawText(rect(), Qt::AlignCenter, tr("nothing to draw"));
    lastLines_ = 0;
  } else {
    lastLines_ = drawing.Paint(cache_, view_, travel);
  }
  cacheView_ = view_;
  cacheShowsAfter_ = showAfter_;
  cacheValid_ = true;
  lastSeconds_ = static_cast<double>(timer.nsecsElapsed()) / 1e9;
}

void PreviewCanvas::paintEvent(QPaintEvent*) {
  const bool switched = cacheShowsAfter_ != showAfter_;
  if (!RenderIsCurrent() && (!GestureGoesOn() || !cacheValid_ || switched)) Render();
  QPainter painter(this);
  if (RenderIsCurrent()) {
    painter.drawImage(QPointF(0, 0), cache_);
    return;
  }
  // During a gesture: the cached image, moved and scaled to the new view.
  // A point drawn at c in the cache belongs at offset + k (c - cache offset).
  painter.fillRect(rect(), Qt::white);
  const double k = view_.Scale / cacheView_.Scale;
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.translate(view_.OffsetX - k * cacheView_.OffsetX, view_.OffsetY - k * cacheView_.OffsetY);
  painter.scale(k, k);
  painter.drawImage(QPointF(0, 0), cache_);
}

void PreviewCanvas::resizeEvent(QResizeEvent*) {
  if (fitted_) view_ = FittedView();
}

void PreviewCanvas::wheelEvent(QWheelEvent* event) {
  const double steps = event->angleDelta().y() / 120.0;
  if (steps == 0) return;
  settle_.start();
  ZoomAt(event->position(), std::pow(kWheelStepFactor, steps));
  event->accept();
}

void PreviewCanvas::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  dragging_ = true;
  dragFrom_ = event->position();
  setCursor(Qt::ClosedHandCursor);
}

void PreviewCanvas::mouseMoveEvent(QMouseEvent* event) {
  if (!dragging_) return;
  PanBy(event->position() - dragFrom_);
  dragFrom_ = event->position();
}

void PreviewCanvas::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !dragging_) return;
  dragging_ = false;
  setCursor(Qt::OpenHandCursor);
  update();  // renders the view the drag ended at
}

void PreviewCanvas::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) FitToWindow();
}
