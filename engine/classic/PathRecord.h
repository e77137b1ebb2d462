#pragma once

#include <cstdint>
#include <string>

#include "core/ExtendedReal.h"

namespace vellicor {

// One slot of the record store: a stroke's start point and its lines.
struct TPathRecord {
  std::int32_t Id = 0;  // the slot's own number while live; 0 when free or emitted
  Extended X = 0.0L;    // start point; 10000 until the stroke's rapid move
  Extended Y = 0.0L;
  std::string Text;     // the stroke's lines, each followed by CR LF
};

}  // namespace vellicor
