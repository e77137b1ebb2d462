// The hostile contents and files, through the window. A content that
// vellicor-cli optimizes is saved byte for byte as vellicor-cli writes it; a
// rejected one shows its message. A file that cannot be read, or saved,
// shows the system's message, and the panes and files stay as they were.

#include <sys/mount.h>

#include <QtTest>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "HostileContents.h"
#include "LinesKept.h"
#include "RunCli.h"
#include "TempFolder.h"
#include "UnprivilegedUser.h"
#include "WindowFixture.h"

using namespace windowtest;
using vellicor::testing::ReadBytes;
using vellicor::testing::TempFolder;

namespace {

namespace fs = std::filesystem;

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The one box a failed command showed.
QString FailureShown() {
  const QList<ShownMessage> shown = MessageBoxes::TakeRecorded();
  // Any other number of boxes gives a text such as "<0 boxes>", so the caller's comparison fails
  // and QCOMPARE prints the count.
  return shown.size() == 1 ? shown[0].text : QStringLiteral("<%1 boxes>").arg(shown.size());
}

std::string Output(const TForm1& form) { return std::string(form.Engine().memo4.Text()); }

}  // namespace

// Qt Test runs each private slot as a test. Each builds its own folder and window, and relies on
// locals being destroyed in reverse order to undo its changes.
class WindowHostileTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls this first and then runs the test of the same name once per row. The column
  // holds an index because an int needs no metatype registration.
  void contentGivesWhatTheCommandLineGives_data() {
    QTest::addColumn<int>("row");
    int row = 0;
    for (const auto& c : vellicor::testing::kHostileContents) QTest::newRow(c.name) << row++;
  }

  void contentGivesWhatTheCommandLineGives() {
    QFETCH(int, row);
    const auto& c = vellicor::testing::kHostileContents[row];
    const TempFolder folder(std::string("window-") + c.name);
    const std::string input = c.bytes();
    const std::string in = folder.Write("in.gcode", input);

    Window w;
    Open(*w.form, Q(in));
    Click(w.form->Button2);
    if (c.failure != nullptr) {
      // Only the start is compared, so the window may add text after the message. A rejected
      // content has nothing to save, and the test ends here.
      QVERIFY2(FailureShown().startsWith(QString::fromLatin1(c.failure)), c.failure);
      return;
    }
    Click(w.form->Button4);
    Save(*w.form, Q(folder.File("window.gcode")));
    QVERIFY(MessageBoxes::TakeRecorded().isEmpty());

    // The command line reads the same input file but writes under another name, so both outputs
    // exist for the comparison.
    const auto cli = vellicor::testing::RunCli({"-o", folder.File("cli.gcode"), in});
    QCOMPARE(cli.exitCode, 0);
    const std::string saved = ReadBytes(folder.File("window.gcode"));
    QVERIFY(saved == ReadBytes(folder.File("cli.gcode")));
    QVERIFY(vellicor::testing::EveryLineKept(input, saved));
  }

  void unreadableInputLeavesThePanesAsTheyWere() {
    const TempFolder folder("window-unreadable");
    const std::string in = folder.Write("in.gcode", "G21\r\n");
    // Removing the file later needs rights on its folder, not on the file, so the clean-up still
    // works.
    fs::permissions(in, fs::perms::none);
    Window w;
    Open(*w.form, ExamplePath("drawing.gcode"));
    Click(w.form->Button2);
    // A completed run fills the pane first, so that a failed open has something it could damage.
    const std::string before = Output(*w.form);

    // Declared after the folder and the window, so the original ids return before either is
    // destroyed. The files and the example are prepared earlier, under the original user.
    const vellicor::testing::UnprivilegedUser user;
    if (!user.WhyNot().empty()) QSKIP(qPrintable("root reads every file: " + Q(user.WhyNot())));
    Open(*w.form, Q(in));
    // The window ends the system's message with a full stop, which the command line does not
    // print.
    QCOMPARE(FailureShown(), QStringLiteral("Cannot open file \"%1\". Permission denied.").arg(Q(in)));
    QVERIFY(Output(*w.form) == before);
  }

  void saveIntoReadOnlyFolderLeavesTheFileAsItWas() {
    const TempFolder folder("window-read-only");
    fs::create_directory(folder.File("locked"));
    const std::string out = folder.Write("locked/out.gcode", "precious\r\n");
    // Read and search rights stay, so the existing file can still be seen, which leads to the
    // question about replacing it, and read back at the end.
    fs::permissions(folder.File("locked"), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    Window w;
    Open(*w.form, ExamplePath("drawing.gcode"));
    Click(w.form->Button2);

    const vellicor::testing::UnprivilegedUser user;
    if (!user.WhyNot().empty()) QSKIP(qPrintable("root writes into every folder: " + Q(user.WhyNot())));
    // The answer must be set before Save, because the question comes up during that call.
    MessageBoxes::SetNextAnswer(true);  // replace the file when asked
    Save(*w.form, Q(out));
    const QList<ShownMessage> shown = MessageBoxes::TakeRecorded();
    // QCOMPARE returns on a mismatch, so shown[1] is read only when it exists.
    QCOMPARE(shown.size(), 2);  // the question, then the failure
    QCOMPARE(shown[1].text, QStringLiteral("Cannot create file \"%1\". Permission denied.").arg(Q(out)));
    QCOMPARE(ReadBytes(out), std::string("precious\r\n"));
  }

  void saveOntoAFullDiskLeavesTheFileAsItWas() {
    const TempFolder folder("window-full-disk");
    fs::create_directory(folder.File("disk"));
    const std::string disk = folder.File("disk");
    if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0) {
      QSKIP(qPrintable(QStringLiteral("cannot mount a small tmpfs here: ") + QString::fromLatin1(std::strerror(errno))));
    }
    // A failed check returns early, so a destructor does the unmounting. It runs before the
    // folder's own, which could not remove a mount point in use; MNT_DETACH works even while a
    // file on the disk is open.
    struct Unmount {
      std::string at;
      ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
    } unmount{disk};
    const std::string out = folder.Write("disk/out.gcode", "precious\r\n");

    // Four times the size of the 64k disk, so the output cannot fit: 5462 copies of 48 bytes make
    // 262176 bytes. The input itself goes to the outer folder, which is not on the small disk.
    std::string big;
    while (big.size() < 256 * 1024) big += "G21\r\nG00 Z2.5400\r\nG00 X1 Y1\r\nG01 X2 Y2\r\nG00 Z5\r\n";
    const std::string in = folder.Write("in.gcode", big);
    Window w;
    Open(*w.form, Q(in));
    Click(w.form->Button2);
    Click(w.form->Button4);
    MessageBoxes::SetNextAnswer(true);
    Save(*w.form, Q(out));
    const QList<ShownMessage> shown = MessageBoxes::TakeRecorded();
    QCOMPARE(shown.size(), 2);  // the question, then the failure
    QCOMPARE(shown[1].text, QStringLiteral("Stream write error."));
    QCOMPARE(ReadBytes(out), std::string("precious\r\n"));
    // The old file is the one entry left, so no partly written file stayed beside it.
    QCOMPARE(std::distance(fs::directory_iterator(disk), fs::directory_iterator()), 1);
  }
};

// The class with Q_OBJECT is defined in a .cpp file, so its moc output has to be included here,
// after the class.
QTEST_MAIN(WindowHostileTest)
#include "WindowHostileTest.moc"
