#pragma once
// Every message box of the window is built here and then either shown or,
// while a test records them, described and answered without blocking.

#include <QList>
#include <QMessageBox>
#include <QString>
#include <string_view>

class QWidget;

// What a box would have shown, and how.
struct ShownMessage {
  QString text;
  QString caption;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons buttons;
  QWidget* owner = nullptr;
  Qt::WindowModality modality = Qt::NonModal;
};

class MessageBoxes {
 public:
  // A failure that ended a command: error icon, OK, owned by `owner`; the
  // message as ErrorBoxText makes it, the application title as caption.
  static void ShowFailure(QWidget* owner, std::string_view message);

  // The G00 error: no icon, OK only, owned by no window. It is modal for the
  // whole application, so no other command can start while a step waits
  // for it to close.
  static void ShowG00Error();

  // Yes or No, No being the default.
  static bool AskYesNo(QWidget* owner, const QString& text, const QString& caption);

  // For tests: from now on boxes are recorded instead of shown, and a
  // question takes the answer given here (No when none is given).
  static void StartRecording();
  static QList<ShownMessage> TakeRecorded();
  static void SetNextAnswer(bool yes);

 private:
  static QMessageBox::StandardButton Present(QMessageBox& box);
};
