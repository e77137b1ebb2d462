/*
 * Gets a file name either from an answer set beforehand or from a modal QFileDialog. Both public
 * getters first call TakeNextFileName, which notes the start values and takes any waiting answer;
 * only without one does Ask open a dialog. The answer and the notes live in one Answers object
 * shared by the whole program.
 */
#include "FileDialog.h"

#include <QFileDialog>

namespace {

struct Answers {
  // An empty optional means no answer is waiting, while an optional holding an empty string is a
  // cancel.
  std::optional<QString> next;
  QString lastStartName;
  QString lastStartFolder;
};

Answers& TheAnswers() {
  static Answers answers;
  return answers;
}

QString Ask(QWidget* parent, QFileDialog::AcceptMode mode, const QString& startName,
            const QString& startFolder) {
  QFileDialog dialog(parent);
  if (!startFolder.isEmpty()) dialog.setDirectory(startFolder);
  dialog.setAcceptMode(mode);
  dialog.setFileMode(QFileDialog::AnyFile);
  if (mode == QFileDialog::AcceptSave) dialog.setOption(QFileDialog::DontConfirmOverwrite);
  if (!startName.isEmpty()) dialog.selectFile(startName);
  if (dialog.exec() != QDialog::Accepted) return {};
  // value(0) gives an empty string if the list is empty.
  return dialog.selectedFiles().value(0);
}

}  // namespace

QString FileDialog::GetOpenFileName(QWidget* parent, const QString& startName,
                                   const QString& startFolder) {
  if (auto answer = TakeNextFileName(startName, startFolder)) return *answer;
  return Ask(parent, QFileDialog::AcceptOpen, startName, startFolder);
}

QString FileDialog::GetSaveFileName(QWidget* parent, const QString& startName,
                                   const QString& startFolder) {
  if (auto answer = TakeNextFileName(startName, startFolder)) return *answer;
  return Ask(parent, QFileDialog::AcceptSave, startName, startFolder);
}

void FileDialog::SetNextFileName(const QString& name) { TheAnswers().next = name; }

QString FileDialog::LastStartName() { return TheAnswers().lastStartName; }

QString FileDialog::LastStartFolder() { return TheAnswers().lastStartFolder; }

std::optional<QString> FileDialog::TakeNextFileName(const QString& startName,
                                                    const QString& startFolder) {
  Answers& answers = TheAnswers();
  answers.lastStartName = startName;
  answers.lastStartFolder = startFolder;
  std::optional<QString> next;
  // The swap leaves nullopt behind, so an answer serves one dialog and the one after it opens
  // normally.
  next.swap(answers.next);
  return next;
}
