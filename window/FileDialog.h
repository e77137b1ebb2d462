#pragma once
// The Open and Save dialogs: the system's own, with its own titles, no
// filter and no default extension; they start in the given folder (the last
// one used, when known) and the name field starts with the given name. An
// empty result means the user cancelled.
//
// Tests answer the next dialog ahead of time with SetNextFileName, and then
// no dialog opens.

#include <optional>

#include <QString>

class QWidget;

class FileDialog {
 public:
  // Any name may be typed, also one of a file that does not exist: opening
  // it then fails with the message that names it.
  static QString GetOpenFileName(QWidget* parent, const QString& startName,
                                 const QString& startFolder = {});
  // Does not ask before replacing a file; the Save command asks itself.
  static QString GetSaveFileName(QWidget* parent, const QString& startName,
                                 const QString& startFolder = {});

  // The next dialog returns `name` without opening; an empty name cancels.
  static void SetNextFileName(const QString& name);
  // The name the last dialog (answered or not) was given to start with.
  static QString LastStartName();
  // The folder the last dialog was given to start in.
  static QString LastStartFolder();

 private:
  static std::optional<QString> TakeNextFileName(const QString& startName,
                                                 const QString& startFolder);
};
