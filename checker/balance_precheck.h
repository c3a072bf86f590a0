// The counts a line must balance before it is scanned. They know nothing of
// quoting: braces, brackets and quotes inside a terminal count like others.
#pragma once

#include <cstdint>
#include <string_view>

namespace gramvik {

struct Balance {
  std::int64_t BraceBalance = 0;    // "{" less "}"
  std::int64_t BracketBalance = 0;  // "[" less "]"
  std::int64_t QuoteCount = 0;      // double quotes
};

constexpr Balance balanceOf(std::u32string_view line) noexcept {
  Balance b;
  for (char32_t c : line) {
    switch (c) {
      case U'{': ++b.BraceBalance; break;
      case U'}': --b.BraceBalance; break;
      case U'[': ++b.BracketBalance; break;
      case U']': --b.BracketBalance; break;
      case U'"': ++b.QuoteCount; break;
      default: break;
    }
  }
  return b;
}

}  // namespace gramvik
