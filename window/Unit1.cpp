/*
 * Builds the main form and runs its commands on the workspace ws_, which holds the texts that the
 * panes and fields show. Button clicks and dropped files go through RunCommand: typed text is
 * taken into the workspace, the command works there, and the result is shown again even after a
 * failure. Open, execute, step and finish each have a second form for G-code mode, chosen when the
 * command runs. The constructor has to create the controls before it binds them, and bind them
 * before the first ShowWorkspace.
 */
#include "Unit1.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QUrl>
#include <new>
#include <optional>
#include <string>

#include "ErrorBox.h"
#include "core/Errors.h"
#include "FileCommands.h"
#include "FileDialog.h"
#include "FormLayout.h"
#include "MessageBoxes.h"
#include "PaneEditor.h"
#include "WindowIcon.h"
#include "WindowTexts.h"

// Null until assigned; the constructor does not set it.
TForm1* Form1 = nullptr;

namespace {

namespace msg = window_texts;

// The form becomes the parent and so deletes the button; the same holds for the panes and edits
// made below.
QPushButton* NewButton(QWidget* form, const char* name, const char* text) {
  auto* button = new QPushButton(QString::fromLatin1(text), form);
  button->setObjectName(QString::fromLatin1(name));
  button->setAutoDefault(false);
  return button;
}

PaneEditor* NewPane(QWidget* form, const char* name, bool scrollBars) {
  auto* pane = new PaneEditor(form);
  pane->setObjectName(QString::fromLatin1(name));
  pane->SetScrollBars(scrollBars);
  return pane;
}

QLineEdit* NewEdit(QWidget* form, const char* name) {
  auto* edit = new QLineEdit(form);
  edit->setObjectName(QString::fromLatin1(name));
  return edit;
}

// File names reach the file functions as bytes in the encoding Qt uses for the file system, which
// need not be the UTF-8 that QString::toStdString gives.
std::string FileNameBytes(const QString& name) { return QFile::encodeName(name).toStdString(); }

}  // namespace

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
  setWindowTitle(QString::fromLatin1(msg::kWindowCaption));
  setWindowIcon(WindowIcon());
  choices_ = LoadChoices();
  CreateControls();
  CreateModeControls();
  ApplyWindowFont(*this);
  // Once, at creation: a screen whose text scale is not 96 dpi gets the
  // whole design scaled in proportion.
  LayOut(*this, screen()->logicalDotsPerInch());
  // The bindings take references to the controls, so these must exist by now.
  BindControls();

  connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
  connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
  connect(Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
  connect(Button5, &QPushButton::clicked, this, &TForm1::Button5Click);
  connect(PreviewButton, &QPushButton::clicked, this, &TForm1::PreviewClick);
  setAcceptDrops(true);

  // The step waits inside the engine until the box is closed; the panes
  // show where it stopped meanwhile.
  ws_.OnG00Error = [this] {
    ShowWorkspace();
    MessageBoxes::ShowG00Error();
  };

  // Comes after BindControls, because showing the reset workspace goes through the bindings.
  FormCreate();
  RichEdit1->setFocus();
}

void TForm1::CreateControls() {
  RichEdit1 = NewPane(this, "RichEdit1", true);
  Button1 = NewButton(this, "Button1", msg::kOpenButton);
  Memo1 = NewPane(this, "Memo1", false);
  Button2 = NewButton(this, "Button2", msg::kExecuteButton);
  Button3 = NewButton(this, "Button3", msg::kStepButton);

  Label2 = new QLabel(QString::fromLatin1(msg::kZUpLabel), this);
  Label2->setObjectName(QStringLiteral("Label2"));
  Label2->setWordWrap(true);
  Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  Edit1 = NewEdit(this, "Edit1");
  // Hidden but still bound in BindControls, so its text passes to and from the workspace like that
  // of a visible field. The same goes for Edit2.
  Edit1->hide();
  Edit2 = NewEdit(this, "Edit2");
  Edit2->hide();
  Edit3 = NewEdit(this, "Edit3");
  Memo3 = NewPane(this, "Memo3", true);
  Button4 = NewButton(this, "Button4", msg::kFinishButton);
  Button5 = NewButton(this, "Button5", msg::kSaveButton);
  memo4 = NewPane(this, "Memo4", true);

  QWidget* const tabOrder[] = {RichEdit1, Button1, Memo1, Button2, Button3, Edit1,
                               Edit2,     Edit3,   Memo3, Button4, Button5, memo4};
  // Links each control to the one before it, so the order of the array is the order of the Tab
  // key.
  for (std::size_t i = 1; i < std::size(tabOrder); ++i) setTabOrder(tabOrder[i - 1], tabOrder[i]);
}

