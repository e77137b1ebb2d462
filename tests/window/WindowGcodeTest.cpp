// The window's G-code mode and a person's habits: the mode switch and what it
// shows, Execute / Step by step / Save against the engine's own run, a file
// the mode refuses, the Preview opened from the window, opening from the
// command line and by a drop, and the choices and folder remembered.

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QMimeData>
#include <QRegularExpression>
#include <QScrollBar>
#include <QUrl>
#include <QtTest>

#include "GcodeSession.h"
#include "Optimize.h"
#include "PreviewCanvas.h"
#include "PreviewWindow.h"
#include "WindowFixture.h"
#include "gcode/StrokePieces.h"
#include "gcode/ToolpathOf.h"
#include "gcode/check/ClassicToolRule.h"
#include "gcode/read/Explanation.h"
#include "picture/PictureStyle.h"

using namespace windowtest;

namespace {

// The examples the G-code mode optimizes (the drawing is the classic mode's).
QStringList GcodeExamples() {
  QStringList names = QDir(QStringLiteral(VELLICOR_EXAMPLES_DIR))
                          .entryList({QStringLiteral("*.gcode")}, QDir::Files, QDir::Name);
  // The prefix drops the classic drawing and also its stored result, drawing.optimized.gcode,
  // which lies in the same folder.
  names.removeIf([](const QString& n) { return n.startsWith(QStringLiteral("drawing")); });
  return names;
}

void AddExampleRows() {
  QTest::addColumn<QString>("name");
  const QStringList names = GcodeExamples();
  // Without this check an empty example folder would give no rows, and the tests that use them
  // would run nothing and still not fail.
  QVERIFY(!names.isEmpty());
  for (const QString& name : names) QTest::newRow(name.toLatin1().constData()) << name;
}

// What Optimize in the G-code mode writes for the file, with the window's
// default choices (empty when it writes nothing).
std::string EngineOutput(const std::string& bytes) {
  // Calls the engine directly, without a window, so the tests compare what the window shows and
  // saves with a result that did not pass through it. Callers must treat an empty string as a
  // refusal and not as an expected output.
  return vellicor::Optimize(bytes, GcodeOptionsOf(GcodeChoice{})).output;
}

// Where the engine writes nothing for a file (its check does not accept the
// run), the command gives one box and every pane stays as it was.
void ExpectOneBoxAndNoChange(TForm1& form, QPushButton* command) {
  struct Snapshot {
    std::string input, record, output, name;
    bool operator==(const Snapshot&) const = default;
  };
  // Reads the editors on screen, so a command that changed only what the user sees would be caught
  // as well.
  const auto snap = [&form] {
    return Snapshot{Shown(form.RichEdit1), Shown(form.Memo3), Shown(form.memo4), Shown(form.Memo1)};
  };
  const Snapshot before = snap();
  Click(command);
  QCOMPARE(MessageBoxes::TakeRecorded().size(), 1);
  QVERIFY(snap() == before);
}

// Goes through the combo box, as a user's choice does, so the window's own handling of the switch
// runs. Index 1 is the G-code mode, index 0 the classic one.
void ChooseGcode(TForm1& form) { form.ModeBox->setCurrentIndex(1); }

struct Panes {
  std::string input, record, output, name;
  bool operator==(const Panes&) const = default;
};

Panes PanesOf(const TForm1& form) {
  return {Shown(form.RichEdit1), Shown(form.Memo3), Shown(form.memo4), Shown(form.Memo1)};
}

// The three ink tests use loose thresholds, because smoothed line edges blend with the background.
// A cut is dark in all channels: (40, 40, 40) passes, and white fails with 255.
bool IsCutInk(QRgb p) { return std::max({qRed(p), qGreen(p), qBlue(p)}) < 110; }
// Red must lead both other channels by more than 50: (200, 60, 60) leads by 140 and passes, while
// any grey leads by 0 and fails.
bool IsTravelBeforeInk(QRgb p) { return qRed(p) - qGreen(p) > 50 && qRed(p) - qBlue(p) > 50; }
// Blue must lead red by more than 50 but green only by more than 20, so a blue with some green in
// it still counts: (60, 110, 200) leads by 140 and 90.
bool IsTravelAfterInk(QRgb p) { return qBlue(p) - qRed(p) > 50 && qBlue(p) - qGreen(p) > 20; }

// Whether a pixel for which `ink` holds lies within 3 pixels of `at`.
template <typename Ink>
bool InkNear(const QImage& image, QPointF at, Ink ink) {
  // Rounds to the nearest pixel and searches the 7 by 7 square around it, which allows for
  // rounding in the drawing and for thin lines.
  const QPoint centre = at.toPoint();
  for (int dy = -3; dy <= 3; ++dy) {
    for (int dx = -3; dx <= 3; ++dx) {
      const QPoint p = centre + QPoint(dx, dy);
      // The bounds check must come first, since reading a pixel outside the image is invalid; a
      // point near the edge has part of its square outside.
      if (image.rect().contains(p) && ink(image.pixel(p))) return true;
    }
  }
  return false;
}

// The middle of the longest straight move of that kind: a point the drawing
// certainly covers.
std::optional<vellicor::picture::Point> MiddleOfLongest(const vellicor::picture::Toolpath& path,
                                                        vellicor::picture::MoveKind kind) {
  // Stays empty when the path has no straight move of this kind with a length above zero, so
  // callers must check it before use.
  std::optional<vellicor::picture::Point> best;
  vellicor::Extended longest = 0;
  for (const auto& move : path.Moves()) {
    // Arcs are skipped because the point halfway between their ends generally does not lie on the
    // curve, and no ink would be found there.
    if (move.Kind != kind || move.IsArc()) continue;
    const vellicor::Extended dx = move.To.X - move.From.X, dy = move.To.Y - move.From.Y;
    // This is the squared length, which is enough for finding the longest: a move from (0, 0) to
    // (3, 4) gives 25, and its middle is (1.5, 2).
    const vellicor::Extended length = dx * dx + dy * dy;
    if (length > longest) {
      longest = length;
      best = vellicor::picture::Point{(move.From.X + move.To.X) / 2, (move.From.Y + move.To.Y) / 2};
    }
  }
  return best;
}

}  // namespace

