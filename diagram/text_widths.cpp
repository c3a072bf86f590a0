/*
 * Measures text by counting code points, two for each double-wide one, times a fixed advance.
 */
#include "diagram/text_widths.h"

#include <cstddef>

#include "text/utf8.h"

namespace gramvik::diagram {

bool isDoubleWide(char32_t c) noexcept {
  struct Range {
    char32_t first, last;
  };
  // East Asian Wide and Fullwidth blocks, and the emoji.
  static constexpr Range WideRanges[] = {
      {0x1100, 0x115F}, {0x2E80, 0x303E}, {0x3041, 0x33FF}, {0x3400, 0x4DBF},   {0x4E00, 0x9FFF},
      {0xA000, 0xA4CF}, {0xA960, 0xA97F}, {0xAC00, 0xD7A3}, {0xF900, 0xFAFF},   {0xFE10, 0xFE19},
      {0xFE30, 0xFE6F}, {0xFF00, 0xFF60}, {0xFFE0, 0xFFE6}, {0x1F000, 0x1FAFF}, {0x20000, 0x3FFFD},
  };
  for (const Range& r : WideRanges)
    if (c >= r.first && c <= r.last) return true;
  return false;
}

double FixedAdvance::width(std::string_view utf8) const {
  std::size_t advances = 0;
  // `nextCodePoint` moves `offset` itself, so the loop has no step of its own. With an advance of
  // 8.75, a Latin letter and a Chinese character give 3 * 8.75 = 26.25.
  for (std::size_t offset = 0; offset < utf8.size();) advances += isDoubleWide(nextCodePoint(utf8, offset)) ? 2u : 1u;
  return static_cast<double>(advances) * advance_;
}

}  // namespace gramvik::diagram
