// Renders the window after optimizing the example (Open, Execute
// optimization, Clear and finish) into the PNG file named by its argument.
// scripts/screenshot runs it under a virtual X display. The file-name box
// shows "~/drawings/drawing.gcode", not the folder of the machine that
// renders: the example is copied into a temporary folder, below a folder
// named "~", and opened by that relative name.

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPixmap>
#include <QTemporaryDir>
#include <cstdio>

#include "FileDialog.h"
#include "MessageBoxes.h"
#include "Unit1.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  if (argc != 2) {
    std::fputs("usage: window_screenshot OUTPUT.png\n", stderr);
    return 2;
  }
  const QString output = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
  const QString shownName = QStringLiteral("~/drawings/drawing.gcode");
  QTemporaryDir home;
  if (!home.isValid() || !QDir(home.path()).mkpath(QStringLiteral("~/drawings")) ||
      !QFile::copy(QStringLiteral(VELLICOR_EXAMPLES_DIR "/drawing.gcode"), home.filePath(shownName)) ||
      !QDir::setCurrent(home.path())) {
    std::fputs("window_screenshot: cannot prepare the example's folder\n", stderr);
    return 1;
  }

  MessageBoxes::StartRecording();
  TForm1 form;
  form.show();
  FileDialog::SetNextFileName(shownName);
  form.Button1Click();
  form.Button2Click();
  form.Button4Click();

  // Let the window be mapped and painted.
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < 1000) QApplication::processEvents(QEventLoop::AllEvents, 50);

  if (!MessageBoxes::TakeRecorded().isEmpty()) {
    std::fputs("window_screenshot: a command showed a message box\n", stderr);
    return 1;
  }
  if (!form.grab().save(output, "PNG")) {
    std::fprintf(stderr, "window_screenshot: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
