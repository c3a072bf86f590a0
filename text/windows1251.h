// Windows-1251, the encoding of example.txt and of grammar files by
// default: one byte a character. The table of its characters is in the
// code, taken from ICU (a test compares the two).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace gramvik {

inline constexpr std::array<char32_t, 256> Windows1251CodePoints = {
#include "text/windows1251_table.inc"
};

inline char32_t windows1251CodePoint(char byte) noexcept {
  return Windows1251CodePoints[static_cast<unsigned char>(byte)];
}

// Replaces `out` with `bytes` in UTF-8.
void windows1251ToUtf8(std::string_view bytes, std::string& out);
// Appends `bytes` in UTF-8.
void appendWindows1251AsUtf8(std::string_view bytes, std::string& out);

// Well-formed UTF-8 in Windows-1251, or nothing when a character of it has
// no byte there.
std::optional<std::string> utf8ToWindows1251(std::string_view utf8);

}  // namespace gramvik