// Most expectations here come from calling the engine's own functions on the same bytes, and the
// window has to show or save exactly that. Slots ending in _data supply the rows, often one for
// each example file. Where the engine writes no output for an example, the run tests check instead
// for one box and unchanged panes.
class WindowGcodeTest : public QObject {
  Q_OBJECT

 private slots:
  void modeSwitchShowsItsControlsAndIsRemembered() {
    // Declared outside the block, so the settings folder outlives the first window. That window is
    // destroyed at the end of the block, and the second one then starts from what it left there.
    QTemporaryDir settings;
    {
      Window w(settings.path());
      TForm1& form = *w.form;
      QCOMPARE(form.GcodeMode(), false);  // the classic mode is the default
      QVERIFY(form.Label2->isVisible() && form.Edit3->isVisible());
      QVERIFY(!form.MachineBox->isVisible() && !form.ReverseBox->isVisible());
      QVERIFY(form.ModeBox->isVisible() && form.PreviewButton->isVisible());

      ChooseGcode(form);
      QVERIFY(!form.Label2->isVisible() && !form.Edit3->isVisible());
      QVERIFY(form.MachineBox->isVisible() && form.ReverseBox->isVisible() &&
              form.ImproveBox->isVisible());
      // The options sit where the Z-up caption was, clear of every other control.
      const QList<QWidget*> options = {form.MachineBox, form.ReverseBox, form.ImproveBox};
      for (QWidget* option : options) {
        const QList<QWidget*> others = {form.Button3, form.Button4, form.Memo3, form.RichEdit1,
                                        form.ModeBox, form.PreviewButton};
        for (QWidget* other : others) {
          // Both rectangles must be given in the same parent's coordinates for this to mean
          // anything. Only the options against the other controls are tested, not the options
          // against each other.
          QVERIFY2(!option->geometry().intersects(other->geometry()),
                   qPrintable(option->objectName() + " overlaps " + other->objectName()));
        }
      }
      form.MachineBox->setCurrentIndex(4);  // mill
      form.ReverseBox->setCheckState(Qt::Unchecked);
      form.ImproveBox->setChecked(true);
    }
    Window again(settings.path());
    QCOMPARE(again.form->GcodeMode(), true);
    QCOMPARE(again.form->MachineBox->currentIndex(), 4);
    QCOMPARE(again.form->ReverseBox->checkState(), Qt::Unchecked);
    QCOMPARE(again.form->ImproveBox->isChecked(), true);
    QVERIFY(!again.form->Label2->isVisible());
  }

