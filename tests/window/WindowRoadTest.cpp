// The user's road through the window: open, execute or step, clear and
// finish, save; the panes after each command, and bytes and line ends that
// must come through unchanged.

#include <QtTest>

#include "WindowFixture.h"

using namespace windowtest;

class WindowRoadTest : public QObject {
  Q_OBJECT

 private:
  // Every pane shows exactly what the engine holds.
  static void VerifyPanesShowEngine(const TForm1& form) {
    const auto& ws = form.Engine();
    QCOMPARE(Shown(form.RichEdit1), std::string(ws.RichEdit1.Text()));
    QCOMPARE(Shown(form.Memo3), std::string(ws.Memo3.Text()));
    QCOMPARE(Shown(form.memo4), std::string(ws.memo4.Text()));
    QCOMPARE(Shown(form.Memo1), std::string(ws.Memo1.Text()));
  }

 private slots:
  void overviewRoadGivesTheExpectedFile() {
    Window w;
    TForm1& form = *w.form;
    const QString input = ExamplePath("drawing.gcode");

    Open(form, input);
    QCOMPARE(Shown(form.Memo1), input.toStdString() + "\r\n");
    QCOMPARE(Shown(form.RichEdit1), WithCrlf(ReadBytes(input)));

    Click(form.Button2);
    QCOMPARE(Shown(form.RichEdit1), std::string());
    VerifyPanesShowEngine(form);

    Click(form.Button4);
    QCOMPARE(Shown(form.Memo3), std::string("Full optimization\r\r\r\nnumbers of recors: 4\r\n"));
    VerifyPanesShowEngine(form);

    Save(form, w.Path("out.gcode"));
    QCOMPARE(ReadBytes(w.Path("out.gcode")), ReadBytes(ExamplePath("drawing.optimized.gcode")));
    QVERIFY(MessageBoxes::TakeRecorded().isEmpty());
  }

  void stepByStepShowsEachLineMove() {
    const std::vector<std::string> lines = {"G21",         "G00 Z2.5400", "G00 X50 Y50",
                                            "G01 Z-0.1",   "G00 Z2.5400", "G00 X10 Y10",
                                            "M05",         "G00 Z5.0000", "M30"};
    std::string file;
    for (const auto& line : lines) file += line + "\r\n";
    const std::string header = Crlf({"G21"});
    const std::string flushed = Crlf({"G21", "G00 Z2.5400", "G00 X10 Y10", "", "G00 Z2.5400",
                                      "G00 X50 Y50", "G01 Z-0.1", ""});
    struct Expected {
      const char* lineRead;        // what the hidden raw line field holds
      std::size_t firstInputLine;  // the input pane holds the lines from here on
      std::string recordBuffer;
      std::string output;
    };
    const Expected steps[] = {
        {"G21", 1, "", header},
        {"G00 Z2.5400", 2, Crlf({"G00 Z2.5400"}), header},
        {"G00 X50 Y50", 3, Crlf({"G00 Z2.5400", "G00 X50 Y50"}), header},
        {"G01 Z-0.1", 4, Crlf({"G00 Z2.5400", "G00 X50 Y50", "G01 Z-0.1"}), header},
        // The next stroke opens: the buffer starts anew.
        {"G00 Z2.5400", 5, Crlf({"G00 Z2.5400"}), header},
        {"G00 X10 Y10", 6, Crlf({"G00 Z2.5400", "G00 X10 Y10"}), header},
        // M05 ends the group: the nearer stroke first, and M05 stays in the input.
        {"M05", 6, Crlf({"G00 Z2.5400", "G00 X10 Y10"}), flushed},
        {"M05", 7, Crlf({"G00 Z2.5400", "G00 X10 Y10"}), flushed + Crlf({"M05"})},
        {"G00 Z5.0000", 8, Crlf({"G00 Z2.5400", "G00 X10 Y10"}), flushed + Crlf({"M05", "G00 Z5.0000"})},
        {"M30", 9, Crlf({"G00 Z2.5400", "G00 X10 Y10"}), flushed + Crlf({"M05", "G00 Z5.0000", "M30"})},
    };

    Window w;
    TForm1& form = *w.form;
    w.OpenBytes(file);
    for (const Expected& e : steps) {
      Click(form.Button3);
      std::string input;
      for (std::size_t i = e.firstInputLine; i < lines.size(); ++i) input += lines[i] + "\r\n";
      QCOMPARE(Shown(form.RichEdit1), input);
      QCOMPARE(Shown(form.Memo3), e.recordBuffer);
      QCOMPARE(Shown(form.memo4), e.output);
      QCOMPARE(form.Edit1->text(), QString::fromLatin1(e.lineRead));
      VerifyPanesShowEngine(form);
    }

    Click(form.Button4);
    QCOMPARE(Shown(form.memo4), Crlf({"G21", "G00 Z2.5400", "G00 X10 Y10", "G00 Z2.5400", "G00 X50 Y50",
                                      "G01 Z-0.1", "M05", "G00 Z5.0000", "M30"}));
    // The count is that of the last flush: the retract after M05 found no
    // live record.
    QCOMPARE(Shown(form.Memo3), std::string("Full optimization\r\r\r\nnumbers of recors: 0\r\n"));
    QVERIFY(MessageBoxes::TakeRecorded().isEmpty());
  }

