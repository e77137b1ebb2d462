// TForm1's Preview command: the toolpath of the input and of the output
// pane, drawn by the Preview window.

#include <QFile>
#include <QThread>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "FillText.h"
#include "PreviewWindow.h"
#include "Unit1.h"
#include "WindowTexts.h"
#include "core/FileAccess.h"
#include "core/LineCount.h"
#include "gcode/ToolpathOf.h"
#include "gcode/check/ClassicToolRule.h"
#include "picture/TravelSummary.h"

namespace msg = window_texts;

// Before: the input as opened (classic mode: the file itself, since its steps
// consume the input pane); after: the output pane. Both drawn under the tool
// rule the input is read by (classic mode: down below the Z-up height).
void TForm1::ShowPreview() {
  using namespace vellicor;
  gcode::ReadOptions read;
  std::string input;
  if (GcodeMode()) {
    read = GcodeOptionsOf(Choice()).gcode.Read;
    input = GcodeInput();
  } else {
    read.Tool = gcode::check::ClassicToolRule(ws_.Edit3.Text());
    input = lastOpenName_.isEmpty() ? std::string(ws_.RichEdit1.Text())
                                    : ReadFileBytes(QFile::encodeName(lastOpenName_).toStdString());
  }
  const std::string_view output = ws_.memo4.Text();
  for (const std::string_view program : {std::string_view(input), output}) {
    const std::size_t lines = CountLines(program);
    if (lines > previewLineLimit_) {
      throw std::runtime_error(FillText(
          msg::kPreviewTooLarge, {std::to_string(lines), std::to_string(previewLineLimit_)}));
    }
  }
  const gcode::Reading reading = gcode::Read(input, read);
  const picture::Units units = gcode::PictureUnits(reading.Units);
  // The two programs are read into toolpaths at once, the output on a thread
  // of its own: on a large file this is most of the wait for the picture.
  // The output pane is not changed meanwhile (this command holds the window).
  picture::Toolpath after;
  std::exception_ptr afterFailed;
  std::unique_ptr<QThread> converting(QThread::create([&] {
    try {
      after = gcode::ToolpathOf(output, reading.Rule, units);
    } catch (...) {
      afterFailed = std::current_exception();
    }
  }));
  converting->start();
  picture::Toolpath before;
  try {
    before = gcode::ToolpathOf(input, reading.Rule, units);
  } catch (...) {
    converting->wait();
    throw;
  }
  converting->wait();
  if (afterFailed) std::rethrow_exception(afterFailed);
  const picture::TravelSummary travel = picture::SummarizeTravel(before, after);
  if (preview_ == nullptr) {
    preview_ = new PreviewWindow(this);
    preview_->setWindowFlag(Qt::Window);
    preview_->setWindowTitle(QString::fromLatin1(msg::kPreviewCaption));
  }
  preview_->SetToolpaths(before, after,
                         QString::fromStdString(travel.Before + "    " + travel.After + "    " +
                                                travel.Saving));
  preview_->show();
  preview_->raise();
}
