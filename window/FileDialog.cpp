#include "FileDialog.h"

#include <QFileDialog>

namespace {

struct Answers {
  std::optional<QString> next;
  QString lastStartName;
};

Answers& TheAnswers() {
  static Answers answers;
  return answers;
}

QString Ask(QWidget* parent, QFileDialog::AcceptMode mode, const QString& startName) {
  QFileDialog dialog(parent);
  dialog.setAcceptMode(mode);
  dialog.setFileMode(QFileDialog::AnyFile);
  if (mode == QFileDialog::AcceptSave) dialog.setOption(QFileDialog::DontConfirmOverwrite);
  if (!startName.isEmpty()) dialog.selectFile(startName);
  if (dialog.exec() != QDialog::Accepted) return {};
  return dialog.selectedFiles().value(0);
}

}  // namespace

QString FileDialog::GetOpenFileName(QWidget* parent, const QString& startName) {
  if (auto answer = TakeNextFileName(startName)) return *answer;
  return Ask(parent, QFileDialog::AcceptOpen, startName);
}

QString FileDialog::GetSaveFileName(QWidget* parent, const QString& startName) {
  if (auto answer = TakeNextFileName(startName)) return *answer;
  return Ask(parent, QFileDialog::AcceptSave, startName);
}

void FileDialog::SetNextFileName(const QString& name) { TheAnswers().next = name; }

QString FileDialog::LastStartName() { return TheAnswers().lastStartName; }

std::optional<QString> FileDialog::TakeNextFileName(const QString& startName) {
  Answers& answers = TheAnswers();
  answers.lastStartName = startName;
  std::optional<QString> next;
  next.swap(answers.next);
  return next;
}
