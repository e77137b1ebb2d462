#include "core/Errors.h"

namespace vellicor {

std::string FormatMessage(std::string_view templ, std::string_view first,
                          std::string_view second) {
  std::string out;
  out.reserve(templ.size() + first.size() + second.size());
  int filled = 0;
  for (std::size_t i = 0; i < templ.size(); ++i) {
    if (templ[i] == '%' && i + 1 < templ.size() && templ[i + 1] == 's' && filled < 2) {
      out += filled == 0 ? first : second;
      ++filled;
      ++i;
    } else {
      out += templ[i];
    }
  }
  return out;
}

}  // namespace vellicor
