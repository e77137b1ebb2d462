#include "classic/Workspace.h"
#include "core/LargePages.h"

namespace vellicor {

void Workspace::StoreAndFlushOpenRecord() {
  StoreRecordText();
  FlushRecords();
}

void Workspace::BatchRun(const Progress& progress) {
  // Room for the whole run up front, so that neither the output nor the
  // record store is copied into a buffer twice as large as it grows; for a
  // large file those copies cost more than the run itself. Every line ends
  // up in the output at most once, each record adding one empty line, and
  // each record takes at least one line.
  const std::size_t input = RichEdit1.Text().size();
  const std::size_t total = RichEdit1.LineCount();
  memo4.Reserve(input + input / 2);
  Records.reserve(Records.size() + total / 2);
  PreferLargePages(Records.data(), Records.capacity() * sizeof(TPathRecord));

  std::size_t steps = 0;
  while (!RichEdit1.Empty() && StopFlag != 1) {
    LineStep();
    if (progress && ++steps % kStepsPerReport == 0) progress(total - RichEdit1.LineCount(), total);
  }
  if (progress && steps % kStepsPerReport != 0) progress(total - RichEdit1.LineCount(), total);
  // Strokes at the very end of a file have no retract after them.
  if (StopFlag != 1 && RecordOpen()) StoreAndFlushOpenRecord();
}

}  // namespace vellicor
