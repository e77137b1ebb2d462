/*
 * Turns a toolpath into cut and travel polylines once, then draws them into an image for the view
 * each paint asks for. The constructor feeds the moves through Runs::Add, which flattens arcs.
 * Paint chooses an antialiased or a single-pixel painter by the number of points, and both pull
 * their lines from PaintRuns, which does the merging and skipping and leaves only the drawing of a
 * line to its caller. Painting changes no member, so one drawing can be painted again and again at
 * different views.
 */
#include "PreviewDrawing.h"

#include <QPainter>
#include <QPen>
#include <QVector>
#include <algorithm>
#include <cmath>

#include "PixelLines.h"
#include "picture/PictureStyle.h"

namespace {

using vellicor::picture::Fit;
using vellicor::picture::Move;
using vellicor::picture::MoveKind;
namespace style = vellicor::picture::style;

QPointF ToQt(const vellicor::picture::Point& p) {
  return {static_cast<double>(p.X), static_cast<double>(p.Y)};
}

// Machine y points up and image y down, hence the minus. With scale 2 and offsets (10, 100), the
// machine point (5, 20) lands at (20, 60).
QPointF OnScreen(QPointF machine, const Fit& view) {
  return {view.OffsetX + view.Scale * machine.x(), view.OffsetY - view.Scale * machine.y()};
}

// Two points closer than this (in pixels, on both axes) are drawn as one.
constexpr double kMergeDistance = 0.75;
// Lines handed to QPainter at once.
constexpr int kBatch = 4096;
constexpr double kTurn = 6.283185307179586;

}  // namespace

// Room for one point per move and a quarter more for run starts and arc points: 1000 moves reserve
// 1250. It is an estimate only; the vector still grows when arcs need more.
void PreviewDrawing::Runs::Reserve(std::size_t moves) {
  points.reserve(points.size() + moves + moves / 4);
}

// Appends one move, sharing its first point with the end of the move before when the two are
// exactly equal; the smallest gap opens a new run. Moves (0,0)-(1,0) and (1,0)-(1,1) make one run
// of three points, and a move from (5,5) after them starts a run at index 3.
void PreviewDrawing::Runs::Add(const Move& move, double chordError) {
  const QPointF from = ToQt(move.From);
  if (points.empty() || points.back().x() != from.x() || points.back().y() != from.y()) {
    runStart.push_back(static_cast<std::uint32_t>(points.size()));
    points.push_back(from);
  }
  const QPointF to = ToQt(move.To);
  if (!move.IsArc()) {
    points.push_back(to);
    return;
  }
  // In double: a picture needs no more, and it is several times faster than
  // the extended functions for a million arcs.
  const QPointF centre = ToQt(move.Centre);
  const QPointF radial = from - centre;
  const double r = std::hypot(radial.x(), radial.y());
  const bool counterclockwise = move.Shape == vellicor::picture::MoveShape::ArcCounterclockwise;
  // Equal ends mean a full circle, which the angles alone would give as zero. Otherwise the
  // difference of the angles is brought to the sign of the direction: from 170 to -170 degrees it
  // is -340, which stays for a clockwise arc and becomes +20 for a counterclockwise one.
  double sweep = kTurn;
  if (move.From != move.To) {
    sweep =
        std::atan2(to.y() - centre.y(), to.x() - centre.x()) - std::atan2(radial.y(), radial.x());
    if (counterclockwise && sweep <= 0) sweep += kTurn;
    if (!counterclockwise && sweep >= 0) sweep -= kTurn;
  } else if (!counterclockwise) {
    sweep = -kTurn;
  }
  // A chord of angle a strays r (1 - cos(a / 2)) ~ r a^2 / 8 from its arc.
  const double step = r > 0 ? std::sqrt(8 * chordError / r) : kTurn;
  // For r = 10 and an error of 0.05 the step is sqrt(0.04) = 0.2, so a quarter turn of 1.571 takes
  // ceil(7.85) = 8 chords. A zero radius gets a single chord. The clamp comes before the cast and
  // bounds the points one arc can add.
  const int chords = static_cast<int>(std::clamp(std::ceil(std::fabs(sweep) / step), 1.0, 720.0));
  // Each chord turns the radius by the same angle: a rotation, not a sine
  // and a cosine per point.
  const double c = std::cos(sweep / chords), s = std::sin(sweep / chords);
  double x = radial.x(), y = radial.y();
  // Adds the inner points only, so a single chord adds none here.
  for (int i = 1; i < chords; ++i) {
    const double turnedX = x * c - y * s;
    y = x * s + y * c;
    x = turnedX;
    points.push_back(QPointF(centre.x() + x, centre.y() + y));
  }
  // The given end, not the rotated one: rounding in the rotation would otherwise defeat the exact
  // comparison by which the next move joins this run.
  points.push_back(to);
}

