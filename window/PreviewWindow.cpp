/*
 * Lays out the Preview window and passes its buttons on to the canvas, which does the drawing and
 * holds the view. The two order buttons exclude each other, so the signal of one of them is enough
 * to tell the canvas which order to show. SetToolpaths loads the canvas first, then sets what
 * depends on it: the note about reduced detail and the checked button.
 */
#include "PreviewWindow.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>
#include <string>

#include "FillText.h"
#include "PreviewCanvas.h"
#include "WindowTexts.h"
#include "picture/PictureStyle.h"

namespace {

namespace style = vellicor::picture::style;

// Rich text for a coloured square and its label. The colour is padded to six hex digits, so 0xff
// becomes #0000ff. The text goes in unescaped and must hold no markup.
QString Swatch(unsigned colour, const char* text) {
  return QStringLiteral("<span style='color:#%1'>&#9632;</span>&nbsp;%2")
      .arg(colour, 6, 16, QLatin1Char('0'))
      .arg(QString::fromLatin1(text));
}

}  // namespace

PreviewWindow::PreviewWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("previewWindow"));
  setWindowTitle(tr("Preview"));

  before_ = new QPushButton(tr("Before"), this);
  after_ = new QPushButton(tr("After"), this);
  fit_ = new QPushButton(tr("Fit"), this);
  before_->setObjectName(QStringLiteral("previewBefore"));
  after_->setObjectName(QStringLiteral("previewAfter"));
  fit_->setObjectName(QStringLiteral("previewFit"));
  for (QPushButton* button : {before_, after_}) button->setCheckable(true);
  before_->setChecked(true);
  // A button group is exclusive by default: checking one button unchecks the other, and clicking
  // the checked one leaves it checked.
  auto* order = new QButtonGroup(this);
  order->addButton(before_);
  order->addButton(after_);

  summary_ = new QLabel(this);
  summary_->setObjectName(QStringLiteral("previewSummary"));
  summary_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  detail_ = new QLabel(this);
  detail_->setObjectName(QStringLiteral("previewDetail"));
  detail_->setWordWrap(true);
  detail_->hide();
  auto* legend = new QLabel(this);
  legend->setTextFormat(Qt::RichText);
  legend->setText(Swatch(style::kCutColour, "cut") + QStringLiteral("&nbsp;&nbsp;") +
                  Swatch(style::kTravelBeforeColour, "travel before") +
                  QStringLiteral("&nbsp;&nbsp;") +
                  Swatch(style::kTravelAfterColour, "travel after") +
                  QStringLiteral("&nbsp;&nbsp;") + Swatch(style::kStartColour, "stroke start"));

  canvas_ = new PreviewCanvas(this);

  auto* bar = new QHBoxLayout;
  bar->addWidget(before_);
  bar->addWidget(after_);
  bar->addWidget(fit_);
  bar->addSpacing(12);
  bar->addWidget(legend);
  bar->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(bar);
  layout->addWidget(summary_);
  layout->addWidget(detail_);
  layout->addWidget(canvas_, 1);

  // Reports both directions, since checking Before toggles this button off and so calls
  // ShowAfter(false).
  connect(after_, &QPushButton::toggled, this, [this](bool on) { canvas_->ShowAfter(on); });
  connect(fit_, &QPushButton::clicked, this, [this] { canvas_->FitToWindow(); });
}

void PreviewWindow::SetToolpaths(const vellicor::picture::Toolpath& before,
                                 const vellicor::picture::Toolpath& after, const QString& summary) {
  summary_->setText(summary);
  canvas_->SetToolpaths(before, after);
  const std::size_t moves = std::max(before.Moves().size(), after.Moves().size());
  detail_->setText(QString::fromStdString(
      FillText(window_texts::kPreviewSimplified, {std::to_string(moves)})));
  // Asked after the canvas has its new toolpaths; earlier the answer would concern the previous
  // drawing.
  detail_->setVisible(!canvas_->PaintedFine());
  // If After was checked, this unchecks it and calls ShowAfter(false), which returns at once
  // because the canvas has already gone back to the order before.
  before_->setChecked(true);
}
