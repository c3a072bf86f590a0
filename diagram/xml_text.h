// Text made safe for XML and HTML, in content and in double-quoted
// attributes alike: the markup characters as references, and the code
// points that XML 1.0 does not allow (most control characters, U+FFFE,
// U+FFFF, malformed UTF-8) as U+FFFD.
#pragma once

#include <string>
#include <string_view>

namespace gramvik::diagram {

void appendXmlEscaped(std::string_view utf8, std::string& out);

}  // namespace gramvik::diagram
