#include "Workspace.h"

namespace vellicor {

void Workspace::StoreAndFlushOpenRecord() {
  StoreRecordText();
  FlushRecords();
}

void Workspace::BatchRun() {
  while (!RichEdit1.Empty()) {
    if (StopFlag == 1) return;
    LineStep();
  }
  // Strokes at the very end of a file have no retract after them.
  if (StopFlag != 1 && RecordOpen()) StoreAndFlushOpenRecord();
}

}  // namespace vellicor
