#pragma once
// The main window: the one window through which a user opens a G-code file,
// optimizes it whole or step by step while the input, the record being
// collected and the output are shown side by side, finishes it and saves it.
//
// TForm1 owns the engine's workspace for the whole run of the program. The
// workspace's panes and fields are the truth; the controls show them. Each
// handler runs one command: it first hands what the user typed into the
// controls to the workspace, then calls one engine operation (or Open or
// Save), then shows the workspace again. A failure ends the command where it
// happened, nothing is rolled back, and its message is shown in a box: any
// std::exception, running out of memory included, so the panes are never lost.

#include <QString>
#include <QWidget>
#include <vector>

#include "FieldBinding.h"
#include "PaneBinding.h"
#include "classic/Workspace.h"

class PaneEditor;
class QLabel;
class QLineEdit;
class QPushButton;

class TForm1 : public QWidget {
  Q_OBJECT

 public:
  explicit TForm1(QWidget* parent = nullptr);

  // The controls, in the order the window creates them, which is also the
  // tab order (the label takes no focus). memo4 is the output pane; its
  // object name, like every other one, is the control's name: "Memo4".
  PaneEditor* RichEdit1;  // input
  QPushButton* Button1;   // Open
  PaneEditor* Memo1;      // file-name box
  QPushButton* Button2;   // Execute optimization
  QPushButton* Button3;   // Step by step
  QLabel* Label2;         // caption of the Z-up field
  QLineEdit* Edit1;       // hidden: the current line as read
  QLineEdit* Edit2;       // hidden: the current line, printable characters only
  QLineEdit* Edit3;       // the Z-up text
  PaneEditor* Memo3;      // record buffer
  QPushButton* Button4;   // Clear and finish
  QPushButton* Button5;   // Save
  PaneEditor* memo4;      // output

  // The workspace as the last command left it, for tests and benchmarks.
  const vellicor::Workspace& Engine() const { return ws_; }

 public slots:
  void FormCreate();
  void Button1Click();  // Open
  void Button2Click();  // Execute optimization
  void Button3Click();  // Step by step
  void Button4Click();  // Clear and finish
  void Button5Click();  // Save

 private:
  void CreateControls();
  void BindControls();
  template <typename Command>
  void RunCommand(Command command);
  void TakeTypedText();
  void ShowWorkspace();
  bool MayReplace(const QString& fileName);

  vellicor::Workspace ws_;
  std::vector<PaneBinding> panes_;
  std::vector<FieldBinding> fields_;
  QString lastOpenName_;  // the name of the last confirmed Open, offered by the next
  QString lastSaveName_;
};

extern TForm1* Form1;
