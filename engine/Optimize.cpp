#include "Optimize.h"

#include <string>

#include "classic/Workspace.h"
#include "core/Errors.h"
#include "core/RapidTravel.h"

namespace vellicor {

namespace {

// The window's road without the window: Open, Execute optimization and,
// when asked, Clear and finish.
OptimizeResult RunClassic(std::string_view input, const ClassicOptions& options,
                          const RunProgress& progress) {
  Workspace ws;
  ws.Edit3.SetText(options.zUp);
  ws.Open(input);

  OptimizeResult result;
  result.linesRead = ws.RichEdit1.LineCount();
  // A rejected line is never consumed: it is still first in the input pane.
  auto reject = [&](RejectedLine::Reason reason, std::string message) {
    result.rejected = RejectedLine{reason, result.linesRead - ws.RichEdit1.LineCount() + 1,
                                   ws.Edit1.Text(), std::move(message)};
    result.recordsEmitted = ws.EmittedRecordCount();
    return result;
  };

  try {
    ws.BatchRun(progress);
  } catch (const EConvertError& e) {
    return reject(RejectedLine::Reason::BadNumber, e.what());
  }
  if (ws.StopFlag == 1) {
    return reject(RejectedLine::Reason::RapidOutsideStroke, messages::kG00ErrorText);
  }

  if (options.finish) ws.FinishOutput();
  result.recordsEmitted = ws.EmittedRecordCount();
  result.linesWritten = ws.memo4.LineCount();
  result.output = ws.memo4.TakeText();
  return result;
}

}  // namespace

OptimizeResult Optimize(std::string_view input, const OptimizeOptions& options) {
  OptimizeResult result;
  switch (options.mode) {
    case Mode::Classic:
      result = RunClassic(input, options.classic, options.progress);
      break;
  }
  if (options.measureTravel && !result.rejected) {
    result.travel = Travel{MeasureRapidTravel(input), MeasureRapidTravel(result.output)};
  }
  return result;
}

}  // namespace vellicor
