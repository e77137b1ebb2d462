#include "core/NumberConversion.h"
#include "classic/Workspace.h"

namespace vellicor {

namespace {

constexpr const char* kReturnToOrigin = "G00X0.0000Y0.0000";
constexpr Extended kNoStartPoint = 10000.0L;

}  // namespace

void Workspace::HandleG00() {
  if (Edit2.Text() == kReturnToOrigin) {
    PassLine();
    CurX = 0.0L;
    CurY = 0.0L;
  } else if (Edit3.Text() == ZField) {
    BeginRecord();
  } else if (AxisChar == "Z") {
    // A retract ends the group: its strokes go out first, then the retract.
    StoreRecordText();
    FlushRecords();
    PassLine();
  } else if (vez <= 0) {
    // A rapid XY move with no record to give it to. The line stays in place.
    StopFlag = 1;
    if (OnG00Error) OnG00Error();
  } else {
    HandleStartMove();
  }
}

void Workspace::HandleG01() {
  if (!RecordOpen()) {
    // A feed move outside any stroke keeps its place in the program.
    PassLine();
    return;
  }
  ++vez;
  TakeLine();
}

void Workspace::BeginRecord() {
  if (vez > 0) StoreRecordText();
  vez = 1;
  OpenSlot();
  TakeLine();
}

void Workspace::HandleStartMove() {
  ++vez;
  ParseStartPoint();
  TakeLine();
}

void Workspace::OpenSlot() {
  Memo3.Restart();
  ++RecordCount;
  if (Records.size() <= static_cast<std::size_t>(RecordCount)) Records.resize(RecordCount + 1);
  TPathRecord& slot = Records[RecordCount];
  slot.Id = RecordCount;
  slot.X = kNoStartPoint;
  slot.Y = kNoStartPoint;
}

void Workspace::TakeLine() {
  Memo3.Append(Edit1.Text());
  RichEdit1.DeleteLine(0);
}

void Workspace::StoreRecordText() {
  if (RecordCount == 0) return;
  TPathRecord& slot = Records[RecordCount];
  // A new text goes into the buffer of a text already emitted, which is never
  // read again. A file of many groups then reuses the memory of the groups
  // before; releasing it and asking for fresh memory costs more than the
  // copying, and the emitted texts stay no longer than the memory is needed.
  if (slot.Text.capacity() < Memo3.Text().size()) {
    while (recycleFrom_ < firstUnflushed_ && Records[recycleFrom_].Id != 0) ++recycleFrom_;
    if (recycleFrom_ < firstUnflushed_) {
      slot.Text.swap(Records[recycleFrom_].Text);
      std::string().swap(Records[recycleFrom_].Text);
      ++recycleFrom_;
    }
  }
  slot.Text.assign(Memo3.Text());
}

void Workspace::ParseStartPoint() {
  if (RecordCount == 0) return;

  // Everything after an X (up to a Y) is the X text and vice versa; a second
  // X appends to the X text already collected.
  std::string xText, yText;
  std::string* target = nullptr;
  for (const char c : Edit2.Text()) {
    if (c == 'X') {
      target = &xText;
    } else if (c == 'Y') {
      target = &yText;
    } else if (target != nullptr) {
      *target += (c == '.') ? ',' : c;
    }
  }

  TPathRecord& slot = Records[RecordCount];
  slot.X = StrToExtended(xText);  // stored before Y can fail
  slot.Y = StrToExtended(yText);
}

}  // namespace vellicor
