#include "classic/NearestRecord.h"

namespace vellicor {

NearestRecord ScanForNearest(const std::vector<TPathRecord>& records, std::int32_t first,
                             std::int32_t last, Extended x, Extended y) {
  NearestRecord best;
  for (std::int32_t k = first; k <= last; ++k) {
    const TPathRecord& record = records[k];
    if (record.Id == 0) continue;
    const Extended d = SquaredDistance(record.X, record.Y, x, y);
    if (best.Slot == kNoSlot || d < best.Dist) best = {k, d, record.X, record.Y};
  }
  return best;
}

}  // namespace vellicor
