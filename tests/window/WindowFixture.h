#pragma once
// Helpers for tests that drive the real TForm1: a fresh window per test,
// message boxes recorded instead of shown, dialogs answered ahead of time,
// and the panes read byte for byte.

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <string>
#include <string_view>

#include "EngineFixture.h"
#include "TestFiles.h"
#include "FileDialog.h"
#include "MessageBoxes.h"
#include "PaneEditor.h"
#include "Unit1.h"

namespace windowtest {

inline QString ExamplePath(const char* name) {
  return QStringLiteral(VELLICOR_EXAMPLES_DIR "/") + QString::fromLatin1(name);
}

// The support's file reader and writer, for Qt's file names.
inline std::string ReadBytes(const QString& path) {
  return vellicor::testing::ReadBytes(QFile::encodeName(path).toStdString());
}

inline void WriteBytes(const QString& path, std::string_view bytes) {
  vellicor::testing::WriteBytes(QFile::encodeName(path).toStdString(), bytes);
}

inline std::string Shown(const PaneEditor* pane) { return std::string(pane->Bytes()); }

using vellicor::testing::Crlf;

// Every LF of a text with LF line ends made into CR LF.
inline std::string WithCrlf(std::string_view lfText) {
  std::string text;
  for (const char c : lfText) {
    if (c == '\n') text += '\r';
    text += c;
  }
  return text;
}

// Clicks a button as a user would, so the wiring is exercised too.
inline void Click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

inline void Open(TForm1& form, const QString& path) {
  FileDialog::SetNextFileName(path);
  Click(form.Button1);
}

inline void Save(TForm1& form, const QString& path) {
  FileDialog::SetNextFileName(path);
  Click(form.Button5);
}

// A shown window with message boxes recorded, and a folder for its files.
struct Window {
  Window() {
    MessageBoxes::StartRecording();
    form = std::make_unique<TForm1>();
    form->show();
  }
  QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
  // Writes `bytes` to a file in the folder and opens it.
  void OpenBytes(std::string_view bytes, const char* name = "input.gcode") {
    WriteBytes(Path(name), bytes);
    Open(*form, Path(name));
  }

  QTemporaryDir dir;
  std::unique_ptr<TForm1> form;
};

}  // namespace windowtest

// QCOMPARE on std::string prints the bytes of a mismatch, escaped.
namespace QTest {
template <>
inline char* toString(const std::string& s) {
  return QTest::toPrettyCString(s.data(), static_cast<qsizetype>(s.size()));
}
}  // namespace QTest
