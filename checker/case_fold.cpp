#include "checker/case_fold.h"

#include <unicode/uchar.h>

#include <array>

#include "checker/utf8_decoder.h"

namespace gramvik {
namespace {

char32_t icuFold(char32_t c) noexcept {
  return static_cast<char32_t>(u_foldCase(static_cast<UChar32>(c), U_FOLD_CASE_DEFAULT));
}

// ICU's folding of the first code points, Latin, Greek and Cyrillic among
// them, asked once: grammars are made of these, and every look-up folds.
class Folder {
 public:
  Folder() {
    for (char32_t c = 0; c < common_.size(); ++c) common_[c] = icuFold(c);
  }
  char32_t operator()(char32_t c) const noexcept { return c < common_.size() ? common_[c] : icuFold(c); }

 private:
  std::array<char32_t, 0x530> common_{};
};

const Folder& folder() {
  static const Folder instance;
  return instance;
}

}  // namespace

std::uint32_t foldedHash(std::string_view utf8) noexcept {
  // FNV-1a over the folded code points, then a final mix so that the low
  // bits, which pick the slot, depend on every character.
  const Folder& fold = folder();
  std::uint64_t h = 0xcbf29ce484222325ULL;
  for (std::size_t i = 0; i < utf8.size();) {
    h ^= fold(nextCodePoint(utf8, i));
    h *= 0x100000001b3ULL;
  }
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdULL;
  h ^= h >> 33;
  return static_cast<std::uint32_t>(h);
}

bool equalIgnoringCase(std::string_view utf8, std::string_view otherUtf8) noexcept {
  if (utf8 == otherUtf8) return true;
  const Folder& fold = folder();
  std::size_t i = 0, j = 0;
  while (i < utf8.size() && j < otherUtf8.size()) {
    const char32_t x = nextCodePoint(utf8, i), y = nextCodePoint(otherUtf8, j);
    if (x != y && fold(x) != fold(y)) return false;
  }
  return i == utf8.size() && j == otherUtf8.size();
}

}  // namespace gramvik
