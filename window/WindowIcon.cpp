/*
 * Paints the icon in code at a requested pixel size, then gathers three such renderings into one
 * QIcon.
 */
#include "WindowIcon.h"

#include <QPainter>
#include <QPixmap>

QImage WindowIconImage(int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  // At size 64 the factor is 2, so the 1.5-wide outline becomes 3 pixels; the double divisor keeps
  // 16 / 32 from truncating to 0.
  painter.scale(size / 32.0, size / 32.0);
  painter.setBrush(QColor(0xF4, 0xF1, 0xE8));
  painter.setPen(QPen(QColor(0x40, 0x40, 0x40), 1.5));
  painter.drawRoundedRect(QRectF(1.5, 1.5, 29, 29), 4, 4);
  // Two strokes joined by a short dashed rapid move.
  painter.setPen(QPen(QColor(0x1F, 0x5F, 0xAF), 2.5, Qt::SolidLine, Qt::RoundCap));
  painter.drawPolyline(QPolygonF({{6, 24}, {11, 9}, {15, 20}}));
  painter.drawPolyline(QPolygonF({{19, 12}, {26, 12}, {26, 25}}));
  painter.setPen(QPen(QColor(0xC0, 0x30, 0x30), 1.5, Qt::DashLine));
  painter.drawLine(QPointF(15, 20), QPointF(19, 12));
  // Detaches the painter while the image still exists, before it is handed back.
  painter.end();
  return image;
}

QIcon WindowIcon() {
  QIcon icon;
  for (const int size : {16, 32, 64}) {
    icon.addPixmap(QPixmap::fromImage(WindowIconImage(size)));
  }
  return icon;
}