double PreviewDrawing::ChordErrorFor(const vellicor::picture::Toolpath& before,
                                     const vellicor::picture::Toolpath& after) {
  // In double and over the ends only: a quick pass, since arcs change the
  // extent by no more than their radius.
  double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
  for (const auto* toolpath : {&before, &after}) {
    for (const Move& move : toolpath->Moves()) {
      for (const auto* p : {&move.From, &move.To}) {
        const double x = static_cast<double>(p->X), y = static_cast<double>(p->Y);
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
      }
    }
  }
  // Ends spanning 200 by 100 give 200 / 20000 = 0.01. Without moves the extent is minus infinity,
  // and with all ends at one point it is 0; both take the fixed fallback, so the result stays
  // positive.
  const double extent = std::max(maxX - minX, maxY - minY);
  return extent > 0 && std::isfinite(extent) ? extent / 20000 : 1e-6;
}

PreviewDrawing::PreviewDrawing(const vellicor::picture::Toolpath& toolpath, double chordError) {
  // The cuts are counted first so that each set of runs reserves for its own moves.
  std::size_t cuts = 0;
  for (const Move& move : toolpath.Moves()) cuts += move.Kind == MoveKind::Cut;
  cut_.Reserve(cuts);
  travel_.Reserve(toolpath.Moves().size() - cuts);
  for (const Move& move : toolpath.Moves()) {
    (move.Kind == MoveKind::Cut ? cut_ : travel_).Add(move, chordError);
  }
  // A closing entry gives the last run an end as well. A kind without moves then holds the single
  // entry 0, which PaintRuns reads as no runs.
  for (Runs* runs : {&cut_, &travel_}) {
    runs->runStart.push_back(static_cast<std::uint32_t>(runs->points.size()));
  }
  starts_.reserve(toolpath.StrokeStarts().size());
  for (const auto& start : toolpath.StrokeStarts()) starts_.push_back(ToQt(start));

  double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
  for (const auto* points : {&cut_.points, &travel_.points, &starts_}) {
    for (const QPointF& p : *points) {
      minX = std::min(minX, p.x());
      maxX = std::max(maxX, p.x());
      minY = std::min(minY, p.y());
      maxY = std::max(maxY, p.y());
    }
  }
  // Without a single point the minimum stays above the maximum, and the bounds keep their default
  // value.
  if (minX <= maxX) bounds_ = {minX, minY, maxX, maxY, false};
}

// Only starts whose centre lies on the image count, so the dots are sized for the current view and
// not for the whole drawing. This is a pass over all starts at each paint.
double PreviewDrawing::StartDiameter(const QRectF& area, const Fit& view) const {
  std::size_t visible = 0;
  for (const QPointF& start : starts_) visible += area.contains(OnScreen(start, view));
  return style::StartDiameter(area.width() * area.height(), static_cast<double>(visible), 1.5);
}

