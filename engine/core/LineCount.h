#pragma once
// Lines as an editor counts them: each ended by CR LF, LF or a lone CR, and
// a last line without a line end counts too. What the reports give as lines
// read and written, and what the window's limits are measured in.

#include <cstddef>
#include <string_view>

namespace vellicor {

std::size_t CountLines(std::string_view text);

}  // namespace vellicor
