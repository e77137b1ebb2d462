// TForm1's mode choice and its G-code mode commands: each takes the typed
// text (RunCommand), makes one engine run and shows the result.

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "FileCommands.h"
#include "PaneEditor.h"
#include "Unit1.h"
#include "WindowTexts.h"
#include "gcode/read/ToolChoice.h"

namespace {

namespace msg = window_texts;

constexpr vellicor::gcode::MachineKind kMachines[] = {
    vellicor::gcode::MachineKind::Pen, vellicor::gcode::MachineKind::Laser,
    vellicor::gcode::MachineKind::Plasma, vellicor::gcode::MachineKind::Mill,
    vellicor::gcode::MachineKind::Knife};

// The pane holds CR LF line breaks; the engine's texts end lines with LF.
void ShowText(vellicor::Pane& pane, std::string_view text) { pane.Load(text); }

}  // namespace

void TForm1::CreateModeControls() {
  ModeBox = new QComboBox(this);
  ModeBox->setObjectName(QStringLiteral("ModeBox"));
  ModeBox->addItem(QString::fromLatin1(msg::kModeClassic));
  ModeBox->addItem(QString::fromLatin1(msg::kModeGcode));
  MachineBox = new QComboBox(this);
  MachineBox->setObjectName(QStringLiteral("MachineBox"));
  MachineBox->addItem(QString::fromLatin1(msg::kMachineFromFile));
  for (const auto kind : kMachines) {
    MachineBox->addItem(QString::fromLatin1(std::string(vellicor::gcode::MachineKindName(kind)).c_str()));
  }
  ReverseBox = new QCheckBox(QString::fromLatin1(msg::kReverseBox), this);
  ReverseBox->setObjectName(QStringLiteral("ReverseBox"));
  ReverseBox->setTristate(true);
  ImproveBox = new QCheckBox(QString::fromLatin1(msg::kImproveBox), this);
  ImproveBox->setObjectName(QStringLiteral("ImproveBox"));
  PreviewButton = new QPushButton(QString::fromLatin1(msg::kPreviewButton), this);
  PreviewButton->setObjectName(QStringLiteral("PreviewButton"));
  PreviewButton->setAutoDefault(false);
  for (QWidget* control : {static_cast<QWidget*>(ModeBox), static_cast<QWidget*>(MachineBox),
                           static_cast<QWidget*>(ReverseBox), static_cast<QWidget*>(ImproveBox),
                           static_cast<QWidget*>(PreviewButton)}) {
    control->setFocusPolicy(Qt::ClickFocus);
  }

  ModeBox->setCurrentIndex(choices_.gcodeMode ? 1 : 0);
  MachineBox->setCurrentIndex(choices_.machine >= 0 && choices_.machine < MachineBox->count()
                                  ? choices_.machine : 0);
  ReverseBox->setCheckState(static_cast<Qt::CheckState>(choices_.reverse));
  ImproveBox->setChecked(choices_.improve);
  ShowMode();

  connect(ModeBox, &QComboBox::currentIndexChanged, this, &TForm1::ModeChanged);
  connect(MachineBox, &QComboBox::currentIndexChanged, this, &TForm1::ChoicesChanged);
  connect(ReverseBox, &QCheckBox::stateChanged, this, &TForm1::ChoicesChanged);
  connect(ImproveBox, &QCheckBox::stateChanged, this, &TForm1::ChoicesChanged);
}

bool TForm1::GcodeMode() const { return ModeBox->currentIndex() == 1; }

void TForm1::ShowMode() {
  const bool gcode = GcodeMode();
  Label2->setVisible(!gcode);
  Edit3->setVisible(!gcode);
  MachineBox->setVisible(gcode);
  ReverseBox->setVisible(gcode);
  ImproveBox->setVisible(gcode);
  // The record buffer shows the G-code mode's explanation, whose lines are
  // longer than the pane is wide: wrapped, so it is read without scrolling.
  // The classic mode's record buffer stays as it always was.
  Memo3->setWrapMode(gcode ? QsciScintilla::WrapWord : QsciScintilla::WrapNone);
}

void TForm1::ModeChanged() {
  ShowMode();
  ChoicesChanged();
  // A file opened in the classic mode is explained on switching, as Open
  // would have; a record buffer holding the classic mode's work is kept.
  if (GcodeMode() && ws_.Memo3.Text().empty() && !ws_.RichEdit1.Text().empty()) {
    RunCommand([this] { ShowText(ws_.Memo3, ExplainGcode(GcodeInput(), Choice())); });
  }
}

// A run placed step by step under other choices is not continued.
void TForm1::ChoicesChanged() {
  gcode_.Reset();
  choices_.gcodeMode = GcodeMode();
  choices_.machine = MachineBox->currentIndex();
  choices_.reverse = static_cast<int>(ReverseBox->checkState());
  choices_.improve = ImproveBox->isChecked();
  SaveChoices(choices_);
}

GcodeChoice TForm1::Choice() const {
  GcodeChoice choice;
  const int machine = MachineBox->currentIndex();
  if (machine > 0) choice.machine = kMachines[machine - 1];
  if (ReverseBox->checkState() != Qt::PartiallyChecked) {
    choice.reverse = ReverseBox->checkState() == Qt::Checked;
  }
  choice.improve = ImproveBox->isChecked();
  return choice;
}

void TForm1::GcodeOpen(const std::string& path) {
  std::string bytes = OpenFileKeepingBytes(ws_, path);
  gcode_.Reset();
  source_ = std::move(bytes);
  sourceStamp_ = ws_.RichEdit1.Stamp();
  sourceDropped_ = ws_.RichEdit1.DroppedFront();
  sourceSize_ = ws_.RichEdit1.Text().size();
  ShowText(ws_.Memo3, ExplainGcode(source_, Choice()));
}

// The file's own bytes while the input pane still shows them as opened (its
// line breaks are CR LF, the file's may not be); what the pane holds once the
// user edited it or a classic step consumed it.
std::string TForm1::GcodeInput() const {
  const vellicor::Pane& pane = ws_.RichEdit1;
  if (pane.Stamp() == sourceStamp_ && pane.DroppedFront() == sourceDropped_ &&
      pane.Text().size() == sourceSize_) {
    return source_;
  }
  return std::string(pane.Text());
}

void TForm1::GcodeExecute() {
  gcode_.Start(GcodeInput(), Choice());
  ws_.memo4.SetText(gcode_.PlaceAll());
  ShowText(ws_.Memo3, gcode_.Summary());
}

void TForm1::GcodeStep() {
  if (!gcode_.Started()) {
    gcode_.Start(GcodeInput(), Choice());
    ws_.memo4.Clear();
  }
  if (gcode_.Done()) return;
  const std::string_view piece = gcode_.Place();
  ws_.memo4.SetText(std::string(ws_.memo4.Text()) + std::string(piece));
  ShowText(ws_.Memo3, piece);
}

void TForm1::GcodeFinish() {
  if (!gcode_.Started()) return;
  if (!gcode_.Done()) ws_.memo4.SetText(std::string(ws_.memo4.Text()) + gcode_.PlaceAll());
  ShowText(ws_.Memo3, gcode_.Summary());
}
