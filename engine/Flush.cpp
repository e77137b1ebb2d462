#include "FlushIndex.h"
#include "NearestRecord.h"
#include "Workspace.h"

namespace vellicor {

namespace {

// Below this many slots a flush scans them all for each record: building the
// index costs more than the scans it saves.
constexpr std::int32_t kIndexedFlushFrom = 64;

}  // namespace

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
  // The count is taken once, before the first record is emitted.
  const std::int32_t passes = ActiveCount;

  // The output grows by every live text and one line break each.
  std::size_t emitted = 0;
  for (std::int32_t k = firstUnflushed_; k <= RecordCount; ++k) {
    if (Records[k].Id != 0) emitted += Records[k].Text.size() + 2;
  }
  memo4.Reserve(emitted);

  if (RecordCount - firstUnflushed_ + 1 < kIndexedFlushFrom) {
    for (std::int32_t pass = 0; pass < passes; ++pass) {
      const NearestRecord best = ScanForNearest(Records, firstUnflushed_, RecordCount, CurX, CurY);
      if (best.Slot == 0) return;
      BestId = Records[best.Slot].Id;
      BestDist = best.Dist;
      EmitRecord();
    }
    return;
  }
  FlushIndex index(Records, firstUnflushed_, RecordCount);
  for (std::int32_t pass = 0; pass < passes; ++pass) {
    const NearestRecord best = index.Nearest(CurX, CurY);
    if (best.Slot == 0) return;
    BestId = Records[best.Slot].Id;
    BestDist = best.Dist;
    index.RetireFound();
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
