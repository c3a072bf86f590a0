// The checker works on UTF-8. Grammar text arrives either in Windows-1251,
// one byte a character, or in UTF-8, where each malformed sequence becomes
// one U+FFFD and the rest of the line is kept.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace gramvik {

enum class Encoding { Windows1251, Utf8 };

// Replaces `out` with `bytes` in well-formed UTF-8.
void toUtf8(std::string_view bytes, Encoding encoding, std::string& out);

bool isWellFormedUtf8(std::string_view bytes) noexcept;

// Replaces `out` with `bytes`, each malformed UTF-8 sequence made one U+FFFD.
void repairUtf8(std::string_view bytes, std::string& out);

// The number of code points in well-formed UTF-8.
std::size_t codePointCount(std::string_view utf8) noexcept;

}  // namespace gramvik
