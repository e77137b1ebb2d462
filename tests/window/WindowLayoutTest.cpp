// The window as it is laid out: controls, texts, tab order, focus, and the
// fixed geometry that resizing keeps and a non-96 dpi screen scales once.

#include <QMenuBar>
#include <QStatusBar>
#include <QtTest>

#include "FormLayout.h"
#include "WindowFixture.h"

using namespace windowtest;

namespace {

// Two controls and the client area at a few screen scales.
struct Scaled {
  // Also the lookup key in ScaledFor, which compares it exactly, so a fractional screen value such
  // as 119.9 matches no row.
  double dpi;
  QRect button1, memo4;
  QSize client;
};
// Each coordinate and length is the 96 dpi value times dpi / 96, rounded separately with halves
// going up. At 120 the factor is 1.25: width 75 gives 93.75 and so 94, height 682 gives 852.5 and
// so 853. At 144 it is 1.5: 25 gives 37.5 and so 38.
const Scaled kScaled[] = {
    {96, QRect(8, 8, 75, 25), QRect(607, 39, 393, 682), QSize(1008, 729)},
    {120, QRect(10, 10, 94, 31), QRect(759, 49, 491, 853), QSize(1260, 911)},
    {144, QRect(12, 12, 113, 38), QRect(911, 59, 590, 1023), QSize(1512, 1094)},
};

// The result points into the static table, or is null when the scale has no row; callers that take
// dpi from the screen must check for that.
const Scaled* ScaledFor(double dpi) {
  for (const Scaled& s : kScaled) {
    if (s.dpi == dpi) return &s;
  }
  return nullptr;
}

}  // namespace

class WindowLayoutTest : public QObject {
  Q_OBJECT

 private:
  // Looks up by Qt object name, not by member name: the pane reached as form.memo4 is found here
  // as "Memo4". The result is null when no direct child has that name.
  static QWidget* Control(TForm1& form, const QString& name) {
    return form.findChild<QWidget*>(name, Qt::FindDirectChildrenOnly);
  }

  // Shared by two tests. The row name doubles as the object name passed to Control, so it must
  // match exactly. The geometry is the unscaled 96 dpi design.
  static void AddControlRows() {
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("visible");
    QTest::newRow("Button1") << QRect(8, 8, 75, 25) << "Open" << true;
    QTest::newRow("Memo1") << QRect(89, 8, 911, 25) << "" << true;
    QTest::newRow("RichEdit1") << QRect(8, 39, 393, 682) << "" << true;
    QTest::newRow("Button2") << QRect(407, 39, 194, 25) << "Execute optimization" << true;
    QTest::newRow("Button3") << QRect(407, 70, 194, 25) << "Step by step" << true;
    QTest::newRow("Label2") << QRect(417, 104, 113, 51)
                            << "Z UP position value   for example base value:  2.5400" << true;
    QTest::newRow("Edit3") << QRect(536, 118, 65, 21) << "2.5400" << true;
    QTest::newRow("Button4") << QRect(407, 161, 113, 25) << "Clear and finish" << true;
    QTest::newRow("Button5") << QRect(526, 161, 75, 25) << "Save" << true;
    QTest::newRow("Memo3") << QRect(407, 192, 194, 529) << "" << true;
    // Edit1 and Edit2 lie over the top of Memo3 and overlap each other, which does no harm only
    // while both stay hidden.
    QTest::newRow("Edit1") << QRect(407, 192, 194, 21) << "" << false;
    QTest::newRow("Edit2") << QRect(407, 205, 194, 21) << "" << false;
    QTest::newRow("Memo4") << QRect(607, 39, 393, 682) << "" << true;
  }

  // The fallback text differs from every expected text, so a control of an unhandled type fails
  // the comparison even where the row expects an empty string.
  static QString TextOf(QWidget* control) {
    if (auto* button = qobject_cast<QPushButton*>(control)) return button->text();
    if (auto* label = qobject_cast<QLabel*>(control)) return label->text();
    if (auto* edit = qobject_cast<QLineEdit*>(control)) return edit->text();
    if (auto* pane = qobject_cast<PaneEditor*>(control)) return QString::fromStdString(Shown(pane));
    return QStringLiteral("<unknown control>");
  }

 private slots:
  void controlsSitWhereDesigned_data() { AddControlRows(); }

