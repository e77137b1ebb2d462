#include "PreviewDrawing.h"

#include <QPen>
#include <QVector>
#include <algorithm>
#include <cmath>

#include "picture/ArcGeometry.h"
#include "picture/PictureStyle.h"

namespace {

using vellicor::Extended;
using vellicor::picture::Fit;
using vellicor::picture::Move;
using vellicor::picture::MoveKind;
namespace style = vellicor::picture::style;

QPointF ToQt(const vellicor::picture::Point& p) {
  return {static_cast<double>(p.X), static_cast<double>(p.Y)};
}

// Lines handed to the painter at once: few calls, bounded memory.
constexpr int kBatch = 8192;
// Below this many lines the drawing is painted antialiased and wide.
constexpr std::size_t kFineDrawing = 20000;
// Two points closer than this (in pixels, on both axes) are drawn as one.
constexpr double kMergeDistance = 0.75;

}  // namespace

void PreviewDrawing::Runs::Add(const Move& move, double chordError) {
  const QPointF from = ToQt(move.From);
  if (points.empty() || points.back() != from) {
    runStart.push_back(static_cast<std::uint32_t>(points.size()));
    points.push_back(from);
  }
  if (!move.IsArc()) {
    points.push_back(ToQt(move.To));
    return;
  }
  const Extended radius = vellicor::picture::ArcRadius(move);
  const Extended sweep = vellicor::picture::ArcSweep(move);
  // A chord of angle a strays r (1 - cos(a / 2)) ~ r a^2 / 8 from its arc.
  const double r = static_cast<double>(radius);
  const double step = r > 0 ? std::sqrt(8 * chordError / r) : 1.0;
  const int chords = static_cast<int>(
      std::clamp(std::ceil(std::fabs(static_cast<double>(sweep)) / step), 1.0, 720.0));
  const double startAngle =
      std::atan2(static_cast<double>(move.From.Y - move.Centre.Y),
                 static_cast<double>(move.From.X - move.Centre.X));
  const QPointF centre = ToQt(move.Centre);
  for (int i = 1; i < chords; ++i) {
    const double angle = startAngle + static_cast<double>(sweep) * i / chords;
    points.push_back(centre + QPointF(r * std::cos(angle), r * std::sin(angle)));
  }
  points.push_back(ToQt(move.To));
}

PreviewDrawing::PreviewDrawing(const vellicor::picture::Toolpath& toolpath,
                               const vellicor::picture::Bounds& bounds) {
  const double extent = static_cast<double>(std::max(bounds.Width(), bounds.Height()));
  const double chordError = extent > 0 ? extent / 20000 : 1e-6;
  for (const Move& move : toolpath.Moves()) {
    (move.Kind == MoveKind::Cut ? cut_ : travel_).Add(move, chordError);
  }
  for (Runs* runs : {&cut_, &travel_}) {
    runs->runStart.push_back(static_cast<std::uint32_t>(runs->points.size()));
  }
  starts_.reserve(toolpath.StrokeStarts().size());
  for (const auto& start : toolpath.StrokeStarts()) starts_.push_back(ToQt(start));
}

std::size_t PreviewDrawing::PaintRuns(QPainter& painter, const Runs& runs, const QRectF& area,
                                      const Fit& view) {
  const double left = area.left() - 1, right = area.right() + 1;
  const double top = area.top() - 1, bottom = area.bottom() + 1;
  QVector<QLineF> batch;
  batch.reserve(kBatch);
  std::size_t drawn = 0;
  const auto flush = [&] {
    painter.drawLines(batch);
    drawn += static_cast<std::size_t>(batch.size());
    batch.clear();
  };
  for (std::size_t run = 0; run + 1 < runs.runStart.size(); ++run) {
    const std::uint32_t first = runs.runStart[run], end = runs.runStart[run + 1];
    const auto onScreen = [&](std::uint32_t i) {
      const QPointF& p = runs.points[i];
      return QPointF(view.OffsetX + view.Scale * p.x(), view.OffsetY - view.Scale * p.y());
    };
    QPointF last = onScreen(first);
    for (std::uint32_t i = first + 1; i < end; ++i) {
      const QPointF next = onScreen(i);
      if (i + 1 < end && std::fabs(next.x() - last.x()) < kMergeDistance &&
          std::fabs(next.y() - last.y()) < kMergeDistance) {
        continue;  // merged into the line to a later point
      }
      const bool outside = (last.x() < left && next.x() < left) ||
                           (last.x() > right && next.x() > right) ||
                           (last.y() < top && next.y() < top) ||
                           (last.y() > bottom && next.y() > bottom);
      if (!outside) {
        batch.append(QLineF(last, next));
        if (batch.size() == kBatch) flush();
      }
      last = next;
    }
  }
  if (!batch.isEmpty()) flush();
  return drawn;
}

std::size_t PreviewDrawing::Paint(QPainter& painter, const QRectF& area, const Fit& view,
                                  QColor travelColour) const {
  const bool fine = Points() < kFineDrawing;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, fine);
  QPen cut{QColor::fromRgb(style::kCutColour)};
  cut.setCosmetic(true);
  cut.setWidthF(fine ? style::kCutWidth : 0);
  cut.setCapStyle(Qt::RoundCap);
  QPen travel = cut;
  travel.setColor(travelColour);
  travel.setWidthF(fine ? style::kTravelWidth : 0);
  painter.setPen(cut);
  std::size_t drawn = PaintRuns(painter, cut_, area, view);
  painter.setPen(travel);
  drawn += PaintRuns(painter, travel_, area, view);

  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor::fromRgb(style::kStartColour));
  const double radius = style::kStartDiameter / 2;
  for (const QPointF& start : starts_) {
    const QPointF at(view.OffsetX + view.Scale * start.x(), view.OffsetY - view.Scale * start.y());
    if (!area.adjusted(-radius, -radius, radius, radius).contains(at)) continue;
    if (fine) {
      painter.drawEllipse(at, radius, radius);
    } else {
      painter.drawRect(QRectF(at.x() - radius, at.y() - radius, 2 * radius, 2 * radius));
    }
  }
  painter.restore();
  return drawn;
}
