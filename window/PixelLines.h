#pragma once
// One-pixel lines and square dots written straight into an image's pixels,
// without antialiasing: how a drawing of a million moves is painted in a
// fraction of a second, where QPainter's cost per line and per pixel would
// take seconds. Coordinates are the image's logical ones (its device pixel
// ratio applied here); whatever lies outside the image is clipped.

#include <QImage>
#include <QPointF>
#include <QRgb>

class PixelLines {
 public:
  // `image` must be Format_RGB32 or Format_ARGB32_Premultiplied and outlive
  // this object.
  explicit PixelLines(QImage& image);

  void Line(QPointF from, QPointF to, QRgb colour);
  // A filled square of `size` logical pixels centred on `at`.
  void Dot(QPointF at, double size, QRgb colour);

 private:
  QRgb* pixels_;
  qsizetype stride_;  // pixels per row
  int width_, height_;
  double ratio_;
};
