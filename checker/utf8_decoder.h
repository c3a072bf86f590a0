// Reads UTF-8 one code point at a time, with short ways for the one- and
// two-byte characters that grammars are mostly made of: Latin and Cyrillic.
#pragma once

#include <unicode/utf8.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace gramvik {

// The code point at `offset`, which then moves past it. A malformed
// sequence reads as one U+FFFD.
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

}  // namespace gramvik