void TForm1::BindControls() {
  // Room for all the panes at once, so that adding one does not move the bindings already made.
  // The fields below do the same.
  panes_.reserve(4);
  panes_.emplace_back(ws_.RichEdit1, *RichEdit1);
  panes_.emplace_back(ws_.Memo3, *Memo3);
  panes_.emplace_back(ws_.memo4, *memo4);
  panes_.emplace_back(ws_.Memo1, *Memo1);
  fields_.reserve(3);
  fields_.emplace_back(ws_.Edit1, *Edit1);
  fields_.emplace_back(ws_.Edit2, *Edit2);
  fields_.emplace_back(ws_.Edit3, *Edit3);
}

void TForm1::FormCreate() {
  ws_.ResetWorkspace();
  ShowWorkspace();
}

void TForm1::Button1Click() {
  // The dialog opens inside the command, so text typed so far is already in the workspace and an
  // exception on the way is reported like any other.
  RunCommand([this] {
    OpenNamed(FileDialog::GetOpenFileName(this, lastOpenName_, choices_.lastFolder));
  });
}

// Opens a file without the dialog, as a drop does, with the same handling of typed text and
// failures as the button.
void TForm1::OpenPath(const QString& path) {
  RunCommand([this, path] { OpenNamed(path); });
}

void TForm1::OpenNamed(const QString& name) {
  if (name.isEmpty()) return;  // cancelled: nothing changes
  // Name and folder are kept before the file is read, so after a failed open the next dialog still
  // gets them.
  lastOpenName_ = name;
  RememberFolder(name);
  if (GcodeMode()) {
    GcodeOpen(FileNameBytes(name));
  } else {
    OpenFile(ws_, FileNameBytes(name));
  }
}

void TForm1::Button2Click() {
  RunCommand([this] { GcodeMode() ? GcodeExecute() : ws_.BatchRun(); });
}

void TForm1::Button3Click() {
  RunCommand([this] { GcodeMode() ? GcodeStep() : ws_.LineStep(); });
}

void TForm1::Button4Click() {
  RunCommand([this] { GcodeMode() ? GcodeFinish() : ws_.FinishOutput(); });
}

void TForm1::PreviewClick() {
  RunCommand([this] { ShowPreview(); });
}

void TForm1::Button5Click() {
  RunCommand([this] {
    const QString name = FileDialog::GetSaveFileName(this, lastSaveName_, choices_.lastFolder);
    if (name.isEmpty()) return;  // cancelled: nothing is written
    // Remembered before the question about replacing, so a refusal still leaves the name for the
    // next dialog.
    lastSaveName_ = name;
    RememberFolder(name);
    if (!MayReplace(name)) return;
    SaveOutput(ws_, FileNameBytes(name));
  });
}

// The frame around a command. Its order matters: ShowWorkspace writes the workspace over the
// controls, so text not taken first would be lost.
void TForm1::RunCommand(const std::function<void()>& command) {
  TakeTypedText();
  std::optional<std::string> failure;
  try {
    command();
  } catch (const std::bad_alloc&) {
    // bad_alloc is a std::exception too, so its handler must stand first for this text to be used.
    failure = msg::kOutOfMemory;
  } catch (const std::exception& e) {
    // Any other failure too: the program must not end and lose the panes.
    failure = e.what();
  }
  // The panes show the state the command reached, also when it failed.
  ShowWorkspace();
  // The message waits until the panes are up to date, so the user reads it next to the state it
  // speaks of.
  if (failure) MessageBoxes::ShowFailure(this, *failure);
}

void TForm1::TakeTypedText() {
  for (PaneBinding& pane : panes_) pane.TakeTypedText();
  for (FieldBinding& field : fields_) field.TakeTypedText();
}

void TForm1::ShowWorkspace() {
  for (PaneBinding& pane : panes_) pane.ShowPane();
  for (FieldBinding& field : fields_) field.ShowField();
}

// Asks only when an existing file would be overwritten. A new name passes without a question, and
// so does a directory, which is left to SaveOutput. False means the user declined, and nothing is
// written.
bool TForm1::MayReplace(const QString& fileName) {
  const QFileInfo info(fileName);
  if (!info.exists() || info.isDir()) return true;
  const std::string question = vellicor::FormatMessage(msg::kReplaceQuestion, fileName.toStdString());
  return MessageBoxes::AskYesNo(this, QString::fromStdString(question),
                                ApplicationTitle(QCoreApplication::applicationFilePath()));
}

// Keeps the folder alone, so /work/parts/a.nc leaves /work/parts, and stores the choices at once
// instead of when the form closes.
void TForm1::RememberFolder(const QString& fileName) {
  choices_.lastFolder = QFileInfo(fileName).absolutePath();
  SaveChoices(choices_);
}

// Qt delivers a drop only if the drag was accepted here. The first URL decides, and it must be a
// local file.
void TForm1::dragEnterEvent(QDragEnterEvent* event) {
  const QList<QUrl> urls = event->mimeData()->urls();
  if (!urls.isEmpty() && urls.first().isLocalFile()) event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event) {
  const QList<QUrl> urls = event->mimeData()->urls();
  if (urls.isEmpty() || !urls.first().isLocalFile()) return;
  event->acceptProposedAction();
  // Of several files dropped together only the first is opened.
  OpenPath(urls.first().toLocalFile());
}
