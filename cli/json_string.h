// A UTF-8 text as a JSON string, escaped exactly as nlohmann::json writes
// it (a test holds the two together): quotes, backslashes and control
// characters escaped, all else as it is. A run of characters that need no
// escape is copied at once, which makes tables of millions of entries cheap.
#pragma once

#include <string>
#include <string_view>

namespace gramvik::cli {

void appendJsonString(std::string_view utf8, std::string& out);

}  // namespace gramvik::cli
