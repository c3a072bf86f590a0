/*
 * Checks, repairs and counts whole runs of UTF-8. The check and the ASCII scan favour speed,
 * taking ASCII eight bytes at a time and testing two-byte characters in place; what remains goes
 * to ICU, whose macros also find where a malformed sequence ends.
 */
#include "text/utf8.h"

#include <cstring>

namespace gramvik {

std::size_t asciiPrefix(std::string_view bytes) noexcept {
  std::size_t i = 0;
  for (std::uint64_t word; i + 8 <= bytes.size(); i += 8) {
    std::memcpy(&word, bytes.data() + i, 8);
    // A top bit set in one of the eight bytes stops the word loop; the byte loop then finds which.
    if (word & 0x8080808080808080ULL) break;
  }
  while (i < bytes.size() && static_cast<std::uint8_t>(bytes[i]) < 0x80) ++i;
  return i;
}

bool isWellFormedUtf8(std::string_view bytes) noexcept {
  const auto* s = reinterpret_cast<const std::uint8_t*>(bytes.data());
  const std::size_t length = bytes.size();
  for (std::size_t i = 0; i < length;) {
    if (s[i] < 0x80) {
      i += asciiPrefix(bytes.substr(i));
      continue;
    }
    // Leads C0 and C1 are left out: they would be overlong.
    if (s[i] >= 0xC2 && s[i] <= 0xDF && i + 1 < length && U8_IS_TRAIL(s[i + 1])) {
      i += 2;  // two bytes: all of Cyrillic
      continue;
    }
    UChar32 c = 0;
    U8_NEXT(s, i, length, c);
    if (c < 0) return false;
  }
  return true;
}

void repairUtf8(std::string_view bytes, std::string& out) {
  out.clear();
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    const std::size_t start = i;
    const auto* s = reinterpret_cast<const std::uint8_t*>(bytes.data());
    UChar32 c = 0;
    U8_NEXT(s, i, bytes.size(), c);
    if (c < 0)
      appendUtf8(ReplacementCharacter, out);
    else
      out.append(bytes.substr(start, i - start));
  }
}

std::size_t codePointCount(std::string_view utf8) noexcept {
  std::size_t count = 0;
  for (char b : utf8) count += !isUtf8Trail(b);
  return count;
}

}  // namespace gramvik
