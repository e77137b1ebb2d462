#include "core/NearestIndex.h"

namespace vellicor {

template class BasicNearestIndex<ExactSearchRules>;

}  // namespace vellicor
