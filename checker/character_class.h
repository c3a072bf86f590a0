// The classes a grammar character falls into. The scanner's matrix has one
// row per class; every code point belongs to exactly one of them.
#pragma once

#include <array>
#include <cstddef>

#include "text/windows1251.h"

namespace gramvik {

enum class CharClass : unsigned char {
  Blank,           // the space, U+0020, and nothing else
  Digit,           // 0-9
  Letter,          // A-Z, a-z, _ and the Russian letters U+0410-U+044F
  Equals,          // =
  DoubleQuote,     // "
  VerticalBar,     // |
  FullStop,        // .
  OpeningBracket,  // [
  ClosingBracket,  // ]
  OpeningBrace,    // {
  ClosingBrace,    // }
  Other,           // everything else, tab, Ё and ё included
};

// Letters 192-255 of Windows-1251 are А-я, which Unicode has at U+0410-U+044F.
inline constexpr char32_t FirstCyrillicLetter = U'\u0410';
inline constexpr char32_t LastCyrillicLetter = U'\u044F';

namespace detail {

constexpr CharClass asciiClassOf(char32_t c) noexcept {
  if ((c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || c == U'_') return CharClass::Letter;
  if (c >= U'0' && c <= U'9') return CharClass::Digit;
  switch (c) {
    case U' ': return CharClass::Blank;
    case U'=': return CharClass::Equals;
    case U'"': return CharClass::DoubleQuote;
    case U'|': return CharClass::VerticalBar;
    case U'.': return CharClass::FullStop;
    case U'[': return CharClass::OpeningBracket;
    case U']': return CharClass::ClosingBracket;
    case U'{': return CharClass::OpeningBrace;
    case U'}': return CharClass::ClosingBrace;
    default: return CharClass::Other;
  }
}

inline constexpr auto AsciiClasses = [] {
  std::array<CharClass, 128> table{};
  for (char32_t c = 0; c < table.size(); ++c) table[c] = asciiClassOf(c);
  return table;
}();

}  // namespace detail

constexpr CharClass classOf(char32_t c) noexcept {
  if (c < detail::AsciiClasses.size()) return detail::AsciiClasses[c];
  return (c >= FirstCyrillicLetter && c <= LastCyrillicLetter) ? CharClass::Letter : CharClass::Other;
}

// The class of each Windows-1251 byte: that of its character.
inline constexpr auto Windows1251Classes = [] {
  std::array<CharClass, 256> table{};
  for (std::size_t byte = 0; byte < table.size(); ++byte) table[byte] = classOf(Windows1251CodePoints[byte]);
  return table;
}();

constexpr bool isNameCharacter(char32_t c) noexcept {
  const CharClass k = classOf(c);
  return k == CharClass::Letter || k == CharClass::Digit;
}

}  // namespace gramvik
