// Letter case is ignored in every comparison of names and terminals, for
// all scripts alike, through Unicode simple case folding: one code point
// folds to one. The folding is a table in the code, taken from ICU (a test
// compares the two), so that a check needs no Unicode library at run time.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace gramvik {

namespace detail {

struct FoldPair {
  char32_t from, to;
};

inline constexpr FoldPair CaseFolding[] = {
#include "text/case_fold_table.inc"
};

// The folding of the first code points, Latin, Greek, Cyrillic and Armenian
// among them, at the speed of a look-up.
inline constexpr std::size_t DirectFolds = 0x600;
inline constexpr auto DirectFoldTable = [] {
  std::array<char32_t, DirectFolds> table{};
  for (char32_t c = 0; c < DirectFolds; ++c) table[c] = c;
  for (const FoldPair& pair : CaseFolding)
    if (pair.from < DirectFolds) table[pair.from] = pair.to;
  return table;
}();

constexpr char32_t searchedFold(char32_t c) noexcept {
  const auto* end = std::end(CaseFolding);
  const auto* found =
      std::lower_bound(std::begin(CaseFolding), end, c, [](const FoldPair& p, char32_t key) { return p.from < key; });
  return found != end && found->from == c ? found->to : c;
}

}  // namespace detail

constexpr char32_t foldCase(char32_t c) noexcept {
  return c < detail::DirectFolds ? detail::DirectFoldTable[c] : detail::searchedFold(c);
}

// UTF-8 texts; a malformed sequence counts as U+FFFD.
std::uint32_t foldedHash(std::string_view utf8) noexcept;
bool equalIgnoringCase(std::string_view utf8, std::string_view otherUtf8) noexcept;
// Appends the folded text in UTF-8: texts equal ignoring case give one key.
void appendFolded(std::string_view utf8, std::string& key);

// Windows-1251 texts, compared byte by byte through each byte's fold class:
// the lowest byte whose character folds like this byte's.
std::uint32_t foldedHashWindows1251(std::string_view bytes) noexcept;
bool equalIgnoringCaseWindows1251(std::string_view bytes, std::string_view otherBytes) noexcept;
unsigned char windows1251FoldClass(unsigned char byte) noexcept;

}  // namespace gramvik
