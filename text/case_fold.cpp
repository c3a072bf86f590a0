#include "text/case_fold.h"

#include <cstring>

#include "text/utf8.h"
#include "text/windows1251.h"

namespace gramvik {
namespace {

constexpr auto Windows1251FoldClasses = [] {
  std::array<char32_t, 256> folded{};
  for (std::size_t byte = 0; byte < 256; ++byte) folded[byte] = foldCase(Windows1251CodePoints[byte]);
  std::array<unsigned char, 256> classes{};
  for (std::size_t byte = 0; byte < 256; ++byte) {
    classes[byte] = static_cast<unsigned char>(byte);
    for (std::size_t lower = 0; lower < byte; ++lower) {
      if (folded[lower] == folded[byte]) {
        classes[byte] = static_cast<unsigned char>(lower);
        break;
      }
    }
  }
  return classes;
}();

// A final mix, so that the low bits, which pick a slot, and the high bits,
// which pick a partition, depend on every character.
std::uint32_t finish(std::uint64_t h) noexcept {
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdULL;
  h ^= h >> 33;
  return static_cast<std::uint32_t>(h);
}

constexpr std::uint64_t FnvOffset = 0xcbf29ce484222325ULL;
constexpr std::uint64_t FnvPrime = 0x100000001b3ULL;

}  // namespace

// Three folded code points of 21 bits at a time into one word.
std::uint32_t foldedHash(std::string_view utf8) noexcept {
  // Texts equal ignoring case may differ in length in bytes: the Kelvin sign
  // folds like K.
  std::uint64_t h = FnvOffset;
  for (std::size_t i = 0; i < utf8.size();) {
    std::uint64_t word = foldCase(nextCodePoint(utf8, i));
    if (i < utf8.size()) word |= std::uint64_t{foldCase(nextCodePoint(utf8, i))} << 21;
    if (i < utf8.size()) word |= std::uint64_t{foldCase(nextCodePoint(utf8, i))} << 42;
    h = (h ^ word) * 0x9E3779B97F4A7C15ULL;
    h ^= h >> 29;
  }
  return finish(h);
}

bool equalIgnoringCase(std::string_view utf8, std::string_view otherUtf8) noexcept {
  if (utf8 == otherUtf8) return true;
  std::size_t i = 0, j = 0;
  while (i < utf8.size() && j < otherUtf8.size()) {
    const char32_t x = nextCodePoint(utf8, i), y = nextCodePoint(otherUtf8, j);
    if (x != y && foldCase(x) != foldCase(y)) return false;
  }
  return i == utf8.size() && j == otherUtf8.size();
}

void appendFolded(std::string_view utf8, std::string& key) {
  for (std::size_t i = 0; i < utf8.size();) appendUtf8(foldCase(nextCodePoint(utf8, i)), key);
}

unsigned char windows1251FoldClass(unsigned char byte) noexcept { return Windows1251FoldClasses[byte]; }

// Eight fold classes at a time into one word.
std::uint32_t foldedHashWindows1251(std::string_view bytes) noexcept {
  const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
  std::size_t n = bytes.size();
  std::uint64_t h = FnvOffset ^ (n * FnvPrime);
  for (; n >= 8; n -= 8, s += 8) {
    std::uint64_t word = 0;
    for (int k = 0; k < 8; ++k) word |= std::uint64_t{Windows1251FoldClasses[s[k]]} << (8 * k);
    h = (h ^ word) * 0x9E3779B97F4A7C15ULL;
    h ^= h >> 29;
  }
  std::uint64_t word = 0;
  for (std::size_t k = 0; k < n; ++k) word |= std::uint64_t{Windows1251FoldClasses[s[k]]} << (8 * k);
  h = (h ^ word) * 0x9E3779B97F4A7C15ULL;
  return finish(h);
}

bool equalIgnoringCaseWindows1251(std::string_view bytes, std::string_view otherBytes) noexcept {
  if (bytes.size() != otherBytes.size()) return false;
  if (std::memcmp(bytes.data(), otherBytes.data(), bytes.size()) == 0) return true;
  for (std::size_t k = 0; k < bytes.size(); ++k) {
    const auto x = static_cast<unsigned char>(bytes[k]), y = static_cast<unsigned char>(otherBytes[k]);
    if (Windows1251FoldClasses[x] != Windows1251FoldClasses[y]) return false;
  }
  return true;
}

}  // namespace gramvik
