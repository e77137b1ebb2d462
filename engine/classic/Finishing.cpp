#include <cstring>
#include <string>

#include "classic/Workspace.h"

namespace vellicor {

namespace {

// The sweep stops after this many consecutive empty lines, or after keeping
// this many lines; what lies beyond stays as it is.
constexpr int kMaxEmptyRun = 20;
constexpr std::size_t kMaxKeptLines = 10'000'000;

// Removes the empty lines exactly as deleting them one by one from the top
// would, in one pass and in place: the text kept never overtakes the text
// read, and the output is often the largest text in memory. The lines kept
// between two empty ones move together, in one go.
void SweepEmptyLines(std::string& text) {
  const std::string_view all = text;
  char* const data = text.data();
  std::size_t pos = 0, kept = 0;
  std::size_t run = 0;  // the kept lines from here to pos have not moved yet
  std::size_t keptLines = 0;
  int empties = 0;
  while (pos < all.size()) {
    const std::size_t brk = FindLineBreak(all, pos);
    const std::size_t lineEnd = brk == std::string_view::npos ? all.size() : brk;
    const std::size_t next = brk == std::string_view::npos ? all.size() : brk + 2;
    if (lineEnd == pos) {
      if (kept != run) std::memmove(data + kept, data + run, pos - run);
      kept += pos - run;
      pos = run = next;
      if (++empties > kMaxEmptyRun) break;
    } else {
      pos = next;
      empties = 0;
      if (++keptLines > kMaxKeptLines) break;
    }
  }
  // The lines not moved yet, and what lies beyond a stop, as they are.
  const std::size_t rest = all.size() - run;
  if (kept != run) std::memmove(data + kept, data + run, rest);
  text.resize(kept + rest);
}

}  // namespace

void Workspace::FinishOutput() {
  // A stroke still being collected belongs in the output, not under the summary.
  if (RecordOpen()) StoreAndFlushOpenRecord();

  std::string output = memo4.TakeText();
  SweepEmptyLines(output);
  memo4.SetText(std::move(output));

  Memo3.Clear();
  Memo3.Append(std::string(messages::kSummaryTitle) + "\r\r");
  Memo3.Append(messages::kSummaryCountLabel + std::to_string(ActiveCount));
}

}  // namespace vellicor
