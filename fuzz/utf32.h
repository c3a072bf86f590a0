// UTF-8 to code points and back, for the fuzzers' comparisons.
#pragma once

#include <unicode/utf8.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace gramvik::fuzz {

// U8_NEXT_OR_FFFD moves i past the bytes it reads, so the loop header has no increment. Ill-formed
// bytes come out as U+FFFD, and decoding goes on after them.
inline std::u32string toUtf32(std::string_view utf8) {
  std::u32string out;
  const auto* s = reinterpret_cast<const std::uint8_t*>(utf8.data());
  const auto length = static_cast<std::int32_t>(utf8.size());
  for (std::int32_t i = 0; i < length;) {
    UChar32 c = 0;
    U8_NEXT_OR_FFFD(s, i, length, c);
    out += static_cast<char32_t>(c);
  }
  return out;
}

inline std::string toUtf8(std::u32string_view text) {
  std::string out;
  for (char32_t c : text) {
    std::uint8_t bytes[U8_MAX_LENGTH];
    std::int32_t length = 0;
    // The unsafe form checks neither range nor room: each c must be a code point that UTF-8 can
    // encode.
    U8_APPEND_UNSAFE(bytes, length, static_cast<UChar32>(c));
    out.append(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length));
  }
  return out;
}

}  // namespace gramvik::fuzz
