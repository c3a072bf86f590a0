#include "checker/case_fold.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <array>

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

// Reads the code points of UTF-8 one by one; a malformed sequence reads as U+FFFD.
class Utf8Reader {
 public:
  explicit Utf8Reader(std::string_view utf8)
      : s_(reinterpret_cast<const std::uint8_t*>(utf8.data())), length_(static_cast<std::int64_t>(utf8.size())) {}
  bool done() const noexcept { return i_ == length_; }
  char32_t next() noexcept {
    if (s_[i_] < 0x80) return s_[i_++];
    UChar32 c = 0;
    U8_NEXT_OR_FFFD(s_, i_, length_, c);
    return static_cast<char32_t>(c);
  }

 private:
  const std::uint8_t* s_;
  std::int64_t length_;
  std::int64_t i_ = 0;
};

}  // namespace

std::uint32_t foldedHash(std::string_view utf8) noexcept {
  // FNV-1a over the folded code points, then a final mix so that the low
  // bits, which pick the slot, depend on every character.
  const Folder& fold = folder();
  const auto* s = reinterpret_cast<const std::uint8_t*>(utf8.data());
  const std::int64_t length = static_cast<std::int64_t>(utf8.size());
  std::uint64_t h = 0xcbf29ce484222325ULL;
  for (std::int64_t i = 0; i < length;) {
    UChar32 c = s[i];
    if (c < 0x80) {
      ++i;
    } else if (c >= 0xC2 && c <= 0xDF && i + 1 < length && U8_IS_TRAIL(s[i + 1])) {
      c = ((c & 0x1F) << 6) | (s[i + 1] & 0x3F);  // two bytes: all of Cyrillic
      i += 2;
    } else {
      U8_NEXT_OR_FFFD(s, i, length, c);
    }
    h ^= fold(static_cast<char32_t>(c));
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
  Utf8Reader a(utf8), b(otherUtf8);
  while (!a.done() && !b.done()) {
    const char32_t x = a.next(), y = b.next();
    if (x != y && fold(x) != fold(y)) return false;
  }
  return a.done() && b.done();
}

}  // namespace gramvik