// Walks each run and compares a point with the end of the last line, not with the point before it,
// so tiny steps add up instead of vanishing. Points at x = 0, 0.3, 0.6 and 0.9 on one row give one
// line from 0 to 0.9. The last point of a run is never merged away, so the run ends where it
// should and a very short one still leaves a mark.
template <typename DrawLine>
std::size_t PreviewDrawing::PaintRuns(const Runs& runs, const QRectF& area, const Fit& view,
                                      DrawLine&& drawLine) {
  // One pixel of slack on each side, since a line just off the image can still touch its edge.
  const double left = area.left() - 1, right = area.right() + 1;
  const double top = area.top() - 1, bottom = area.bottom() + 1;
  std::size_t drawn = 0;
  for (std::size_t run = 0; run + 1 < runs.runStart.size(); ++run) {
    const std::uint32_t first = runs.runStart[run], end = runs.runStart[run + 1];
    const auto onScreen = [&](std::uint32_t i) { return OnScreen(runs.points[i], view); };
    QPointF last = onScreen(first);
    for (std::uint32_t i = first + 1; i < end; ++i) {
      const QPointF next = onScreen(i);
      if (i + 1 < end && std::fabs(next.x() - last.x()) < kMergeDistance &&
          std::fabs(next.y() - last.y()) < kMergeDistance) {
        continue;  // merged into the line to a later point
      }
      // Skips a line only when both ends lie beyond the same side. One that passes outside a
      // corner can still get through, and the painter clips it.
      const bool outside =
          (last.x() < left && next.x() < left) || (last.x() > right && next.x() > right) ||
          (last.y() < top && next.y() < top) || (last.y() > bottom && next.y() > bottom);
      if (!outside) {
        drawLine(last, next);
        ++drawn;
      }
      // Also after a skipped line, so that the next one starts from its true neighbour.
      last = next;
    }
  }
  return drawn;
}

std::size_t PreviewDrawing::PaintFine(QImage& image, const Fit& view, QColor travelColour) const {
  const QRectF area(QPointF(0, 0), image.deviceIndependentSize());
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  QPen pen{QColor::fromRgb(style::kCutColour)};
  pen.setCosmetic(true);
  pen.setCapStyle(Qt::RoundCap);
  QVector<QLineF> batch;
  const auto add = [&](QPointF a, QPointF b) {
    batch.append(QLineF(a, b));
    if (batch.size() == kBatch) {
      painter.drawLines(batch);
      batch.clear();
    }
  };
  std::size_t drawn = 0;
  // Travel below the cuts: where travel is dense, the work stays visible.
  for (const auto& [runs, colour, width] :
       {std::tuple{&travel_, travelColour, style::kTravelWidth},
        std::tuple{&cut_, QColor::fromRgb(style::kCutColour), style::kCutWidth}}) {
    pen.setColor(colour);
    pen.setWidthF(width);
    painter.setPen(pen);
    drawn += PaintRuns(*runs, area, view, add);
    // The rest of the batch must go out before the pen changes, or the last travel lines would
    // take the colour and width of the cuts.
    painter.drawLines(batch);
    batch.clear();
  }
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor::fromRgb(style::kStartColour));
  const double radius = StartDiameter(area, view) / 2;
  for (const QPointF& start : starts_) {
    if (radius == 0) break;
    painter.drawEllipse(OnScreen(start, view), radius, radius);
  }
  return drawn;
}

std::size_t PreviewDrawing::PaintFast(QImage& image, const Fit& view, QColor travelColour) const {
  const QRectF area(QPointF(0, 0), image.deviceIndependentSize());
  PixelLines pixels(image);
  std::size_t drawn = 0;
  for (const auto& [runs, colour] :
       {std::pair{&travel_, travelColour}, std::pair{&cut_, QColor::fromRgb(style::kCutColour)}}) {
    const QRgb rgb = colour.rgb();
    drawn += PaintRuns(*runs, area, view, [&](QPointF a, QPointF b) { pixels.Line(a, b, rgb); });
  }
  const QRgb start = QColor::fromRgb(style::kStartColour).rgb();
  // Square dots look as large as round ones a pixel wider.
  const double diameter = StartDiameter(area, view) - 1;
  for (const QPointF& at : starts_) {
    // With no start in view the diameter is 0 - 1 = -1, so this covers that case as well as dots
    // too small to draw.
    if (diameter <= 0) break;
    pixels.Dot(OnScreen(at, view), diameter, start);
  }
  return drawn;
}

std::size_t PreviewDrawing::Paint(QImage& image, const Fit& view, QColor travelColour) const {
  return PaintedFine() ? PaintFine(image, view, travelColour)
                       : PaintFast(image, view, travelColour);
}
