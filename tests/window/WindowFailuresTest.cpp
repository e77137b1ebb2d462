// Failures, cancelled dialogs and the G00 error: what the user is shown, and
// what is left as it was.

#include <sys/resource.h>
#include <unistd.h>

#include <QDir>
#include <QFileDialog>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <optional>
#include <fstream>

#include "ErrorBox.h"
#include "FileSizeLimit.h"
#include "WindowFixture.h"

using namespace windowtest;

namespace {

// This executable's name, by the caption rule.
const QString kCaption = QStringLiteral("Windowfailurestest");

// Copies of the four engine texts, owned by the snapshot, so a later command cannot change them.
// The defaulted comparison covers all four, so one equality check proves that no pane moved.
struct PaneTexts {
  std::string input, recordBuffer, output, fileName;
  bool operator==(const PaneTexts&) const = default;
};

// Reads the engine's own texts, not the editors on screen. A test that also cares what the user
// sees compares Shown of the pane as well.
PaneTexts PanesOf(const TForm1& form) {
  const auto& ws = form.Engine();
  return {std::string(ws.RichEdit1.Text()), std::string(ws.Memo3.Text()), std::string(ws.memo4.Text()),
          std::string(ws.Memo1.Text())};
}

// The example opened and optimized, not yet saved: a result worth keeping.
void OptimizeExample(TForm1& form) {
  Open(form, ExamplePath("drawing.gcode"));
  // Both commands are needed for the full result: Execute optimization runs first, then Clear and
  // finish completes the output pane.
  Click(form.Button2);
  Click(form.Button4);
}

// Runs `inspect` on the file dialog as soon as it is up, then cancels it.
void CancelTheDialogOnceShown(std::function<void(QFileDialog&)> inspect, int triesLeft = 200) {
  // Must be called before the click that opens the dialog, because that click does not return
  // until the dialog closes; the timer then fires inside the dialog's own event loop. The lambda
  // holds its own copy of `inspect`, since this function has long returned by then.
  QTimer::singleShot(10, [inspect, triesLeft] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) {
      // The dialog may not be up after the first 10 ms, so the wait is armed again, up to 200 more
      // times or about two seconds. After that it gives up silently, and the caller has to notice
      // that `inspect` never ran.
      if (triesLeft > 0) CancelTheDialogOnceShown(inspect, triesLeft - 1);
      return;
    }
    inspect(*dialog);
    dialog->reject();
  });
}

// Saving onto a name that exists first asks its question in a box of its own. Picking boxes by
// icon lets a test count the errors alone, whether or not that question came up.
QList<ShownMessage> WithIcon(const QList<ShownMessage>& shown, QMessageBox::Icon icon) {
  QList<ShownMessage> kept;
  for (const ShownMessage& m : shown) {
    if (m.icon == icon) kept.append(m);
  }
  return kept;
}

}  // namespace

// Each slot whose name ends in _data fills the rows that QtTest feeds, one by one, to the slot of
// the same name without the ending. The window tests follow one pattern: queue the answers for
// dialogs and boxes, click, take the recorded boxes, then compare panes and files with what they
// were before.
class WindowFailuresTest : public QObject {
  Q_OBJECT

