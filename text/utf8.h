// UTF-8 one code point at a time, with short ways for the one- and two-byte
// characters that grammars are mostly made of: Latin and Cyrillic. A
// malformed sequence reads as U+FFFD, one for each maximal part of it, as
// Unicode recommends.
#pragma once

#include <unicode/utf8.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace gramvik {

inline constexpr char32_t ReplacementCharacter = U'\uFFFD';

inline bool isUtf8Trail(char byte) noexcept { return U8_IS_TRAIL(static_cast<std::uint8_t>(byte)); }

// The code point at `offset`, which then moves past it.
inline char32_t nextCodePoint(std::string_view utf8, std::size_t& offset) noexcept {
  const auto* s = reinterpret_cast<const std::uint8_t*>(utf8.data());
  const std::uint8_t lead = s[offset];
  if (lead < 0x80) {
    ++offset;
    return lead;
  }
  if (lead >= 0xC2 && lead <= 0xDF && offset + 1 < utf8.size() && U8_IS_TRAIL(s[offset + 1])) {
    const auto c = static_cast<char32_t>(((lead & 0x1F) << 6) | (s[offset + 1] & 0x3F));
    offset += 2;
    return c;
  }
  UChar32 c = 0;
  U8_NEXT_OR_FFFD(s, offset, utf8.size(), c);
  return static_cast<char32_t>(c);
}

// Appends `c`, a code point that is no surrogate, in UTF-8.
inline void appendUtf8(char32_t c, std::string& out) {
  char units[4];
  std::size_t length = 0;
  if (c < 0x80) {
    units[length++] = static_cast<char>(c);
  } else if (c < 0x800) {
    units[length++] = static_cast<char>(0xC0 | (c >> 6));
    units[length++] = static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    units[length++] = static_cast<char>(0xE0 | (c >> 12));
    units[length++] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    units[length++] = static_cast<char>(0x80 | (c & 0x3F));
  } else {
    units[length++] = static_cast<char>(0xF0 | (c >> 18));
    units[length++] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    units[length++] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    units[length++] = static_cast<char>(0x80 | (c & 0x3F));
  }
  out.append(units, length);
}

// The length of the run of ASCII bytes at the start of `bytes`.
std::size_t asciiPrefix(std::string_view bytes) noexcept;

bool isWellFormedUtf8(std::string_view bytes) noexcept;

// Replaces `out` with `bytes`, each malformed UTF-8 sequence made one U+FFFD.
void repairUtf8(std::string_view bytes, std::string& out);

// The number of code points in well-formed UTF-8.
std::size_t codePointCount(std::string_view utf8) noexcept;

// Whether well-formed UTF-8 holds more than one code point.
inline bool longerThanOneCodePoint(std::string_view utf8) noexcept {
  return utf8.size() > 4 || (!utf8.empty() && codePointCount(utf8) > 1);
}

}  // namespace gramvik
