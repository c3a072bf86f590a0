/*
 * Copies names and other texts unchanged, and rewrites a terminal one code point at a time.
 */
#include "diagram/box_label.h"

#include <cstddef>

#include "text/utf8.h"

namespace gramvik::diagram {

std::string boxLabel(NodeKind kind, std::string_view text) {
  if (kind != NodeKind::Terminal) return std::string(text);
  if (text.empty()) return "\"\"";
  std::string label;
  label.reserve(text.size());
  for (std::size_t offset = 0; offset < text.size();) {
    const char32_t c = nextCodePoint(text, offset);
    if (c == U' ')
      appendUtf8(U'\u2423', label);
    else if (c < 0x20)
      appendUtf8(U'\u2400' + c, label);
    else if (c == 0x7F)
      appendUtf8(U'\u2421', label);
    else
      appendUtf8(c, label);
  }
  return label;
}

}  // namespace gramvik::diagram
