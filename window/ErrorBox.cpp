/*
 * Makes the caption and text of the failure box, with ErrorBoxText building on DisplayText.
 */
#include "ErrorBox.h"

#include <QFileInfo>
#include <QStringDecoder>

QString ApplicationTitle(const QString& executablePath) {
  QString name = QFileInfo(executablePath).fileName();
  const qsizetype dot = name.indexOf(QLatin1Char('.'));
  if (dot >= 0) name.truncate(dot);
  if (name.isEmpty()) return name;
  return name.left(1) + name.mid(1).toLower();
}

QString ErrorBoxText(std::string_view message) {
  QString text = DisplayText(message);
  // The raw last byte decides: "Disk full" gains a ".", "Failed!" does not. The cast keeps bytes
  // above 127 from comparing as negative.
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') text += QLatin1Char('.');
  return text;
}

QString DisplayText(std::string_view bytes) {
  const auto size = static_cast<qsizetype>(bytes.size());
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8.decode(QByteArrayView(bytes.data(), size));
  // One bad sequence makes the whole text Latin-1.
  if (utf8.hasError()) text = QString::fromLatin1(bytes.data(), size);
  return text;
}
