/*
 * Builds each message box and sends it through Present, which either runs it and waits or, once
 * StartRecording was called, stores a description and returns an answer at once. The recorder is
 * one static object, so its flag, list and waiting answer are shared by the whole program.
 */
#include "MessageBoxes.h"

#include <QCoreApplication>
#include <optional>

#include "ErrorBox.h"
#include "WindowTexts.h"
#include "classic/ClassicMessages.h"

namespace {

struct Recorder {
  bool recording = false;
  QList<ShownMessage> shown;
  std::optional<bool> nextAnswer;
};

Recorder& TheRecorder() {
  static Recorder recorder;
  return recorder;
}

}  // namespace

void MessageBoxes::ShowFailure(QWidget* owner, std::string_view message) {
  QMessageBox box(QMessageBox::Critical, ApplicationTitle(QCoreApplication::applicationFilePath()),
                  ErrorBoxText(message), QMessageBox::Ok, owner);
  box.setWindowModality(Qt::ApplicationModal);
  Present(box);
}

void MessageBoxes::ShowG00Error() {
  QMessageBox box(QMessageBox::NoIcon, QString::fromLatin1(window_texts::kG00ErrorCaption),
                  QString::fromLatin1(vellicor::messages::kG00ErrorText), QMessageBox::Ok, nullptr);
  box.setWindowModality(Qt::ApplicationModal);
  Present(box);
}

bool MessageBoxes::AskYesNo(QWidget* owner, const QString& text, const QString& caption) {
  QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No, owner);
  box.setDefaultButton(QMessageBox::No);
  box.setWindowModality(Qt::ApplicationModal);
  // Closing the box with Escape also yields No, hence false.
  return Present(box) == QMessageBox::Yes;
}

void MessageBoxes::StartRecording() {
  Recorder& recorder = TheRecorder();
  recorder.recording = true;
  // Leftovers of an earlier recording are dropped, an unused answer included.
  recorder.shown.clear();
  recorder.nextAnswer.reset();
}

QList<ShownMessage> MessageBoxes::TakeRecorded() {
  QList<ShownMessage> shown;
  // The swap empties the list, but recording goes on.
  shown.swap(TheRecorder().shown);
  return shown;
}

void MessageBoxes::SetNextAnswer(bool yes) { TheRecorder().nextAnswer = yes; }

QMessageBox::StandardButton MessageBoxes::Present(QMessageBox& box) {
  Recorder& recorder = TheRecorder();
  if (!recorder.recording) return static_cast<QMessageBox::StandardButton>(box.exec());

  recorder.shown.append(ShownMessage{box.text(), box.windowTitle(), box.icon(), box.standardButtons(),
                                     box.parentWidget(), box.windowModality()});
  const std::optional<bool> answer = recorder.nextAnswer;
  // Each recorded box uses up the answer, even one with only OK: after SetNextAnswer(true), a
  // ShowFailure followed by AskYesNo gives No.
  recorder.nextAnswer.reset();
  if (box.standardButtons() == QMessageBox::Ok) return QMessageBox::Ok;
  return answer.value_or(false) ? QMessageBox::Yes : QMessageBox::No;
}