  void controlsSitWhereDesigned() {
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    QFETCH(bool, visible);
    Window w;
    QWidget* control = Control(*w.form, QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(control != nullptr);
    QCOMPARE(control->geometry(), geometry);
    QCOMPARE(TextOf(control), text);
    QCOMPARE(control->isVisible(), visible);
  }

  void resizingMovesNoControl_data() { AddControlRows(); }

  void resizingMovesNoControl() {
    QFETCH(QRect, geometry);
    Window w;
    QWidget* control = Control(*w.form, QString::fromLatin1(QTest::currentDataTag()));
    // One size is larger than the 1008 x 729 design and one smaller. Checking the form's size
    // first proves the resize took effect; otherwise unchanged controls would prove nothing.
    for (const QSize size : {QSize(1400, 1000), QSize(500, 300)}) {
      w.form->resize(size);
      QCoreApplication::processEvents();
      QCOMPARE(w.form->size(), size);
      QCOMPARE(control->geometry(), geometry);
    }
  }

  void windowHasItsCaptionSizeAndNoBars() {
    Window w;
    TForm1& form = *w.form;
    QCOMPARE(form.windowTitle(), QStringLiteral("Vellicor"));
    QCOMPARE(form.size(), QSize(1008, 729));
    QVERIFY(form.findChildren<QMenuBar*>().isEmpty());
    QVERIFY(form.findChildren<QStatusBar*>().isEmpty());
    QVERIFY(form.Label2->wordWrap());
    for (QPushButton* button : form.findChildren<QPushButton*>()) {
      QVERIFY(!button->isDefault());
      QVERIFY(!button->autoDefault());
      // Qt reads an ampersand in a button text as a mnemonic marker, so its absence means no
      // button has an Alt shortcut from its text.
      QVERIFY(!button->text().contains(QLatin1Char('&')));
    }
  }

  void panesHoldBytesAndBreakLinesWithCrLf() {
    Window w;
    for (PaneEditor* pane : w.form->findChildren<PaneEditor*>()) {
      // Code page 0 is Scintilla's single-byte mode: each byte is one character, and bytes above
      // 127 are not interpreted as UTF-8.
      QCOMPARE(pane->SendScintilla(QsciScintillaBase::SCI_GETCODEPAGE), 0L);
      // This mode decides what the Enter key inserts; line ends already in the text are not
      // converted by it.
      QCOMPARE(pane->SendScintilla(QsciScintillaBase::SCI_GETEOLMODE),
               static_cast<long>(QsciScintillaBase::SC_EOL_CRLF));
      QVERIFY(!pane->isReadOnly());
    }
  }

  void tabWalksTheControlsInDesignOrder() {
    Window w;
    TForm1& form = *w.form;
    QApplication::setActiveWindow(&form);
    // focusWidget() is null while no window of the application is active, so the key clicks below
    // depend on this wait.
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(form.RichEdit1));

    // The hidden fields keep their place in the order but take no focus.
    const QStringList expected = {"Button1", "Memo1", "Button2", "Button3", "Edit3", "Memo3",
                                  "Button4", "Button5", "Memo4", "RichEdit1"};
    QStringList visited;
    // Focus starts on RichEdit1, the last in the order, so the first Tab wraps to Button1 and the
    // tenth returns to RichEdit1. A pane that took Tab as text would repeat its own name in the
    // list.
    for (int i = 0; i < expected.size(); ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      visited << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(visited, expected);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Memo4"));
  }

  void otherScreenScaleScalesTheDesignOnce_data() {
    QTest::addColumn<double>("dpi");
    for (const Scaled& s : kScaled) QTest::newRow(QByteArray::number(s.dpi).constData()) << s.dpi;
  }

  void otherScreenScaleScalesTheDesignOnce() {
    QFETCH(double, dpi);
    // Not null here, since the dpi values come from the same table.
    const Scaled* expected = ScaledFor(dpi);
    Window w;
    TForm1& form = *w.form;
    // Applied twice, as a second look at the screen would: the result is
    // the design scaled once.
    LayOut(form, dpi);
    // Scaling the current geometry instead of the design would show here: at 120 dpi Button1's
    // width would go from 94 to about 118. The 96 dpi row cannot reveal this, its factor being 1.
    LayOut(form, dpi);
    QCOMPARE(form.Button1->geometry(), expected->button1);
    QCOMPARE(form.memo4->geometry(), expected->memo4);
    QCOMPARE(form.size(), expected->client);
  }

  // ctest also runs this on screens of 144 dpi (see CMakeLists.txt): with
  // Qt's own scaling off the window scales itself when created; with it on,
  // Qt reports 96 dpi and scales every pixel itself, and the window must not
  // scale a second time.
  void creationScalesToTheScreen() {
    const double dpi = QGuiApplication::primaryScreen()->logicalDotsPerInch();
    const Scaled* expected = ScaledFor(dpi);
    // Must precede the comparisons, which dereference the table row.
    if (expected == nullptr) QSKIP("no expected layout for this screen's dpi");
    Window w;
    TForm1& form = *w.form;
    QCOMPARE(form.Button1->geometry(), expected->button1);
    QCOMPARE(form.memo4->geometry(), expected->memo4);
    QCOMPARE(form.size(), expected->client);
    // With the variable unset or empty, the ratio goes unchecked and only the geometry counts.
    const QByteArray wantedRatio = qgetenv("VELLICOR_EXPECT_PIXEL_RATIO");
    if (!wantedRatio.isEmpty()) QCOMPARE(form.devicePixelRatioF(), wantedRatio.toDouble());
  }
};

QTEST_MAIN(WindowLayoutTest)
#include "WindowLayoutTest.moc"
