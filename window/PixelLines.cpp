#include "PixelLines.h"

#include <algorithm>
#include <cmath>

PixelLines::PixelLines(QImage& image)
    : pixels_(reinterpret_cast<QRgb*>(image.bits())),
      stride_(image.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb))),
      width_(image.width()),
      height_(image.height()),
      ratio_(image.devicePixelRatio()) {}

void PixelLines::Line(QPointF from, QPointF to, QRgb colour) {
  double x0 = from.x() * ratio_, y0 = from.y() * ratio_;
  double x1 = to.x() * ratio_, y1 = to.y() * ratio_;
  // Clipped to the image (Liang-Barsky): the part with t in [t0, t1].
  const double dx = x1 - x0, dy = y1 - y0;
  double t0 = 0, t1 = 1;
  const auto clip = [&](double p, double q) {
    if (p == 0) return q >= 0;
    const double t = q / p;
    if (p < 0) {
      if (t > t1) return false;
      t0 = std::max(t0, t);
    } else {
      if (t < t0) return false;
      t1 = std::min(t1, t);
    }
    return true;
  };
  // Pixel (i, j) covers [i, i + 1) x [j, j + 1); keep a hair inside.
  const double maxX = width_ - 1e-6, maxY = height_ - 1e-6;
  if (!clip(-dx, x0) || !clip(dx, maxX - x0) || !clip(-dy, y0) || !clip(dy, maxY - y0)) return;
  x1 = x0 + t1 * dx;
  y1 = y0 + t1 * dy;
  x0 += t0 * dx;
  y0 += t0 * dy;
  // One pixel per step along the longer axis.
  const int steps = static_cast<int>(std::max(std::fabs(x1 - x0), std::fabs(y1 - y0)));
  const double stepX = steps > 0 ? (x1 - x0) / steps : 0, stepY = steps > 0 ? (y1 - y0) / steps : 0;
  double x = x0, y = y0;
  for (int i = 0; i <= steps; ++i) {
    const int px = std::clamp(static_cast<int>(x), 0, width_ - 1);
    const int py = std::clamp(static_cast<int>(y), 0, height_ - 1);
    pixels_[py * stride_ + px] = colour;
    x += stepX;
    y += stepY;
  }
}

void PixelLines::Dot(QPointF at, double size, QRgb colour) {
  const double half = size * ratio_ / 2;
  const int left = std::max(0, static_cast<int>(std::floor(at.x() * ratio_ - half + 0.5)));
  const int top = std::max(0, static_cast<int>(std::floor(at.y() * ratio_ - half + 0.5)));
  const int right = std::min(width_, static_cast<int>(std::floor(at.x() * ratio_ + half + 0.5)));
  const int bottom = std::min(height_, static_cast<int>(std::floor(at.y() * ratio_ + half + 0.5)));
  for (int y = top; y < bottom; ++y) {
    std::fill(pixels_ + y * stride_ + left, pixels_ + y * stride_ + std::max(left, right), colour);
  }
}
