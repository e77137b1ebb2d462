#include "classic/FlushIndex.h"

namespace vellicor {

template class BasicFlushIndex<ExactSearchRules>;

}  // namespace vellicor
