// What the user types into the panes and the Z-up field between commands
// becomes the engine's state before the next command.

#include <QtTest>

#include "WindowFixture.h"

using namespace windowtest;

namespace {

// Two strokes drawn at Z-up 1.0000, the far one first.
const std::string kStrokesAtZ1 = Crlf({"G21", "G00 Z1.0000", "G00 X50 Y50", "G01 X60 Y50", "G00 Z1.0000",
                                       "G00 X10 Y10", "G01 X20 Y10", "G00 Z5.0000", "M30"});

void TypeAtEnd(PaneEditor* pane, const QString& keys) {
  pane->setFocus();
  QTest::keyClick(pane, Qt::Key_End, Qt::ControlModifier);
  QTest::keyClicks(pane, keys);
}

}  // namespace

class WindowEditsTest : public QObject {
  Q_OBJECT

 private slots:
  void zUpFieldIsReadAtEveryStep_data() {
    QTest::addColumn<QString>("typedZUp");
    QTest::addColumn<QString>("boxShown");
    QTest::addColumn<std::string>("output");
    // With the initial 2.5400, G00 Z1.0000 is a retract, and the rapid move
    // after it has no record to go to.
    QTest::newRow("initial 2.5400") << QString() << QStringLiteral("GOO modulban vez=0")
                                    << Crlf({"G21", "G00 Z1.0000"});
    QTest::newRow("typed 1.0000") << QStringLiteral("1.0000") << QString()
                                  << Crlf({"G21", "G00 Z1.0000", "G00 X10 Y10", "G01 X20 Y10", "",
                                           "G00 Z1.0000", "G00 X50 Y50", "G01 X60 Y50", "", "G00 Z5.0000",
                                           "M30"});
  }

  void zUpFieldIsReadAtEveryStep() {
    QFETCH(QString, typedZUp);
    QFETCH(QString, boxShown);
    QFETCH(std::string, output);

    Window w;
    TForm1& form = *w.form;
    w.OpenBytes(kStrokesAtZ1);
    if (!typedZUp.isEmpty()) {
      form.Edit3->setFocus();
      form.Edit3->selectAll();
      QTest::keyClicks(form.Edit3, typedZUp);
    }
    Click(form.Button2);

    QCOMPARE(Shown(form.memo4), output);
    const QList<ShownMessage> shown = MessageBoxes::TakeRecorded();
    QCOMPARE(shown.size(), boxShown.isEmpty() ? 0 : 1);
    if (!boxShown.isEmpty()) QCOMPARE(shown[0].text, boxShown);
  }

  // Typing Enter gives CR LF, and lines typed into the input pane are
  // optimized like the loaded ones.
  void linesTypedIntoTheInputPaneAreRead() {
    Window w;
    TForm1& form = *w.form;
    w.OpenBytes(Crlf({"G21", "G00 Z2.5400", "G00 X50 Y50"}));
    TypeAtEnd(form.RichEdit1, QStringLiteral("G01 X60 Y50"));
    QTest::keyClick(form.RichEdit1, Qt::Key_Return);
    QTest::keyClicks(form.RichEdit1, QStringLiteral("G00 Z2.5400"));
    QTest::keyClick(form.RichEdit1, Qt::Key_Return);
    QTest::keyClicks(form.RichEdit1, QStringLiteral("G00 X1 Y1"));
    QTest::keyClick(form.RichEdit1, Qt::Key_Return);
    QTest::keyClicks(form.RichEdit1, QStringLiteral("G00 Z5"));

    Click(form.Button3);
    QCOMPARE(std::string(form.Engine().RichEdit1.Text()),
             Crlf({"G00 Z2.5400", "G00 X50 Y50", "G01 X60 Y50", "G00 Z2.5400", "G00 X1 Y1"}) + "G00 Z5");
    Click(form.Button2);
    QCOMPARE(Shown(form.memo4), Crlf({"G21", "G00 Z2.5400", "G00 X1 Y1", "", "G00 Z2.5400", "G00 X50 Y50",
                                      "G01 X60 Y50", "", "G00 Z5"}));
  }

  // Text typed into the record buffer becomes part of the record when its
  // text is stored.
  void textTypedIntoTheRecordBufferJoinsTheRecord() {
    Window w;
    TForm1& form = *w.form;
    w.OpenBytes(Crlf({"G00 Z2.5400", "G00 X5 Y5", "G01 X6 Y6", "G00 Z5.0000"}));
    Click(form.Button3);
    Click(form.Button3);
    TypeAtEnd(form.Memo3, QStringLiteral("(typed)"));
    QTest::keyClick(form.Memo3, Qt::Key_Return);
    Click(form.Button2);
    QCOMPARE(Shown(form.memo4), Crlf({"G00 Z2.5400", "G00 X5 Y5", "(typed)", "G01 X6 Y6", "", "G00 Z5.0000"}));
  }

  // The output pane is editable too, and Save writes what it holds; a typed
  // character takes one byte (Latin-1), as every character of the panes does.
  void textTypedIntoTheOutputPaneIsSaved() {
    Window w;
    TForm1& form = *w.form;
    w.OpenBytes(Crlf({"G21", "M30"}));
    Click(form.Button2);
    TypeAtEnd(form.memo4, QStringLiteral("(fin"));
    QTest::sendKeyEvent(QTest::Click, form.memo4, Qt::Key_Eacute, QStringLiteral("\u00e9"), Qt::NoModifier);
    QTest::keyClicks(form.memo4, QStringLiteral(")"));
    Save(form, w.Path("out.gcode"));
    QCOMPARE(ReadBytes(w.Path("out.gcode")), Crlf({"G21", "M30"}) + "(fin\xe9)");
  }

  // A typed path in the file-name box is the box's text; Open replaces it.
  void fileNameBoxTakesTypedTextUntilTheNextOpen() {
    Window w;
    TForm1& form = *w.form;
    TypeAtEnd(form.Memo1, QStringLiteral("notes"));
    Click(form.Button3);
    QCOMPARE(std::string(form.Engine().Memo1.Text()), std::string("notes"));
    w.OpenBytes(Crlf({"M30"}));
    QCOMPARE(Shown(form.Memo1), w.Path("input.gcode").toStdString() + "\r\n");
  }
};

QTEST_MAIN(WindowEditsTest)
#include "WindowEditsTest.moc"
