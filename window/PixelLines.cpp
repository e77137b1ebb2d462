#include "PixelLines.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

PixelLines::PixelLines(QImage& image)
    : pixels_(reinterpret_cast<QRgb*>(image.bits())),
      stride_(image.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb))),
      width_(image.width()),
      height_(image.height()),
      ratio_(image.devicePixelRatio()) {}

void PixelLines::Line(QPointF from, QPointF to, QRgb colour) {
  double x0 = from.x() * ratio_, y0 = from.y() * ratio_;
  double x1 = to.x() * ratio_, y1 = to.y() * ratio_;
  if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1)) return;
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
  // Rounding may leave an end a hair outside; every pixel below lies
  // between the two ends, so the ends are all that is held inside.
  x1 = std::clamp(x0 + t1 * dx, 0.0, maxX);
  y1 = std::clamp(y0 + t1 * dy, 0.0, maxY);
  x0 = std::clamp(x0 + t0 * dx, 0.0, maxX);
  y0 = std::clamp(y0 + t0 * dy, 0.0, maxY);
  // One pixel per step along the longer axis, in fixed point (32 bits of
  // fraction): each step is an add, and a step rounded towards zero never
  // carries the last pixel past the clipped end, so no pixel needs a check.
  // The float-to-int conversions and bounds checks of a step in double cost
  // more than the write itself on a drawing of a million long travel moves.
  constexpr double kOne = 4294967296.0;
  const int steps = static_cast<int>(std::max(std::fabs(x1 - x0), std::fabs(y1 - y0)));
  std::int64_t x = static_cast<std::int64_t>(x0 * kOne), y = static_cast<std::int64_t>(y0 * kOne);
  const std::int64_t endX = static_cast<std::int64_t>(x1 * kOne);
  const std::int64_t endY = static_cast<std::int64_t>(y1 * kOne);
  const std::int64_t stepX = steps > 0 ? (endX - x) / steps : 0;
  const std::int64_t stepY = steps > 0 ? (endY - y) / steps : 0;
  for (int i = 0; i <= steps; ++i) {
    pixels_[(y >> 32) * stride_ + (x >> 32)] = colour;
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
