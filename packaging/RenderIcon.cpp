// Writes the window's icon as PNG files in the layout of a freedesktop icon
// theme, so that the installed icon is the one the window draws:
//   render_icon DIR SIZE...   writes DIR/SIZExSIZE/apps/vellicor.png
// Exits with 1 and a message when a file cannot be written. Painting on an
// image needs no application object and no platform plugin.

#include <QDir>
#include <QImage>
#include <QString>
#include <cstdio>

#include "WindowIcon.h"

int main(int argc, char* argv[]) {
  if (argc < 3) {
    std::fputs("usage: render_icon DIR SIZE...\n", stderr);
    return 2;
  }
  const QString root = QString::fromLocal8Bit(argv[1]);
  for (int i = 2; i < argc; ++i) {
    bool isNumber = false;
    const int size = QString::fromLocal8Bit(argv[i]).toInt(&isNumber);
    if (!isNumber || size < 1) {
      std::fprintf(stderr, "render_icon: '%s' is not a size in pixels\n", argv[i]);
      return 2;
    }
    const QString folder = QStringLiteral("%1/%2x%2/apps").arg(root).arg(size);
    const QString file = folder + QStringLiteral("/vellicor.png");
    if (!QDir().mkpath(folder) || !WindowIconImage(size).save(file, "PNG")) {
      std::fprintf(stderr, "render_icon: cannot write %s\n", qPrintable(file));
      return 1;
    }
  }
  return 0;
}
