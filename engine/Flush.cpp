#include "Workspace.h"

namespace vellicor {

void Workspace::FlushRecords() {
  vez = 0;
  ActiveCount = 0;
  for (std::int32_t k = firstUnflushed_; k <= RecordCount; ++k) {
    if (Records[k].Id > 0) ++ActiveCount;
  }
  OrderAndEmit();
  firstUnflushed_ = RecordCount + 1;
}

void Workspace::OrderAndEmit() {
  BestId = 0;
  BestDist = 0.0L;
  const std::int32_t passes = ActiveCount;
  for (std::int32_t pass = 0; pass < passes; ++pass) {
    // The first live slot is taken unconditionally and a later one only when
    // strictly nearer, so among equal distances the lowest slot wins.
    for (std::int32_t k = firstUnflushed_; k <= RecordCount; ++k) {
      const TPathRecord& slot = Records[k];
      if (slot.Id == 0) continue;
      const Extended dx = slot.X - CurX;
      const Extended dy = slot.Y - CurY;
      const Extended d = dx * dx + dy * dy;
      if (BestId == 0 || d < BestDist) {
        BestDist = d;
        BestId = slot.Id;
      }
    }
    if (BestId == 0) return;
    EmitRecord();
  }
}

void Workspace::EmitRecord() {
  TPathRecord& slot = Records[BestId];
  memo4.Append(slot.Text);
  slot.Id = 0;
  CurX = slot.X;
  CurY = slot.Y;
  // An emitted record's text is never read again; release it so that a large
  // file is not held twice.
  std::string().swap(slot.Text);
  BestId = 0;
  BestDist = 0.0L;
}

}  // namespace vellicor
