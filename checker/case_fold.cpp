#include "checker/case_fold.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace gramvik {

char32_t foldCase(char32_t c) noexcept {
  return static_cast<char32_t>(u_foldCase(static_cast<UChar32>(c), U_FOLD_CASE_DEFAULT));
}

std::uint32_t foldedHash(std::u32string_view text) noexcept {
  // FNV-1a over the folded code points, then a final mix so that the low
  // bits, which pick the slot, depend on every character.
  std::uint64_t h = 0xcbf29ce484222325ULL;
  for (char32_t c : text) {
    h ^= foldCase(c);
    h *= 0x100000001b3ULL;
  }
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdULL;
  h ^= h >> 33;
  return static_cast<std::uint32_t>(h);
}

bool equalIgnoringCase(std::u32string_view text, std::string_view utf8) noexcept {
  const auto* s = reinterpret_cast<const std::uint8_t*>(utf8.data());
  const std::size_t length = utf8.size();
  std::size_t i = 0;
  for (char32_t c : text) {
    if (i == length) return false;
    UChar32 other = 0;
    U8_NEXT_UNSAFE(s, i, other);
    if (foldCase(c) != foldCase(static_cast<char32_t>(other))) return false;
  }
  return i == length;
}

}  // namespace gramvik
