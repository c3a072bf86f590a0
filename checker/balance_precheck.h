// The counts a line must balance before it is scanned. They know nothing of
// quoting: braces, brackets and quotes inside a terminal count like others.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace gramvik {

struct Balance {
  std::int64_t BraceBalance = 0;    // "{" less "}"
  std::int64_t BracketBalance = 0;  // "[" less "]"
  std::int64_t QuoteCount = 0;      // double quotes
};

// `line` is Windows-1251 or UTF-8: in both these five characters are single
// bytes that no other character's bytes can be mistaken for.
inline Balance balanceOf(std::string_view line) noexcept {
  Balance b;
  // Counted in blocks whose counts fit a byte, so that the compiler can
  // count many bytes at once.
  constexpr std::size_t Block = 255;
  for (std::size_t begin = 0; begin < line.size(); begin += Block) {
    const std::string_view block = line.substr(begin, Block);
    std::uint8_t braces = 0, closingBraces = 0, brackets = 0, closingBrackets = 0, quotes = 0;
    for (char c : block) {
      braces = static_cast<std::uint8_t>(braces + (c == '{'));
      closingBraces = static_cast<std::uint8_t>(closingBraces + (c == '}'));
      brackets = static_cast<std::uint8_t>(brackets + (c == '['));
      closingBrackets = static_cast<std::uint8_t>(closingBrackets + (c == ']'));
      quotes = static_cast<std::uint8_t>(quotes + (c == '"'));
    }
    b.BraceBalance += braces - closingBraces;
    b.BracketBalance += brackets - closingBrackets;
    b.QuoteCount += quotes;
  }
  return b;
}

}  // namespace gramvik