  void openInGcodeModeShowsTheExplanation_data() { AddExampleRows(); }

  void openInGcodeModeShowsTheExplanation() {
    QFETCH(QString, name);
    Window w;
    ChooseGcode(*w.form);
    Open(*w.form, ExamplePath(name.toLatin1().constData()));
    const std::string bytes = ReadBytes(ExamplePath(name.toLatin1().constData()));
    using namespace vellicor::gcode;
    // The engine renders its explanation with LF line ends while the pane shows CR LF, so the
    // expected text is converted before it is compared.
    const std::string explanation = RenderExplanation(Explain(Read(bytes), bytes));
    QVERIFY(!explanation.empty());
    QCOMPARE(Shown(w.form->Memo3), WithCrlf(explanation));
    QCOMPARE(Shown(w.form->memo4), std::string());
    QVERIFY(MessageBoxes::TakeRecorded().isEmpty());

    // Opened in the classic mode, explained on switching to the G-code mode.
    Window classic;
    // The second route to the same text: the file is opened first and the mode is switched
    // afterwards. The pane must be empty before the switch, which proves that the switch itself
    // brings the explanation.
    Open(*classic.form, ExamplePath(name.toLatin1().constData()));
    QCOMPARE(Shown(classic.form->Memo3), std::string());
    ChooseGcode(*classic.form);
    QCOMPARE(Shown(classic.form->Memo3), WithCrlf(explanation));
    QVERIFY(MessageBoxes::TakeRecorded().isEmpty());
  }

  void executeAndSaveGiveTheEngineOutput_data() { AddExampleRows(); }

  void executeAndSaveGiveTheEngineOutput() {
    QFETCH(QString, name);
    const QString path = ExamplePath(name.toLatin1().constData());
    const std::string expected = EngineOutput(ReadBytes(path));
    Window w;
    ChooseGcode(*w.form);
    Open(*w.form, path);
    // Clicks nothing further once the refusal is checked: with no output there is no summary to
    // read and nothing to save.
    if (expected.empty()) return ExpectOneBoxAndNoChange(*w.form, w.form->Button2);
    Click(w.form->Button2);
    QVERIFY(MessageBoxes::TakeRecorded().isEmpty());
    QCOMPARE(Shown(w.form->memo4), expected);
    QVERIFY(Shown(w.form->Memo3).starts_with("G-code mode\r\nTravel before: "));
    QVERIFY(Shown(w.form->Memo3).find("Check: the same cut") != std::string::npos);
    Save(*w.form, w.Path("out.gcode"));
    QCOMPARE(ReadBytes(w.Path("out.gcode")), expected);
  }

  void stepByStepReachesTheSameOutput_data() { AddExampleRows(); }

  void stepByStepReachesTheSameOutput() {
    QFETCH(QString, name);
    const QString path = ExamplePath(name.toLatin1().constData());
    const std::string expected = EngineOutput(ReadBytes(path));
    Window w;
    TForm1& form = *w.form;
    ChooseGcode(form);
    Open(form, path);
    if (expected.empty()) return ExpectOneBoxAndNoChange(form, form.Button3);
    // One stroke per step: the middle pane shows the piece just placed, and
    // the output grows by exactly that piece.
    int steps = 0;
    std::string before = Shown(form.memo4);
    for (; steps < 10000; ++steps) {
      Click(form.Button3);
      const std::string after = Shown(form.memo4);
      // The run is over at the first click that adds nothing to the output. With three pieces,
      // clicks 0, 1 and 2 add text, click 3 does not, and the loop ends with `steps` at 3. The
      // bound of 10000 keeps a run that never settles from hanging the test.
      if (after == before && steps > 0) break;
      QVERIFY(after.starts_with(before));
      // The text added by this click is cut from the end of the output. The middle pane shows it
      // with CR LF, while the output keeps the program's own line ends.
      QCOMPARE(Shown(form.Memo3), WithCrlf(after.substr(before.size())));
      before = after;
    }
    QVERIFY(MessageBoxes::TakeRecorded().isEmpty());
    QCOMPARE(Shown(form.memo4), expected);
    // At least two clicks must have added text; otherwise a step that places the whole program at
    // once would pass too.
    QVERIFY(steps > 1);
    // With every piece already placed, finishing must leave the output alone and only replace the
    // last piece in the middle pane with the summary.
    Click(form.Button4);
    QVERIFY(Shown(form.Memo3).starts_with("G-code mode\r\n"));
    QCOMPARE(Shown(form.memo4), expected);
  }

