// Renders a picture for the README into the PNG file named by its last
// argument; the first names which one:
//   classic  the window after optimizing the drawing (Open, Execute
//            optimization, Clear and finish);
//   gcode    the window in the G-code mode after optimizing an example;
//   preview  the Preview opened from the window after that, showing the
//            order after.
// scripts/screenshot runs it under a virtual X display. The file-name box
// shows "~/drawings/NAME", not the folder of the machine that renders: the
// example is copied into a temporary folder, below a folder named "~", and
// opened by that relative name. The window's remembered choices go to a
// temporary folder too, never the user's.

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPixmap>
#include <QSettings>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>

#include "FileDialog.h"
#include "MessageBoxes.h"
#include "PreviewWindow.h"
#include "Unit1.h"

namespace {

// Lets the windows be mapped and painted.
void Settle() {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < 1000) QApplication::processEvents(QEventLoop::AllEvents, 50);
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  const bool known = argc == 3 && (std::strcmp(argv[1], "classic") == 0 ||
                                   std::strcmp(argv[1], "gcode") == 0 ||
                                   std::strcmp(argv[1], "preview") == 0);
  if (!known) {
    std::fputs("usage: window_screenshot classic|gcode|preview OUTPUT.png\n", stderr);
    return 2;
  }
  const bool classic = std::strcmp(argv[1], "classic") == 0;
  const char* example = classic ? "drawing.gcode" : "router-arcs.gcode";
  const QString output = QFileInfo(QString::fromLocal8Bit(argv[2])).absoluteFilePath();
  const QString shownName = QStringLiteral("~/drawings/") + QString::fromLatin1(example);
  QTemporaryDir home;
  QTemporaryDir settings;
  if (!home.isValid() || !settings.isValid() ||
      !QDir(home.path()).mkpath(QStringLiteral("~/drawings")) ||
      !QFile::copy(QStringLiteral(VELLICOR_EXAMPLES_DIR "/") + QString::fromLatin1(example),
                   home.filePath(shownName)) ||
      !QDir::setCurrent(home.path())) {
    std::fputs("window_screenshot: cannot prepare the example's folder\n", stderr);
    return 1;
  }
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());

  MessageBoxes::StartRecording();
  TForm1 form;
  form.show();
  if (!classic) form.ModeBox->setCurrentIndex(1);
  FileDialog::SetNextFileName(shownName);
  form.Button1Click();
  form.Button2Click();
  form.Button4Click();
  QWidget* shot = &form;
  if (std::strcmp(argv[1], "preview") == 0) {
    form.PreviewClick();
    if (form.Preview() == nullptr) return 1;
    form.Preview()->resize(900, 640);
    Settle();
    form.Preview()->FitButton()->click();
    form.Preview()->AfterButton()->click();
    shot = form.Preview();
  }
  Settle();

  if (!MessageBoxes::TakeRecorded().isEmpty()) {
    std::fputs("window_screenshot: a command showed a message box\n", stderr);
    return 1;
  }
  if (!shot->grab().save(output, "PNG")) {
    std::fprintf(stderr, "window_screenshot: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