 private slots:
  void failureIsShownInAnErrorBox_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("target");   // {dir} is the test's folder
    QTest::addColumn<QString>("message");  // likewise
    QTest::newRow("open: no such file")
        << "open" << "{dir}/missing.gcode"
        << "Cannot open file \"{dir}/missing.gcode\". No such file or directory.";
    QTest::newRow("open: a folder") << "open" << "{dir}/sub" << "Cannot open file \"{dir}/sub\". Is a directory.";
    QTest::newRow("save: no such folder")
        << "save" << "{dir}/none/out.gcode"
        << "Cannot create file \"{dir}/none/out.gcode\". No such file or directory.";
    QTest::newRow("save: onto a folder") << "save" << "{dir}/sub" << "Cannot create file \"{dir}/sub\". Is a directory.";
    // On Linux this device opens normally but fails each write as if the disk were full, so it
    // reaches the write error and not the error for creating a file. Where it does not exist the
    // row is left out.
    if (QFileInfo::exists(QStringLiteral("/dev/full"))) {
      QTest::newRow("save: device full") << "save" << "/dev/full" << "Stream write error.";
    }
  }

  void failureIsShownInAnErrorBox() {
    QFETCH(QString, command);
    QFETCH(QString, target);
    QFETCH(QString, message);

    Window w;
    TForm1& form = *w.form;
    QVERIFY(QDir(w.dir.path()).mkdir(QStringLiteral("sub")));
    // The rows are built before this test's temporary folder exists, so they carry a placeholder
    // that is filled in here. The /dev/full row has none and stays as written.
    target.replace(QLatin1String("{dir}"), w.dir.path());
    message.replace(QLatin1String("{dir}"), w.dir.path());
    OptimizeExample(form);
    const PaneTexts before = PanesOf(form);

    MessageBoxes::SetNextAnswer(true);  // replace /dev/full when asked
    if (command == QLatin1String("open")) {
      Open(form, target);
    } else {
      Save(form, target);
    }

    // Of the rows here, /dev/full is the one that exists as a plain target for Save, so a question
    // may precede its error; only the error boxes are counted.
    const QList<ShownMessage> errors = WithIcon(MessageBoxes::TakeRecorded(), QMessageBox::Critical);
    QCOMPARE(errors.size(), 1);
    QCOMPARE(errors[0].text, message);
    QCOMPARE(errors[0].caption, kCaption);
    QCOMPARE(errors[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(errors[0].owner, static_cast<QWidget*>(&form));
    QVERIFY(PanesOf(form) == before);
    // The folder made above must still be the only entry. A failed save may leave neither a
    // partial target nor a temporary file, and hidden entries are listed so that a dot file would
    // be noticed too.
    QCOMPARE(QDir(w.dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{QStringLiteral("sub")});
  }

  void openTypedWithoutFolderNamesTheFullPath() {
    Window w;
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(w.dir.path()));
    Open(*w.form, QStringLiteral("missing.gcode"));
    // Restored before the checks, because a failing QCOMPARE returns at once and would leave the
    // following tests in a folder that is deleted together with the window's fixture.
    QDir::setCurrent(previous);
    const QList<ShownMessage> shown = MessageBoxes::TakeRecorded();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text,
             QStringLiteral("Cannot open file \"%1/missing.gcode\". No such file or directory.").arg(w.dir.path()));
  }

  void failedSaveLeavesTheExistingFileAsItWas() {
    Window w;
    TForm1& form = *w.form;
    // The input is 5 + 100,002 = 100,007 bytes, far above the 1024-byte limit set below, so the
    // result cannot be written in full.
    w.OpenBytes(Crlf({"G21", std::string(100'000, 'x')}));
    Click(form.Button2);
    WriteBytes(w.Path("out.gcode"), "precious\r\n");

    // A file size limit makes the write fall short, as a full disk would.
    {
      // The limit is held only for this inner block, so that it covers the save and nothing that
      // runs after it. The answer queued next agrees to replace the file, which is what lets the
      // save get as far as writing.
      const vellicor::testing::FileSizeLimit limit(1024);
      MessageBoxes::SetNextAnswer(true);
      Save(form, w.Path("out.gcode"));
    }

    const QList<ShownMessage> errors = WithIcon(MessageBoxes::TakeRecorded(), QMessageBox::Critical);
    QCOMPARE(errors.size(), 1);
    QCOMPARE(errors[0].text, QStringLiteral("Stream write error."));
    QCOMPARE(ReadBytes(w.Path("out.gcode")), std::string("precious\r\n"));
  }

  void invalidNumberEndsTheRunAtItsLine() {
    Window w;
    TForm1& form = *w.form;
    w.OpenBytes(Crlf({"G21", "G00 Z2.5400", "G00 X1.5 Y2.5 F100", "G01 X3 Y3"}));
    Click(form.Button2);
    const QList<ShownMessage> shown = MessageBoxes::TakeRecorded();
    QCOMPARE(shown.size(), 1);
    // The quoted text is all that follows the Y, with the space gone and the decimal point turned
    // into a comma: "Y2.5 F100" is reported as "2,5F100".
    QCOMPARE(shown[0].text, QStringLiteral("'2,5F100' is not a valid floating point value."));
    QCOMPARE(shown[0].caption, kCaption);
    QCOMPARE(shown[0].icon, QMessageBox::Critical);
    // The run stopped at the line, which stays first in the input.
    QCOMPARE(Shown(form.RichEdit1), Crlf({"G00 X1.5 Y2.5 F100", "G01 X3 Y3"}));
    // G21 was already passed on before the run stopped, and it stays in the output. The line G00
    // Z2.5400 has left the input as well, but has not reached the output.
    QCOMPARE(Shown(form.memo4), Crlf({"G21"}));
  }

  // Memory running out during a command (first of all on 32-bit Windows,
  // where address space runs out long before memory) is a failure like any
  // other: shown in a box, with the panes as they were, and the program lives.
  void outOfMemoryIsShownAndThePanesKeepTheirText() {
    Window w;
    TForm1& form = *w.form;
    std::string file;
    // Each line is 5 bytes, which makes 5,000,000 bytes in all. Room for half again as much is
    // 7,500,000 bytes, while the limit below leaves only 2,500,000 free.
    for (int i = 0; i < 1'000'000; ++i) file += "M05\r\n";
    w.OpenBytes(file);
    QCOMPARE(Shown(form.RichEdit1), file);

    // Execute optimization first reserves room for an output half again as
    // large as the input: less address space than that is left free.
    long pages = 0;
    // The first number in statm is the total size of the process's address space in pages, the
    // same quantity that RLIMIT_AS bounds. Multiplied by the page size it gives the bytes already
    // in use.
    QVERIFY(std::ifstream("/proc/self/statm") >> pages);
    rlimit old{};
    ::getrlimit(RLIMIT_AS, &old);
    // Only the soft limit is lowered. The hard limit keeps its old value, so the process may raise
    // the soft one again right after the click, before the checks need memory themselves.
    rlimit small = old;
    small.rlim_cur = static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) +
                     file.size() / 2;
    ::setrlimit(RLIMIT_AS, &small);
    Click(form.Button2);
    ::setrlimit(RLIMIT_AS, &old);

    const QList<ShownMessage> shown = MessageBoxes::TakeRecorded();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text, QStringLiteral("Out of memory."));
    QCOMPARE(shown[0].icon, QMessageBox::Critical);
    QCOMPARE(Shown(form.RichEdit1), file);
    QCOMPARE(Shown(form.memo4), std::string());

    // With the memory back, the same command completes.
    Click(form.Button2);
    QVERIFY(MessageBoxes::TakeRecorded().isEmpty());
    // M05 lines pass through in their order, so the completed output equals the input byte for
    // byte.
    QCOMPARE(Shown(form.memo4), file);
  }

  void cancelledOpenChangesNothing() {
    Window w;
    TForm1& form = *w.form;
    OptimizeExample(form);
    const PaneTexts before = PanesOf(form);
    // An empty name stands for a cancelled dialog. The checks after it look at the engine's texts
    // and also at the output editor itself.
    Open(form, QString());
    QVERIFY(PanesOf(form) == before);
    QCOMPARE(Shown(form.memo4), before.output);
    QVERIFY(MessageBoxes::TakeRecorded().isEmpty());
  }

  // The system's dialog itself: its settings, and Cancel in it.
  void realDialogCancelledChangesNothing_data() {
    QTest::addColumn<bool>("open");
    QTest::newRow("open") << true;
    QTest::newRow("save") << false;
  }

  void realDialogCancelledChangesNothing() {
    QFETCH(bool, open);
    Window w;
    TForm1& form = *w.form;
    OptimizeExample(form);
    // Gives the Save dialog a confirmed name to offer, and puts a file on disk whose bytes must
    // survive the cancelled dialog.
    Save(form, w.Path("result.gcode"));
    const PaneTexts before = PanesOf(form);
    const std::string saved = ReadBytes(w.Path("result.gcode"));

    // Read while the dialog is up, compared once it is gone.
    struct Settings {
      QFileDialog::AcceptMode acceptMode = QFileDialog::AcceptOpen;
      QFileDialog::FileMode fileMode = QFileDialog::ExistingFile;
      QString defaultSuffix;
      bool confirmsOverwrite = true;
      QWidget* parent = nullptr;
      QString startName;
    };
    // Stays empty if the dialog never came up, which keeps that case apart from a dialog with
    // unexpected settings.
    std::optional<Settings> seen;
    CancelTheDialogOnceShown([&seen](QFileDialog& dialog) {
      // Runs while the dialog is still open, since it cannot be asked once it is gone. value(0)
      // yields an empty string when no file is selected, where indexing an empty list would be
      // invalid.
      seen = Settings{dialog.acceptMode(),
                      dialog.fileMode(),
                      dialog.defaultSuffix(),
                      !dialog.testOption(QFileDialog::DontConfirmOverwrite),
                      dialog.parentWidget(),
                      dialog.selectedFiles().value(0)};
    });
    Click(open ? form.Button1 : form.Button5);

    QVERIFY(seen.has_value());
    QCOMPARE(seen->acceptMode, open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    QCOMPARE(seen->fileMode, QFileDialog::AnyFile);  // a typed name need not exist
    QCOMPARE(seen->defaultSuffix, QString());
    if (!open) QCOMPARE(seen->confirmsOverwrite, false);  // Save asks in its own box
    QCOMPARE(seen->parent, static_cast<QWidget*>(&form));
    QCOMPARE(seen->startName, open ? ExamplePath("drawing.gcode") : w.Path("result.gcode"));
    QVERIFY(PanesOf(form) == before);
    QCOMPARE(ReadBytes(w.Path("result.gcode")), saved);
    QVERIFY(MessageBoxes::TakeRecorded().isEmpty());
  }

  void cancelledSaveWritesNothing() {
    Window w;
    TForm1& form = *w.form;
    OptimizeExample(form);
    Save(form, QString());
    QVERIFY(QDir(w.dir.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    QVERIFY(MessageBoxes::TakeRecorded().isEmpty());
  }

  void saveAsksBeforeReplacingAFile_data() {
    QTest::addColumn<bool>("replace");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
  }

  void saveAsksBeforeReplacingAFile() {
    QFETCH(bool, replace);
    Window w;
    TForm1& form = *w.form;
    OptimizeExample(form);
    const QString target = w.Path("out.gcode");
    WriteBytes(target, "old\r\n");

    MessageBoxes::SetNextAnswer(replace);
    Save(form, target);

    const QList<ShownMessage> shown = MessageBoxes::TakeRecorded();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text, target + QStringLiteral(" already exists.\nDo you want to replace it?"));
    QCOMPARE(shown[0].caption, kCaption);
    QCOMPARE(shown[0].buttons, QMessageBox::Yes | QMessageBox::No);
    // With Yes the file must hold exactly the stored optimized example; with No it must keep its
    // old bytes.
    QCOMPARE(ReadBytes(target),
             replace ? ReadBytes(ExamplePath("drawing.optimized.gcode")) : std::string("old\r\n"));
  }

  // Each dialog's name field starts with the name its last confirmed use
  // chose; a cancelled dialog leaves it.
  void dialogsOfferTheLastConfirmedName() {
    Window w;
    TForm1& form = *w.form;
    const QString example = ExamplePath("drawing.gcode");
    Open(form, example);
    // LastStartName tells what the latest dialog started with, not what it returned. So this first
    // Open shows an empty name, and the example chosen in it appears only at the next Open, even
    // though that one is cancelled.
    QCOMPARE(FileDialog::LastStartName(), QString());
    Open(form, QString());
    QCOMPARE(FileDialog::LastStartName(), example);
    Open(form, QString());
    QCOMPARE(FileDialog::LastStartName(), example);

    Save(form, w.Path("a.gcode"));
    // Empty although Open already has a name: the two dialogs remember their names separately.
    QCOMPARE(FileDialog::LastStartName(), QString());
    Save(form, QString());
    QCOMPARE(FileDialog::LastStartName(), w.Path("a.gcode"));
  }

  // The G00 error: the engine's own box, which stops Execute optimization
  // until the next Open while Step by step meets the line again.
  void g00ErrorShowsItsBoxAndStopsTheRun() {
    // G00 X5 Y5 comes before the first retract to 2.5400, so this rapid move has no record to go
    // to. G21 before it is already taken from the input when the box appears.
    const std::string file = Crlf({"G21", "G00 X5 Y5", "G00 Z2.5400", "G00 X1 Y1", "G00 Z5.0000"});
    Window w;
    TForm1& form = *w.form;
    w.OpenBytes(file);

    Click(form.Button2);
    QList<ShownMessage> shown = MessageBoxes::TakeRecorded();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text, QStringLiteral("GOO modulban vez=0"));
    QCOMPARE(shown[0].caption, QStringLiteral("Hiba"));
    QCOMPARE(shown[0].icon, QMessageBox::NoIcon);
    QCOMPARE(shown[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(shown[0].owner, static_cast<QWidget*>(nullptr));
    // No other command can start while a step waits for the box.
    QCOMPARE(shown[0].modality, Qt::ApplicationModal);
    const std::string stopped = Crlf({"G00 X5 Y5", "G00 Z2.5400", "G00 X1 Y1", "G00 Z5.0000"});
    QCOMPARE(Shown(form.RichEdit1), stopped);

    // A second Execute optimization neither shows the box again nor takes a line from the input.
    Click(form.Button2);
    QVERIFY(MessageBoxes::TakeRecorded().isEmpty());
    QCOMPARE(Shown(form.RichEdit1), stopped);

    Click(form.Button3);
    QCOMPARE(MessageBoxes::TakeRecorded().size(), 1);
    QCOMPARE(Shown(form.RichEdit1), stopped);

    w.OpenBytes(file);
    Click(form.Button2);
    QCOMPARE(MessageBoxes::TakeRecorded().size(), 1);
  }

  void captionIsTheExecutableName_data() {
    QTest::addColumn<QString>("executable");
    QTest::addColumn<QString>("caption");
    QTest::newRow("plain") << "/usr/bin/vellicor" << "vellicor";
    QTest::newRow("capitals after the first") << "/opt/VELLICOR" << "Vellicor";
    QTest::newRow("from the first dot") << "/opt/Vellicor.Main.exe" << "Vellicor";
    QTest::newRow("first character kept") << "/x/vELLICOR.exe" << "vellicor";
    QTest::newRow("folder dots ignored") << "/a.b/tool" << "tool";
  }

  void captionIsTheExecutableName() {
    QFETCH(QString, executable);
    QFETCH(QString, caption);
    // The folder goes first, then everything from the first dot, then all but the first character
    // is made lower case: "/opt/Vellicor.Main.exe" becomes "Vellicor.Main.exe" and then
    // "Vellicor".
    QCOMPARE(ApplicationTitle(executable), caption);
  }

  void boxTextEndsWithAPeriod_data() {
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QString>("text");
    // A period is added only when the last character sorts after the period, 0x2E. The quote
    // (0x22) and the hyphen (0x2D) lie below it and stay bare, the slash (0x2F) lies just above
    // and gets one.
    QTest::newRow("letter") << QByteArray("Stream write error") << "Stream write error.";
    QTest::newRow("period") << QByteArray("done.") << "done.";
    QTest::newRow("quote is below the period") << QByteArray("named \"x\"") << "named \"x\"";
    QTest::newRow("hyphen is below the period") << QByteArray("a-") << "a-";
    QTest::newRow("slash is above the period") << QByteArray("a/") << "a/.";
    // A lone 0xE9 is not valid UTF-8 and is shown as the Latin-1 letter. The next row spells the
    // same letter in UTF-8 as 0xC3 0xA9, and both must read alike.
    QTest::newRow("byte above 0x7F") << QByteArray("caf\xe9") << "caf\u00e9.";
    QTest::newRow("UTF-8 file name") << QByteArray("\"/tmp/caf\xc3\xa9\"") << "\"/tmp/caf\u00e9\"";
    QTest::newRow("empty") << QByteArray() << "";
  }

  void boxTextEndsWithAPeriod() {
    QFETCH(QByteArray, message);
    QFETCH(QString, text);
    QCOMPARE(ErrorBoxText(std::string_view(message.constData(), static_cast<std::size_t>(message.size()))), text);
  }
};

QTEST_MAIN(WindowFailuresTest)
#include "WindowFailuresTest.moc"