  // The summary after Execute and after Clear and finish: every line as wide
  // as Scintilla draws it fits the middle pane, so nothing of it is hidden
  // past the pane's edge or broken by the G-code mode's wrapping.
  void summaryFitsTheMiddlePane_data() { AddExampleRows(); }

  void summaryFitsTheMiddlePane() {
    QFETCH(QString, name);
    Window w;
    TForm1& form = *w.form;
    ChooseGcode(form);
    // Execute optimization; one step, then Clear and finish.
    const QList<QList<QPushButton*>> runs = {{form.Button2}, {form.Button3, form.Button4}};
    for (const QList<QPushButton*>& run : runs) {
      // Opening the file again starts the second run afresh in the same window, so the result of
      // the first cannot be mistaken for it.
      Open(form, ExamplePath(name.toLatin1().constData()));
      for (QPushButton* command : run) Click(command);
      QVERIFY(MessageBoxes::TakeRecorded().isEmpty());
      const std::string summary = Shown(form.Memo3);
      QVERIFY(summary.starts_with("G-code mode\r\n"));
      const auto margins = form.Memo3->SendScintilla(QsciScintilla::SCI_GETMARGINLEFT) +
                           form.Memo3->SendScintilla(QsciScintilla::SCI_GETMARGINRIGHT);
      // The pane's vertical scroll bar is always shown, inside its width.
      const long room = form.Memo3->viewport()->width() - margins -
                        form.Memo3->verticalScrollBar()->sizeHint().width();
      // Guards the measurement itself: a pane that was not laid out would give a tiny or negative
      // room, and the failures below would then mislead.
      QVERIFY(room > 100);
      // Splitting at LF leaves a CR at the end of each line, which trimmed() removes so that it is
      // not measured.
      for (const QByteArray& line : QByteArray::fromStdString(summary).split('\n')) {
        const long width =
            form.Memo3->SendScintilla(QsciScintilla::SCI_TEXTWIDTH, QsciScintilla::STYLE_DEFAULT,
                                      line.trimmed().constData());
        QVERIFY2(width <= room, qPrintable(QString::fromLatin1(line.trimmed()) + " is " +
                                           QString::number(width) + " px, the pane has " +
                                           QString::number(room)));
      }
    }
  }

  // One result, one figure: the travel the Preview writes above its drawing
  // is the travel the summary in the middle pane reports, before and after.
  void previewAndSummaryShowOneTravel_data() { AddExampleRows(); }

  void previewAndSummaryShowOneTravel() {
    QFETCH(QString, name);
    Window w;
    TForm1& form = *w.form;
    ChooseGcode(form);
    Open(form, ExamplePath(name.toLatin1().constData()));
    Click(form.Button2);
    Click(form.PreviewButton);
    QVERIFY(MessageBoxes::TakeRecorded().isEmpty());
    const QString summary = QString::fromStdString(Shown(form.Memo3));
    const QString preview =
        form.Preview()->findChild<QLabel*>(QStringLiteral("previewSummary"))->text();
    for (const char* which : {"before", "after"}) {
      // The number is captured as text and compared as text, so both places must also round alike:
      // 12.5 and 12.50 would not match.
      const QRegularExpression figure(QStringLiteral("Travel %1: ([0-9.]+)").arg(which));
      const QString inSummary = figure.match(summary).captured(1);
      const QString inPreview = figure.match(preview).captured(1);
      // Two figures that were not found would both be empty and compare equal, so each must be
      // present first.
      QVERIFY2(!inSummary.isEmpty() && !inPreview.isEmpty(), qPrintable(summary + preview));
      QCOMPARE(inPreview, inSummary);
    }
  }

