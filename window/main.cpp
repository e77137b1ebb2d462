// Start-up: the application, the main window, and the message loop until the
// window is closed. Closing asks nothing and saves nothing. `vellicor FILE`
// opens FILE as the Open button would, once the window is up.

#include <QApplication>
#include <cstdio>

#include "core/ExtendedPrecision.h"
#include "Unit1.h"

namespace {

// Without a display the platform plugin aborts with a page of diagnostics;
// one line says what is wrong. A platform chosen explicitly (offscreen, vnc)
// needs no display.
bool HasDisplay() {
  return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY") ||
         !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

}  // namespace

int main(int argc, char* argv[]) {
  if (!HasDisplay()) {
    std::fputs("vellicor: no display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY is set)\n",
               stderr);
    return 1;
  }
  QApplication app(argc, argv);
  TForm1 form;
  Form1 = &form;
  form.show();
  // After the platform plugin and the graphics libraries are loaded, which
  // may have changed the x87 precision on Windows.
  vellicor::EnsureExtendedPrecision();
  const QStringList arguments = QApplication::arguments();
  if (arguments.size() > 1) form.OpenPath(arguments.at(1));
  const int status = QApplication::exec();
  Form1 = nullptr;
  return status;
}
