// Bytes to code points and code points to UTF-8. Grammar text arrives either
// in Windows-1251, one byte a character, or in UTF-8; everything the checker
// writes out is UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace gramvik {

enum class Encoding { Windows1251, Utf8 };

// Replaces `out` with the characters of `bytes`. In UTF-8, each malformed
// sequence becomes one U+FFFD, and the rest of the line is kept.
void decode(std::string_view bytes, Encoding encoding, std::u32string& out);

// Appends `text` in UTF-8. A code point that UTF-8 cannot hold (a lone
// surrogate, or one past U+10FFFF) becomes U+FFFD.
void appendUtf8(std::u32string_view text, std::string& out);

std::string toUtf8(std::u32string_view text);
std::u32string fromUtf8(std::string_view text);

}  // namespace gramvik