  // The explanation's long lines are wrapped in the G-code mode only; the
  // classic mode's record buffer never wraps.
  void onlyTheGcodeModeWrapsTheRecordBuffer() {
    Window w;
    TForm1& form = *w.form;
    QCOMPARE(form.Memo3->wrapMode(), QsciScintilla::WrapNone);
    ChooseGcode(form);
    QCOMPARE(form.Memo3->wrapMode(), QsciScintilla::WrapWord);
    // Switching back must undo the wrapping in a window that already had it, not merely leave it
    // off in a fresh one.
    form.ModeBox->setCurrentIndex(0);
    QCOMPARE(form.Memo3->wrapMode(), QsciScintilla::WrapNone);
    QCOMPARE(form.RichEdit1->wrapMode(), QsciScintilla::WrapNone);
    QCOMPARE(form.memo4->wrapMode(), QsciScintilla::WrapNone);
  }

  void finishAfterSomeStepsPlacesTheRest() {
    const QString path = ExamplePath("laser-onoff.gcode");
    Window w;
    ChooseGcode(*w.form);
    Open(*w.form, path);
    Click(w.form->Button3);
    Click(w.form->Button4);
    // One step followed by Clear and finish must give the same bytes as the engine's run in one
    // go, with nothing placed twice or left out.
    QCOMPARE(Shown(w.form->memo4), EngineOutput(ReadBytes(path)));
    QVERIFY(Shown(w.form->Memo3).starts_with("G-code mode\r\n"));
  }

  void strokePiecesJoinToTheProgram() {
    for (const QString& name : GcodeExamples()) {
      const std::string output = EngineOutput(ReadBytes(ExamplePath(name.toLatin1().constData())));
      // Examples the engine writes nothing for have no program to cut into pieces.
      if (output.empty()) continue;
      const auto pieces = vellicor::gcode::StrokePieces(output, {});
      std::string joined;
      for (auto piece : pieces) {
        // Step by step places one piece per click, and an empty one would be a click with no
        // visible effect, which the stepping test above takes for the end.
        QVERIFY(!piece.empty());
        joined += piece;
      }
      QCOMPARE(joined, output);
      QVERIFY(pieces.size() > 1);
    }
    // The two edge cases: an empty program has no pieces at all, and one that uses a parameter is
    // kept whole as a single piece.
    QVERIFY(vellicor::gcode::StrokePieces("", {}).empty());
    QCOMPARE(vellicor::gcode::StrokePieces("#1=2\nG1 X#1\n", {}).size(), std::size_t{1});
  }

