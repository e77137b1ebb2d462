#include "PaneEditor.h"

#include <QFont>
#include <QKeyEvent>

namespace {

constexpr int kMarginCount = 5;

}  // namespace

// Brackets a change the program makes: nothing of it can be undone, and the
// text counts as shown afterwards. No change notice goes out meanwhile: for
// each one the editor would copy the inserted text twice (once as a QString
// for accessibility), which for a loaded file is most of the cost of showing it.
class PaneEditor::ProgramEdit {
 public:
  explicit ProgramEdit(PaneEditor& editor)
      : editor_(editor), eventMask_(static_cast<unsigned long>(editor.SendScintilla(SCI_GETMODEVENTMASK))) {
    editor_.SendScintilla(SCI_SETMODEVENTMASK, 0UL);
    editor_.SendScintilla(SCI_SETUNDOCOLLECTION, 0UL);
  }
  ~ProgramEdit() {
    editor_.SendScintilla(SCI_EMPTYUNDOBUFFER);
    editor_.SendScintilla(SCI_SETUNDOCOLLECTION, 1UL);
    editor_.SendScintilla(SCI_SETMODEVENTMASK, eventMask_);
    editor_.MarkShown();
  }
  ProgramEdit(const ProgramEdit&) = delete;
  ProgramEdit& operator=(const ProgramEdit&) = delete;

 private:
  PaneEditor& editor_;
  unsigned long eventMask_;
};

PaneEditor::PaneEditor(QWidget* parent) : QsciScintilla(parent) {
  setUtf8(false);
  SendScintilla(SCI_SETCODEPAGE, 0UL);
  setEolMode(EolWindows);
  setEolVisibility(false);
  setWrapMode(WrapNone);
  SendScintilla(SCI_SETPASTECONVERTENDINGS, 1UL);
  for (int margin = 0; margin < kMarginCount; ++margin) setMarginWidth(margin, 0);
  setCaretLineVisible(false);
  // The width of the widest line is found as lines are shown, so a long
  // file is not measured up front.
  SendScintilla(SCI_SETSCROLLWIDTH, 1UL);
  SendScintilla(SCI_SETSCROLLWIDTHTRACKING, 1UL);
  MarkShown();
}

std::string_view PaneEditor::Bytes() const {
  const auto length = static_cast<std::size_t>(SendScintilla(SCI_GETLENGTH));
  if (length == 0) return {};
  // The document's own buffer, made contiguous: no copy, no conversion.
  const auto* data = static_cast<const char*>(SendScintillaPtrResult(SCI_GETCHARACTERPOINTER));
  return {data, length};
}

void PaneEditor::ShowBytes(std::string_view bytes) {
  ProgramEdit edit(*this);
  SendScintilla(SCI_CLEARALL);
  if (!bytes.empty()) SendScintilla(SCI_APPENDTEXT, static_cast<uintptr_t>(bytes.size()), bytes.data());
  SendScintilla(SCI_GOTOPOS, 0UL);
}

void PaneEditor::AppendBytes(std::string_view bytes) {
  if (bytes.empty()) return;
  ProgramEdit edit(*this);
  SendScintilla(SCI_APPENDTEXT, static_cast<uintptr_t>(bytes.size()), bytes.data());
}

void PaneEditor::DropFront(std::size_t count) {
  if (count == 0) return;
  ProgramEdit edit(*this);
  SendScintilla(SCI_DELETERANGE, 0UL, static_cast<long>(count));
}

bool PaneEditor::TypedSinceShown() const { return SendScintilla(SCI_GETMODIFY) != 0; }

void PaneEditor::MarkShown() { SendScintilla(SCI_SETSAVEPOINT); }

void PaneEditor::ScrollToEnd() { SendScintilla(SCI_DOCUMENTEND); }

void PaneEditor::SetPaneFont(const QFont& font) {
  // Without a lexer every style takes the default style's font.
  setFont(font);
  SendScintilla(SCI_STYLECLEARALL);
}

void PaneEditor::SetScrollBars(bool shown) {
  const Qt::ScrollBarPolicy policy = shown ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
  setHorizontalScrollBarPolicy(policy);
  setVerticalScrollBarPolicy(policy);
  SendScintilla(SCI_SETHSCROLLBAR, shown ? 1UL : 0UL);
  SendScintilla(SCI_SETVSCROLLBAR, shown ? 1UL : 0UL);
}

void PaneEditor::keyPressEvent(QKeyEvent* event) {
  const bool plainTab = (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) &&
                        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
  if (plainTab) {
    QWidget::focusNextPrevChild(event->key() == Qt::Key_Tab);
    return;
  }
  QsciScintilla::keyPressEvent(event);
}
