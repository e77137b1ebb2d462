#pragma once
// A multi-line pane as the window shows it: a Scintilla editor that holds
// 8-bit text byte for byte. It runs in single-byte mode (code page 0, so no
// byte is decoded, re-encoded or dropped) and types CR LF for a line break.
// Like the other controls, Tab moves the focus instead of inserting a tab.
//
// A Scintilla document copes with files of a million lines, where a
// QPlainTextEdit takes seconds to show them.

#include <Qsci/qsciscintilla.h>

#include <cstddef>
#include <string_view>

class QFont;

class PaneEditor : public QsciScintilla {
  Q_OBJECT

 public:
  explicit PaneEditor(QWidget* parent);

  // The whole text, NUL bytes included. Valid until the text changes.
  std::string_view Bytes() const;

  // Changes made here are the program's, not the user's: they leave nothing
  // to undo and do not count as typing (see TypedSinceShown).
  void ShowBytes(std::string_view bytes);
  void AppendBytes(std::string_view bytes);
  void DropFront(std::size_t count);

  // Whether the user changed the text since the program last did.
  bool TypedSinceShown() const;
  // What the user typed has been taken over; the text counts as shown.
  void MarkShown();

  void ScrollToEnd();
  void SetPaneFont(const QFont& font);
  void SetScrollBars(bool shown);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  class ProgramEdit;
};
