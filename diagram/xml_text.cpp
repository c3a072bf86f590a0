/*
 * Copies printable ASCII byte by byte and decodes the rest, so that each code point outside it is
 * checked before it is written.
 */
#include "diagram/xml_text.h"

#include <cstddef>

#include "text/utf8.h"

namespace gramvik::diagram {
namespace {

bool allowedInXml(char32_t c) noexcept {
  return c >= 0x20 ? c != 0xFFFE && c != 0xFFFF : c == '\t' || c == '\n' || c == '\r';
}

}  // namespace

void appendXmlEscaped(std::string_view utf8, std::string& out) {
  out.reserve(out.size() + utf8.size());
  for (std::size_t offset = 0; offset < utf8.size();) {
    const auto byte = static_cast<unsigned char>(utf8[offset]);
    switch (byte) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      // An XML parser turns a literal tab or line break in an attribute into a space; a reference
      // keeps it.
      case '\t': out += "&#9;"; break;
      case '\n': out += "&#10;"; break;
      case '\r': out += "&#13;"; break;
      default:
        if (byte >= 0x20 && byte < 0x80) {
          out += static_cast<char>(byte);
          break;
        }
        {
          const char32_t c = nextCodePoint(utf8, offset);
          appendUtf8(allowedInXml(c) ? c : ReplacementCharacter, out);
        }
        // `nextCodePoint` has already moved `offset`, so the increment below must be skipped.
        continue;
    }
    ++offset;
  }
}

}  // namespace gramvik::diagram
