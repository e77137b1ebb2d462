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
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "FieldBinding.h"
#include "GcodeSession.h"
#include "PaneBinding.h"
#include "WindowSettings.h"
#include "classic/Workspace.h"

class PaneEditor;
class PreviewWindow;
class QCheckBox;
class QComboBox;
class QDragEnterEvent;
class QDropEvent;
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

  // The mode choice and the G-code mode's options (Unit1Gcode.cpp). They sit
  // in the gaps of the classic design (the G-code options where the Z-up
  // field is, which that mode hides) and take no Tab focus, so the classic
  // window keeps its places and its tab order.
  QComboBox* ModeBox;         // Classic / G-code
  QComboBox* MachineBox;      // from the file, or a machine kind
  QCheckBox* ReverseBox;      // partly checked: the machine kind's default
  QCheckBox* ImproveBox;
  QPushButton* PreviewButton;  // both modes

  bool GcodeMode() const;
  // The Preview window, once opened.
  PreviewWindow* Preview() const { return preview_; }
  // The most lines a program may have for Preview to draw it: its toolpaths
  // take a few hundred bytes a line, both orders at once.
  static constexpr std::size_t kPreviewLineLimit = 5'000'000;
  void SetPreviewLineLimit(std::size_t lines) { previewLineLimit_ = lines; }

  // The workspace as the last command left it, for tests and benchmarks.
  const vellicor::Workspace& Engine() const { return ws_; }

 public slots:
  void FormCreate();
  void Button1Click();  // Open
  void Button2Click();  // Execute optimization
  void Button3Click();  // Step by step
  void Button4Click();  // Clear and finish
  void Button5Click();  // Save
  void PreviewClick();
  void ModeChanged();
  void ChoicesChanged();
  // Opens a file without asking for its name (command line, drop).
  void OpenPath(const QString& path);

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void CreateControls();
  void BindControls();
  void RunCommand(const std::function<void()>& command);
  void TakeTypedText();
  void ShowWorkspace();
  bool MayReplace(const QString& fileName);
  void OpenNamed(const QString& name);
  void RememberFolder(const QString& fileName);

  // The G-code mode's commands and what they share (Unit1Gcode.cpp).
  void CreateModeControls();
  void ShowMode();
  GcodeChoice Choice() const;
  void GcodeOpen(const std::string& path);
  void GcodeExecute();
  void GcodeStep();
  void GcodeFinish();
  std::string GcodeInput() const;
  void ShowPreview();

  vellicor::Workspace ws_;
  std::vector<PaneBinding> panes_;
  std::vector<FieldBinding> fields_;
  QString lastOpenName_;  // the name of the last confirmed Open, offered by the next
  QString lastSaveName_;
  RememberedChoices choices_;
  // The G-code mode: the opened file's bytes as read, and the input pane's
  // stamp then (edited since: the pane's text is the input instead).
  GcodeSession gcode_;
  std::string source_;
  std::uint64_t sourceStamp_ = 0, sourceDropped_ = 0;
  std::size_t sourceSize_ = 0;
  PreviewWindow* preview_ = nullptr;
  std::size_t previewLineLimit_ = kPreviewLineLimit;
};

extern TForm1* Form1;