  void lineEndsOfAnyKindGiveTheSameResult_data() {
    QTest::addColumn<QByteArray>("lineEnd");
    QTest::newRow("CR LF") << QByteArray("\r\n");
    QTest::newRow("mixed") << QByteArray("\r\n\n\r");
    QTest::newRow("LF only") << QByteArray("\n");
    QTest::newRow("CR only") << QByteArray("\r");
  }

  void lineEndsOfAnyKindGiveTheSameResult() {
    QFETCH(QByteArray, lineEnd);
    // The example has LF line ends; "mixed" ends its lines by turns with
    // CR LF and with CR (an LF after a CR would pair with it).
    QByteArray bytes = QByteArray::fromStdString(ReadBytes(ExamplePath("drawing.gcode")));
    if (lineEnd == "\r\n\n\r") {
      QByteArray mixed;
      int line = 0;
      for (const char c : bytes) {
        if (c == '\n') {
          mixed += (line++ % 2 == 0) ? "\r\n" : "\r";
        } else {
          mixed += c;
        }
      }
      bytes = mixed;
    } else {
      bytes.replace("\n", lineEnd);
    }

    Window w;
    TForm1& form = *w.form;
    w.OpenBytes(bytes.toStdString());
    QCOMPARE(Shown(form.RichEdit1), WithCrlf(ReadBytes(ExamplePath("drawing.gcode"))));
    Click(form.Button2);
    Click(form.Button4);
    Save(form, w.Path("out.gcode"));
    QCOMPARE(ReadBytes(w.Path("out.gcode")), ReadBytes(ExamplePath("drawing.optimized.gcode")));
  }

  // A file whose one stroke group is already in order comes back as it
  // went in, whatever bytes its lines carry. A line that begins with NUL
  // compacts to nothing and passes through like any foreign line.
  void everyByteValueSurvives() {
    std::string allBytes;
    for (int b = 0; b < 256; ++b) {
      if (b != '\r' && b != '\n') allBytes += static_cast<char>(b);
    }
    const std::string nul(1, '\0');
    const std::string file = Crlf({"G21", "(" + allBytes + ")", nul + "G00 X5 Y5", "G00 Z2.5400",
                                   "G00 X1 Y1", "G01 X2 Y2 ; \xe9t\xe9 \x80\xff" + nul + "x", "G00 Z5.0000",
                                   "M30 " + nul + "\xa0"});

    Window w;
    TForm1& form = *w.form;
    w.OpenBytes(file);
    QCOMPARE(Shown(form.RichEdit1), file);
    Click(form.Button2);
    QCOMPARE(Shown(form.memo4), Crlf({"G21", "(" + allBytes + ")", nul + "G00 X5 Y5", "G00 Z2.5400",
                                      "G00 X1 Y1", "G01 X2 Y2 ; \xe9t\xe9 \x80\xff" + nul + "x", "",
                                      "G00 Z5.0000", "M30 " + nul + "\xa0"}));
    Click(form.Button4);
    Save(form, w.Path("out.gcode"));
    QCOMPARE(ReadBytes(w.Path("out.gcode")), file);
    QVERIFY(MessageBoxes::TakeRecorded().isEmpty());
  }

  // Typed text is taken from the editor byte for byte: a pane holding
  // every byte value, touched by one keystroke, still holds them all.
  void typingKeepsTheOtherBytesOfAPane() {
    std::string allBytes;
    for (int b = 0; b < 256; ++b) {
      if (b != '\r' && b != '\n') allBytes += static_cast<char>(b);
    }
    const std::string file = Crlf({"(" + allBytes + ")", "M30"});

    Window w;
    TForm1& form = *w.form;
    w.OpenBytes(file);
    form.RichEdit1->setFocus();
    QTest::keyClick(form.RichEdit1, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(form.RichEdit1, "M2");
    Click(form.Button2);
    Click(form.Button4);
    Save(form, w.Path("out.gcode"));
    QCOMPARE(ReadBytes(w.Path("out.gcode")), file + "M2\r\n");
  }
};

QTEST_MAIN(WindowRoadTest)
#include "WindowRoadTest.moc"
