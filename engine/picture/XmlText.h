#pragma once
// Text of any origin (a file name, a caption) made safe inside an XML
// element or a quoted attribute: the markup characters become entities,
// bytes that are not UTF-8 become U+FFFD, and the control characters XML
// forbids are dropped, so the document stays well-formed whatever it holds.

#include <string>
#include <string_view>

namespace vellicor::picture {

std::string EscapeXml(std::string_view text);

}  // namespace vellicor::picture
