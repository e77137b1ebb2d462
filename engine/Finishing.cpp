#include <string>

#include "Workspace.h"

namespace vellicor {

namespace {

// The sweep stops after this many consecutive empty lines, or after keeping
// this many lines; what lies beyond stays as it is.
constexpr int kMaxEmptyRun = 20;
constexpr std::size_t kMaxKeptLines = 10'000'000;

// The output without the empty lines, exactly as deleting them one by one
// from the top would leave it, in one pass.
std::string SweepEmptyLines(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  int empties = 0;
  std::size_t kept = 0;
  while (pos < text.size()) {
    const std::size_t brk = FindLineBreak(text, pos);
    const std::size_t lineEnd = brk == std::string_view::npos ? text.size() : brk;
    const std::size_t next = brk == std::string_view::npos ? text.size() : brk + 2;
    if (lineEnd == pos) {
      pos = next;
      if (++empties > kMaxEmptyRun) break;
    } else {
      out.append(text, pos, next - pos);
      pos = next;
      empties = 0;
      if (++kept > kMaxKeptLines) break;
    }
  }
  out.append(text.substr(pos));
  return out;
}

}  // namespace

void Workspace::FinishOutput() {
  // A stroke still being collected belongs in the output, not under the summary.
  if (RecordOpen()) StoreAndFlushOpenRecord();

  memo4.SetText(SweepEmptyLines(memo4.Text()));

  Memo3.Clear();
  Memo3.Append(std::string(messages::kSummaryTitle) + "\r\r");
  Memo3.Append(messages::kSummaryCountLabel + std::to_string(ActiveCount));
}

}  // namespace vellicor
