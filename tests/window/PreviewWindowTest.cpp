// The Preview window on the offscreen platform: grabbed, it shows cuts,
// travel and starts in their colours where the drawing has them, for the
// order before and after; the wheel, a drag and Fit change the view the way
// a user expects. Each case runs on a small drawing (painted antialiased)
// and on the same drawing padded to a large one (painted with the level of
// detail of large drawings).

#include <QImage>
#include <QLabel>
#include <QWheelEvent>
#include <QtTest>
#include <memory>

#include "PixelLines.h"
#include "PreviewCanvas.h"
#include "PreviewWindow.h"

using vellicor::picture::MoveKind;
using vellicor::picture::Point;
using vellicor::picture::Toolpath;

namespace {

// Two strokes: A along y = 0, B along y = 60. Before, the travel between
// them runs diagonally (100, 0) -> (0, 60); after, B is drawn from its other
// end, and the travel runs straight up (100, 0) -> (100, 60). Far from both
// travels, `padding` tiny cuts fill a small square to make a large drawing.
struct Drawing {
  Toolpath before, after;
  explicit Drawing(int padding) {
    for (Toolpath* toolpath : {&before, &after}) {
      toolpath->AddStrokeStart({0, 0});
      toolpath->AddLine(MoveKind::Cut, {0, 0}, {100, 0});
    }
    before.AddLine(MoveKind::Travel, {100, 0}, {0, 60});
    before.AddStrokeStart({0, 60});
    before.AddLine(MoveKind::Cut, {0, 60}, {100, 60});
    after.AddLine(MoveKind::Travel, {100, 0}, {100, 60});
    after.AddStrokeStart({100, 60});
    after.AddLine(MoveKind::Cut, {100, 60}, {0, 60});
    for (Toolpath* toolpath : {&before, &after}) {
      Point at{-30, 80};
      for (int i = 0; i < padding; ++i) {
        const Point to{-30 + (i % 97) * 0.1L, 80 + (i % 89) * 0.1L};
        toolpath->AddLine(MoveKind::Cut, at, to);
        at = to;
      }
    }
  }
};

enum class Ink { Cut, TravelBefore, TravelAfter, Start };

// Colours as painted over white, antialiased or not: judged by hue, not by
// exact value.
bool IsInk(QRgb pixel, Ink ink) {
  const int r = qRed(pixel), g = qGreen(pixel), b = qBlue(pixel);
  switch (ink) {
    case Ink::Cut:
      return std::max({r, g, b}) < 110;
    case Ink::TravelBefore:
      return r - g > 50 && r - b > 50;
    case Ink::TravelAfter:
      return b - r > 50 && b - g > 20;
    case Ink::Start:
      return g - r > 40 && g - b > 30;
  }
  return false;
}

// Whether a pixel of that ink lies within `reach` pixels of `at`.
bool InkNear(const QImage& image, QPointF at, Ink ink, int reach = 3) {
  const QPoint centre = at.toPoint();
  for (int dy = -reach; dy <= reach; ++dy) {
    for (int dx = -reach; dx <= reach; ++dx) {
      const QPoint p = centre + QPoint(dx, dy);
      if (image.rect().contains(p) && IsInk(image.pixel(p), ink)) return true;
    }
  }
  return false;
}

QImage Grab(PreviewCanvas* canvas) {
  return canvas->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

void Wheel(QWidget* widget, QPointF at, int angle) {
  QWheelEvent event(at, widget->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(widget, &event);
}

void Mouse(QWidget* widget, QEvent::Type type, QPointF at, Qt::MouseButtons held) {
  QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
  QCoreApplication::sendEvent(widget, &event);
}

}  // namespace

class PreviewWindowTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<Drawing> drawing_;
  std::unique_ptr<PreviewWindow> window_;

  PreviewCanvas* Canvas() const { return window_->Canvas(); }

  static void AddSizes() {
    QTest::addColumn<int>("padding");
    QTest::newRow("small") << 0;
    QTest::newRow("large") << 40000;
  }

  void Show(int padding) {
    drawing_ = std::make_unique<Drawing>(padding);
    window_->SetToolpaths(drawing_->before, drawing_->after, QStringLiteral("Saving: 12.3 mm"));
  }

 private slots:
  void init() {
    window_ = std::make_unique<PreviewWindow>();
    window_->resize(700, 520);
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
  }
  void cleanup() { window_.reset(); }

  void showsEachInkWhereTheDrawingHasIt_data() { AddSizes(); }
  void showsEachInkWhereTheDrawingHasIt() {
    QFETCH(int, padding);
    Show(padding);
    QCOMPARE(window_->findChild<QLabel*>(QStringLiteral("previewSummary"))->text(),
             QStringLiteral("Saving: 12.3 mm"));
    // A drawing painted without smoothing says so; a small one says nothing.
    const QLabel* detail = window_->findChild<QLabel*>(QStringLiteral("previewDetail"));
    QCOMPARE(detail->isVisible(), padding > 0);
    if (padding > 0) {
      QVERIFY2(detail->text().contains(QStringLiteral(" moves)")), qPrintable(detail->text()));
    }
    const QImage before = Grab(Canvas());
    if (qEnvironmentVariableIsSet("VELLICOR_PREVIEW_GRAB")) {
      window_->grab().save(qEnvironmentVariable("VELLICOR_PREVIEW_GRAB") +
                           QString::number(padding) + ".png");
    }
    QVERIFY(InkNear(before, Canvas()->ToWidget({50, 0}), Ink::Cut));
    QVERIFY(InkNear(before, Canvas()->ToWidget({50, 60}), Ink::Cut));
    QVERIFY(InkNear(before, Canvas()->ToWidget({50, 30}), Ink::TravelBefore));
    QVERIFY(InkNear(before, Canvas()->ToWidget({0, 60}), Ink::Start));
    QVERIFY(!InkNear(before, Canvas()->ToWidget({100, 30}), Ink::TravelBefore, 6));
    QVERIFY(!InkNear(before, Canvas()->ToWidget({100, 30}), Ink::TravelAfter, 6));
    QVERIFY(!InkNear(before, Canvas()->ToWidget({50, 30}), Ink::Cut, 6));

    QTest::mouseClick(window_->AfterButton(), Qt::LeftButton);
    QVERIFY(Canvas()->ShowsAfter());
    const QImage after = Grab(Canvas());
    QVERIFY(InkNear(after, Canvas()->ToWidget({50, 0}), Ink::Cut));
    QVERIFY(InkNear(after, Canvas()->ToWidget({50, 60}), Ink::Cut));
    QVERIFY(InkNear(after, Canvas()->ToWidget({100, 30}), Ink::TravelAfter));
    QVERIFY(InkNear(after, Canvas()->ToWidget({100, 60}), Ink::Start));
    QVERIFY(!InkNear(after, Canvas()->ToWidget({50, 30}), Ink::TravelBefore, 6));
    QVERIFY(!InkNear(after, Canvas()->ToWidget({50, 30}), Ink::TravelAfter, 6));
    QVERIFY(!InkNear(after, Canvas()->ToWidget({0, 60}), Ink::Start, 1));

    QTest::mouseClick(window_->BeforeButton(), Qt::LeftButton);
    QVERIFY(!Canvas()->ShowsAfter());
    QCOMPARE(Grab(Canvas()), before);
  }

  // The machine point under the cursor stays there; the picture follows
  // once the burst of wheel steps is over.
  void wheelZoomsAboutTheCursor_data() { AddSizes(); }
  void wheelZoomsAboutTheCursor() {
    QFETCH(int, padding);
    Show(padding);
    const double fitted = Canvas()->View().Scale;
    const QPointF cursor = Canvas()->ToWidget({75, 0});
    Wheel(Canvas(), cursor, 120);
    Wheel(Canvas(), cursor, 120);
    QCOMPARE(Canvas()->View().Scale, fitted * 1.25 * 1.25);
    const QPointF stays = Canvas()->ToWidget({75, 0});
    QVERIFY(std::abs(stays.x() - cursor.x()) < 1e-9 && std::abs(stays.y() - cursor.y()) < 1e-9);
    QTRY_VERIFY(Canvas()->RenderIsCurrent());
    const QImage zoomed = Grab(Canvas());
    QVERIFY(InkNear(zoomed, cursor, Ink::Cut));
    // (50, 30) has moved away from the cursor by a factor 1.5625.
    QVERIFY(InkNear(zoomed, Canvas()->ToWidget({50, 30}), Ink::TravelBefore));
    Wheel(Canvas(), cursor, -240);
    QVERIFY(std::abs(Canvas()->View().Scale / fitted - 1) < 1e-12);
  }

  // A drag moves the drawing with the pointer; Fit brings back the view of
  // the start, however far the user went.
  void dragPansAndFitRestores_data() { AddSizes(); }
  void dragPansAndFitRestores() {
    QFETCH(int, padding);
    Show(padding);
    const auto fitted = Canvas()->View();
    const QPointF cut = Canvas()->ToWidget({25, 0});
    QVERIFY(InkNear(Grab(Canvas()), cut, Ink::Cut));
    Mouse(Canvas(), QEvent::MouseButtonPress, {300, 200}, Qt::LeftButton);
    Mouse(Canvas(), QEvent::MouseMove, {320, 190}, Qt::LeftButton);
    Mouse(Canvas(), QEvent::MouseMove, {340, 170}, Qt::LeftButton);
    // While the drag goes on, the cached picture moves along unrendered.
    const QImage dragging = Grab(Canvas());
    QVERIFY(!Canvas()->RenderIsCurrent());
    QVERIFY(InkNear(dragging, cut + QPointF(40, -30), Ink::Cut));
    Mouse(Canvas(), QEvent::MouseButtonRelease, {340, 170}, Qt::NoButton);
    QCOMPARE(Canvas()->ToWidget({25, 0}), cut + QPointF(40, -30));
    QTRY_VERIFY(Canvas()->RenderIsCurrent());
    const QImage panned = Grab(Canvas());
    QVERIFY(InkNear(panned, cut + QPointF(40, -30), Ink::Cut));
    QVERIFY(!InkNear(panned, cut, Ink::Cut, 6));

    Wheel(Canvas(), {100, 100}, 360);
    QTest::mouseClick(window_->FitButton(), Qt::LeftButton);
    QCOMPARE(Canvas()->View().Scale, fitted.Scale);
    QCOMPARE(Canvas()->View().OffsetX, fitted.OffsetX);
    QCOMPARE(Canvas()->View().OffsetY, fitted.OffsetY);
    QVERIFY(InkNear(Grab(Canvas()), cut, Ink::Cut));
  }

  // A fitted view follows the window's size; one the user moved stays.
  void resizeKeepsAFittedViewFitted() {
    Show(0);
    const int narrow = Canvas()->width();
    window_->resize(900, 700);
    QTRY_VERIFY(Canvas()->width() > narrow);
    QTRY_VERIFY(Canvas()->RenderIsCurrent());
    const QImage wide = Grab(Canvas());
    const QPointF right = Canvas()->ToWidget({100, 0});
    QVERIFY(right.x() > Canvas()->width() / 2.0 && right.x() < Canvas()->width());
    QVERIFY(InkNear(wide, Canvas()->ToWidget({90, 0}), Ink::Cut));
    Canvas()->PanBy({10, 0});
    window_->resize(700, 520);
    QTRY_COMPARE(Canvas()->width(), narrow);
    QCOMPARE(Canvas()->ToWidget({100, 0}), right + QPointF(10, 0));
  }

  // The large drawings' own line writer: only pixels on the line, clipped to
  // the image however far outside the ends lie.
  void pixelLinesStayOnTheLineAndInTheImage_data() {
    QTest::addColumn<QPointF>("from");
    QTest::addColumn<QPointF>("to");
    QTest::addColumn<QList<QPoint>>("inked");  // some pixels that must be set
    QTest::addColumn<int>("count");            // how many are set in all
    QTest::newRow("inside") << QPointF(2.5, 3.5) << QPointF(7.5, 3.5)
                            << QList<QPoint>{{2, 3}, {7, 3}} << 6;
    QTest::newRow("diagonal") << QPointF(0.5, 0.5) << QPointF(9.5, 9.5)
                              << QList<QPoint>{{0, 0}, {5, 5}, {9, 9}} << 10;
    QTest::newRow("farBeyondBothSides")
        << QPointF(-1e12, 4.5) << QPointF(1e12, 4.5) << QList<QPoint>{{0, 4}, {19, 4}} << 20;
    QTest::newRow("steepFromAbove")
        << QPointF(5.5, -1e9) << QPointF(5.5, 2.5) << QList<QPoint>{{5, 0}, {5, 2}} << 3;
    QTest::newRow("whollyOutside") << QPointF(-5, -5) << QPointF(30, -1) << QList<QPoint>{} << 0;
    QTest::newRow("alongTheLastColumn")
        << QPointF(19.5, -3) << QPointF(19.5, 30) << QList<QPoint>{{19, 0}, {19, 9}} << 10;
    QTest::newRow("backwardsDiagonal") << QPointF(9.5, 9.5) << QPointF(0.5, 0.5)
                                       << QList<QPoint>{{9, 9}, {5, 5}, {0, 0}} << 10;
    QTest::newRow("upwardsThroughTheImage")
        << QPointF(5.5, 1e9) << QPointF(5.5, -1e9) << QList<QPoint>{{5, 0}, {5, 9}} << 10;
    QTest::newRow("slantingCornerToCorner")
        << QPointF(-20.3, -10.15) << QPointF(40.3, 20.15) << QList<QPoint>{{0, 0}, {19, 9}} << 20;
    QTest::newRow("onePoint") << QPointF(3.2, 3.7) << QPointF(3.2, 3.7) << QList<QPoint>{{3, 3}}
                              << 1;
  }
  void pixelLinesStayOnTheLineAndInTheImage() {
    QFETCH(QPointF, from);
    QFETCH(QPointF, to);
    QFETCH(QList<QPoint>, inked);
    QFETCH(int, count);
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(Qt::white);
    PixelLines(image).Line(from, to, qRgb(0, 0, 0));
    int set = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) set += image.pixel(x, y) == qRgb(0, 0, 0);
    }
    for (const QPoint& p : inked)
      QVERIFY2(image.pixel(p) == qRgb(0, 0, 0), qPrintable(QString("%1,%2").arg(p.x()).arg(p.y())));
    QCOMPARE(set, count);
  }

  void emptyToolpathsPaintNothingToDraw() {
    window_->SetToolpaths(Toolpath(), Toolpath(), QString());
    const QImage image = Grab(Canvas());
    QVERIFY(Canvas()->RenderIsCurrent());
    QCOMPARE(Canvas()->LastRenderLines(), std::size_t{0});
    int inked = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) inked += IsInk(image.pixel(x, y), Ink::TravelBefore);
    }
    QCOMPARE(inked, 0);
    Wheel(Canvas(), {50, 50}, 120);
    QTest::mouseClick(window_->FitButton(), Qt::LeftButton);
    QVERIFY(std::isfinite(Canvas()->View().Scale));
  }
};

QTEST_MAIN(PreviewWindowTest)
#include "PreviewWindowTest.moc"