  void refusedFileGivesItsBoxAndChangesNothing_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    QTest::newRow("parameter") << QByteArray("G0 Z5\nG0 X1 Y1\n#1=2\nG1 Z-1 F100\nG1 X#1\n")
                               << "line 3";
    QTest::newRow("extruder") << QByteArray("G0 X1 Y1\nG1 X5 Y1 E2.5 F1200\n") << "line 2";
  }

  void refusedFileGivesItsBoxAndChangesNothing() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    Window w;
    TForm1& form = *w.form;
    ChooseGcode(form);
    w.OpenBytes(bytes.toStdString());
    // The explanation names the refusal at once; no box for opening.
    QVERIFY(MessageBoxes::TakeRecorded().isEmpty());
    // Taken after opening, because the explanation is already in the record buffer by then; the
    // refused commands must leave that text in place too.
    const Panes opened = PanesOf(form);
    QVERIFY(!opened.record.empty());
    const QList<QPushButton*> commands = {form.Button2, form.Button3, form.Button4};
    for (QPushButton* command : commands) {
      Click(command);
      const QList<ShownMessage> shown = MessageBoxes::TakeRecorded();
      // Clear and finish is clicked last, after both other commands were refused, and stays
      // silent. The other two each give one error box that names the line.
      if (command == form.Button4) {
        QVERIFY(shown.isEmpty());  // nothing was run: nothing to finish
      } else {
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.first().text.contains(reason), qPrintable(shown.first().text));
        QCOMPARE(shown.first().icon, QMessageBox::Critical);
      }
      QVERIFY(PanesOf(form) == opened);
    }
  }

  void previewShowsCutsAndTravelInTheirColours_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("gcode");
    QTest::newRow("classic drawing") << "drawing.gcode" << false;
    QTest::newRow("gcode router-arcs") << "router-arcs.gcode" << true;
    QTest::newRow("gcode laser-onoff") << "laser-onoff.gcode" << true;
  }

  void previewShowsCutsAndTravelInTheirColours() {
    QFETCH(QString, name);
    QFETCH(bool, gcode);
    Window w;
    TForm1& form = *w.form;
    if (gcode) ChooseGcode(form);
    Open(form, ExamplePath(name.toLatin1().constData()));
    Click(form.Button2);
    // The classic mode needs Clear and finish to complete its output, whereas Execute alone does
    // so in the G-code mode.
    if (!gcode) Click(form.Button4);
    Click(form.PreviewButton);
    QVERIFY(MessageBoxes::TakeRecorded().isEmpty());
    PreviewWindow* preview = form.Preview();
    QVERIFY(preview != nullptr);
    QVERIFY(preview->isVisible());
    // The new size must reach the canvas before the drawing is fitted to it, so pending events are
    // handled between the two steps.
    preview->resize(800, 600);
    QCoreApplication::processEvents();
    preview->FitButton()->click();

    // The same drawings the window drew from, to know where to look.
    const std::string input = ReadBytes(ExamplePath(name.toLatin1().constData()));
    vellicor::gcode::ReadOptions read;
    // The classic mode tells cutting from travel by its Z-up height, so the path is read here with
    // the field's initial value. Otherwise the points looked up could belong to moves of another
    // kind.
    if (!gcode) read.Tool = vellicor::gcode::check::ClassicToolRule("2.5400");
    const auto before = vellicor::gcode::ToolpathOf(input, read);
    const auto cut = MiddleOfLongest(before, vellicor::picture::MoveKind::Cut);
    const auto travel = MiddleOfLongest(before, vellicor::picture::MoveKind::Travel);
    QVERIFY(cut && travel);

    PreviewCanvas* canvas = preview->Canvas();
    QImage image = canvas->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QVERIFY(InkNear(image, canvas->ToWidget(*cut), IsCutInk));
    // The Preview opens with the state before optimization, so travel is looked for in red, at a
    // place known from the input.
    QVERIFY(InkNear(image, canvas->ToWidget(*travel), IsTravelBeforeInk));

    preview->AfterButton()->click();
    image = canvas->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QVERIFY(InkNear(image, canvas->ToWidget(*cut), IsCutInk));
    // Cuts stay where they were, but their new order moves the travel, so its place is not known
    // from the input. The whole image is searched instead, up to the first blue pixel.
    bool anyAfterTravel = false;
    for (int y = 0; y < image.height() && !anyAfterTravel; ++y) {
      for (int x = 0; x < image.width() && !anyAfterTravel; ++x) {
        anyAfterTravel = IsTravelAfterInk(image.pixel(x, y));
      }
    }
    QVERIFY(anyAfterTravel);
    QVERIFY(!preview->findChild<QLabel*>(QStringLiteral("previewSummary"))->text().isEmpty());
  }

  // Lines counted as an editor counts them, whatever their ends; one more
  // than the limit and Preview says why it draws nothing.
  void previewOfAProgramTooLargeSaysSo_data() {
    QTest::addColumn<QByteArray>("lineEnd");
    QTest::newRow("LF") << QByteArray("\n");
    QTest::newRow("CR LF") << QByteArray("\r\n");
    QTest::newRow("CR") << QByteArray("\r");
  }
  void previewOfAProgramTooLargeSaysSo() {
    QFETCH(QByteArray, lineEnd);
    // Each bar stands for one line end, and there are nine of them. The program ends with one, and
    // that must not be counted as a tenth, empty line; nor may CR LF count as two.
    QByteArray program("G0 Z5|G0 X1 Y1|G1 Z-1 F100|G1 X5|G0 Z5|G0 X9 Y9|G1 Z-1|G1 Y5|G0 Z5|");
    program.replace('|', lineEnd);
    Window w;
    TForm1& form = *w.form;
    ChooseGcode(form);
    w.OpenBytes(program.toStdString());
    Click(form.Button2);
    QVERIFY(MessageBoxes::TakeRecorded().isEmpty());
    const Panes optimized = PanesOf(form);

    // Nine lines are one more than eight, so Preview refuses. The limit of 9 further down shows
    // that a program exactly at the limit is still drawn.
    form.SetPreviewLineLimit(8);
    Click(form.PreviewButton);
    const QList<ShownMessage> shown = MessageBoxes::TakeRecorded();
    QCOMPARE(shown.size(), 1);
    const QString says = QStringLiteral("has 9 lines, more than the Preview draws (8)");
    QVERIFY2(shown.first().text.contains(says), qPrintable(shown.first().text));
    // No window may be created for the refused drawing, not even a hidden one.
    QVERIFY(form.Preview() == nullptr);
    QVERIFY(PanesOf(form) == optimized);

    form.SetPreviewLineLimit(9);
    Click(form.PreviewButton);
    QVERIFY(MessageBoxes::TakeRecorded().isEmpty());
    QVERIFY(form.Preview() != nullptr && form.Preview()->isVisible());
  }

  void commandLineAndDropOpenTheFile_data() {
    QTest::addColumn<bool>("drop");
    QTest::addColumn<bool>("gcode");
    QTest::newRow("command line, classic") << false << false;
    QTest::newRow("drop, classic") << true << false;
    QTest::newRow("drop, gcode") << true << true;
  }

  void commandLineAndDropOpenTheFile() {
    QFETCH(bool, drop);
    QFETCH(bool, gcode);
    Window w;
    TForm1& form = *w.form;
    if (gcode) ChooseGcode(form);
    const QString path = w.Path("dropped.gcode");
    WriteBytes(path, "G00 Z2.5400\nG00 X1 Y1\n");
    if (drop) {
      QMimeData data;
      // The events below only point to this data, so it has to live until both have been
      // delivered.
      data.setUrls({QUrl::fromLocalFile(path)});
      QDragEnterEvent enter(QPoint(500, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
      // sendEvent delivers at once, with no real drag on the screen. The window has to accept the
      // entering drag, as otherwise a real drop would never reach it.
      QCoreApplication::sendEvent(&form, &enter);
      QVERIFY(enter.isAccepted());
      QDropEvent event(QPointF(500, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
      QCoreApplication::sendEvent(&form, &event);
    } else {
      form.OpenPath(path);  // what main() does with `vellicor FILE`
    }
    // The file was written with LF line ends, and the input pane holds CR LF whichever way it was
    // opened.
    QCOMPARE(Shown(form.RichEdit1), std::string("G00 Z2.5400\r\nG00 X1 Y1\r\n"));
    QCOMPARE(Shown(form.Memo1), path.toStdString() + "\r\n");
    QCOMPARE(Shown(form.Memo3).empty(), !gcode);  // the G-code mode explains the file
    QVERIFY(MessageBoxes::TakeRecorded().isEmpty());
  }

  void dialogsStartInTheLastFolderUsed() {
    QTemporaryDir settings;
    QTemporaryDir other;
    {
      Window w(settings.path());
      Open(*w.form, ExamplePath("drawing.gcode"));
      // LastStartFolder is only set when a dialog is opened, so a cancelled one is used to read
      // the folder without changing it.
      FileDialog::SetNextFileName(QString());  // the next dialog is cancelled
      Click(w.form->Button1);
      QCOMPARE(FileDialog::LastStartFolder(), QDir(QStringLiteral(VELLICOR_EXAMPLES_DIR)).absolutePath());
      Save(*w.form, other.filePath(QStringLiteral("out.gcode")));
      FileDialog::SetNextFileName(QString());
      Click(w.form->Button1);
      // The Open dialog now starts in the folder that Save used: unlike the names, the folder is
      // shared by both dialogs.
      QCOMPARE(FileDialog::LastStartFolder(), QDir(other.path()).absolutePath());
    }
    // A new window on the same settings folder stands for the next start of the program. Its Save
    // dialog must begin in the remembered folder, but with an empty name.
    Window again(settings.path());
    FileDialog::SetNextFileName(QString());
    Click(again.form->Button5);
    QCOMPARE(FileDialog::LastStartFolder(), QDir(other.path()).absolutePath());
    QCOMPARE(FileDialog::LastStartName(), QString());  // the name itself is not remembered
  }
};

QTEST_MAIN(WindowGcodeTest)
#include "WindowGcodeTest.moc"
